// The picture formats besides PNG that logos, page images and form
// backgrounds come in: BMP and GIF (read here), JPEG (libjpeg) and TIFF
// (libtiff). Each reader fills premultiplied ARGB pixels, row by row from
// the top, and answers false for a file it cannot decode whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace image_readers {

// Pictures larger than this on a side, or of more pixels, are not logos or
// page images (an A4 page scanned at 400 dpi is some 15 million).
constexpr int kMaxSide = 10000;
constexpr long long kMaxPixels = 16000000;

// A declared size within both bounds and, when `pixelsPerByte` is given,
// no larger than `fileBytes` can hold at the format's best compression:
// a file of a few bytes declaring millions of pixels is refused before
// anything is allocated.
bool DeclaredSizeFits(long long width, long long height, long long fileBytes = 0, long long pixelsPerByte = 0);

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  // The declared size did not fit (width and height say it).
  bool tooLarge = false;
};

enum class Format { kUnknown, kPng, kBmp, kGif, kJpeg, kTiff };
// From the first bytes of a file (at least 8 are looked at).
Format Detect(const unsigned char* head, size_t size);

bool ReadBmp(const std::vector<unsigned char>& file, Decoded& out);
bool ReadGif(const std::vector<unsigned char>& file, Decoded& out);
bool ReadJpeg(FILE* f, Decoded& out);
bool ReadTiff(const char* path, Decoded& out);

}  // namespace image_readers

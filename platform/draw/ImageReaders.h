// The picture formats besides PNG that logos, page images and form
// backgrounds come in: BMP and GIF (read here), JPEG (libjpeg) and TIFF
// (libtiff). Each reader fills premultiplied ARGB pixels, row by row from
// the top, and answers false for a file it cannot decode whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace image_readers {

// Pictures larger than this on a side are not logos or page images.
constexpr int kMaxSide = 16384;

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

enum class Format { kUnknown, kPng, kBmp, kGif, kJpeg, kTiff };
// From the first bytes of a file (at least 8 are looked at).
Format Detect(const unsigned char* head, size_t size);

bool ReadBmp(const std::vector<unsigned char>& file, Decoded& out);
bool ReadGif(const std::vector<unsigned char>& file, Decoded& out);
bool ReadJpeg(FILE* f, Decoded& out);
bool ReadTiff(const char* path, Decoded& out);

}  // namespace image_readers

/*
 * Turns the bytes of BMP, GIF, JPEG and TIFF files into premultiplied ARGB pixels, top row first.
 * Detect names the format from the first bytes, and the caller then runs the matching reader,
 * which fills a Decoded and returns true. Each reader checks the declared size with
 * DeclaredSizeFits before it allocates pixels; a refusal through Refused also leaves the size in
 * the result for the caller's message. BMP and GIF are parsed here from a byte vector through the
 * bounds test in Bytes, while JPEG and TIFF go through libjpeg and libtiff.
 */
#include "platform/draw/ImageReaders.h"

#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <tiffio.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstring>

namespace image_readers {
namespace {

uint32_t Premultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  // Adding 127 rounds to nearest: full alpha leaves a channel unchanged, and zero alpha clears it.
  auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (pre(r) << 16) | (pre(g) << 8) | pre(b);
}

uint32_t Opaque(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

}  // namespace

// The sides are tested before the product, so w * h cannot overflow. A `pixelsPerByte` of zero or
// less leaves out the comparison with the file; otherwise a `fileBytes` of 0 refuses every size.
bool DeclaredSizeFits(long long w, long long h, long long fileBytes, long long pixelsPerByte) {
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) return false;
  return pixelsPerByte <= 0 || w * h <= fileBytes * pixelsPerByte;
}

namespace {

// The size the reader refuses, said in `out`.
bool Refused(Decoded& out, long long w, long long h) {
  // The size is clamped to int because Load prints it with %d. The answer is false in every case,
  // so a reader can return this call directly.
  out.tooLarge = true;
  out.width = static_cast<int>(std::min<long long>(w, INT32_MAX));
  out.height = static_cast<int>(std::min<long long>(h, INT32_MAX));
  out.pixels.clear();
  return false;
}

// Little-endian reads that answer false past the end.
struct Bytes {
  // Only a reference: the file's vector must outlive this.
  const std::vector<unsigned char>& d;
  // Written as a subtraction because `at + n` could wrap for a huge length read from the file. U16
  // and U32 test nothing themselves, so Has must have covered their bytes first.
  bool Has(size_t at, size_t n) const { return at <= d.size() && n <= d.size() - at; }
  uint32_t U16(size_t at) const { return d[at] | (d[at + 1] << 8); }
  uint32_t U32(size_t at) const {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
  }
};

// ---- BMP

struct Mask {
  // Describes where one channel sits in a pixel: 0x7C00 gives shift 10 and max 31.
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;
  explicit Mask(uint32_t m = 0) : mask(m) {
    // Without this return the loop below would never find a set bit and never end. `max` stays 0,
    // and Get then answers 0.
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    max = m >> shift;
  }
  // Scales the channel to 0..255, rounding down: 16 of 31 gives 16 * 255 / 31 = 131.
  uint32_t Get(uint32_t px) const { return max ? ((px & mask) >> shift) * 255 / max : 0; }
};

// Run-length rows (RLE8, RLE4) into palette indexes, bottom row first.
bool DecodeRle(const Bytes& b, size_t at, int w, int h, int bpp, std::vector<int>& index) {
  // Filled with index 0, which is what pixels skipped by a jump or a short row keep.
  index.assign(static_cast<size_t>(w) * h, 0);
  int x = 0, y = 0;
  // A pixel outside the picture is dropped but x still advances, so a run that is too long does
  // not spill into the next row.
  auto put = [&](int v) {
    if (x < w && y < h) index[static_cast<size_t>(y) * w + x] = v;
    ++x;
  };
  // Data that stops without an end marker is accepted, with the rows decoded so far.
  while (b.Has(at, 2)) {
    const int n = b.d[at], v = b.d[at + 1];
    at += 2;
    if (n > 0) {
      // A run of n pixels. In RLE4 the two halves of the byte alternate, high one first: n = 3, v
      // = 0x12 gives 1, 2, 1.
      for (int i = 0; i < n; ++i) put(bpp == 8 ? v : (i & 1) ? (v & 0x0F) : (v >> 4));
    } else if (v == 0) {
      x = 0;
      ++y;
    } else if (v == 1) {
      return true;
    } else if (v == 2) {
      // A jump: the next two bytes move the position right and up, leaving index 0 in between.
      if (!b.Has(at, 2)) return false;
      x += b.d[at];
      y += b.d[at + 1];
      at += 2;
    } else {
      // From 3 up, v counts literal pixels, padded to an even number of bytes. In RLE4, v = 5
      // takes 3 bytes and `at` moves on by 4.
      const size_t bytes = bpp == 8 ? v : (v + 1) / 2;
      if (!b.Has(at, bytes)) return false;
      for (int i = 0; i < v; ++i) put(bpp == 8 ? b.d[at + i] : (i & 1) ? (b.d[at + i / 2] & 0x0F) : (b.d[at + i / 2] >> 4));
      at += (bytes + 1) & ~static_cast<size_t>(1);
    }
  }
  return true;
}

}  // namespace

// Each test checks `n` before it compares, so a file shorter than a signature is simply not
// recognised.
Format Detect(const unsigned char* h, size_t n) {
  if (n >= 8 && std::memcmp(h, "\x89PNG\r\n\x1a\n", 8) == 0) return Format::kPng;
  if (n >= 2 && h[0] == 'B' && h[1] == 'M') return Format::kBmp;
  if (n >= 6 && (std::memcmp(h, "GIF87a", 6) == 0 || std::memcmp(h, "GIF89a", 6) == 0)) return Format::kGif;
  if (n >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF) return Format::kJpeg;
  if (n >= 4 && (std::memcmp(h, "II*\0", 4) == 0 || std::memcmp(h, "MM\0*", 4) == 0)) return Format::kTiff;
  return Format::kUnknown;
}

bool ReadBmp(const std::vector<unsigned char>& file, Decoded& out) {
  const Bytes b{file};
  if (!b.Has(0, 18) || file[0] != 'B' || file[1] != 'M') return false;
  const uint32_t offset = b.U32(10);
  const uint32_t header = b.U32(14);
  // Makes the fields read below readable: 12 bytes reach the last field of the core header, and 40
  // reach the colour count at 46.
  if (!b.Has(14, header)) return false;
  // Wider than the 32-bit fields, so that negating the lowest possible height below does not
  // overflow.
  long long w, h;
  int bpp;
  uint32_t compression = 0, colours = 0;
  size_t paletteAt = 14 + header;
  int entry = 4;
  Mask red, green, blue, alpha;
  if (header == 12) {  // the OS/2 core header
    w = b.U16(18);
    h = static_cast<int16_t>(b.U16(20));
    bpp = static_cast<int>(b.U16(24));
    entry = 3;
  } else if (header >= 40) {
    w = static_cast<int32_t>(b.U32(18));
    h = static_cast<int32_t>(b.U32(22));
    bpp = static_cast<int>(b.U16(28));
    compression = b.U32(30);
    colours = b.U32(46);
    if (compression == 3 || compression == 6) {
      // The masks follow a 40-byte header and end the longer ones; a header
      // of another size may not hold them, so the file must.
      const size_t masks = 54;
      // A header of 56 bytes ends at offset 70, just after the fourth mask at 66. With 52 bytes it
      // ends before that mask.
      const bool alphaMask = header >= 56 || compression == 6;
      const size_t maskBytes = alphaMask ? 16 : 12;
      if (!b.Has(masks, maskBytes)) return false;
      // After a 40-byte header the masks stand where the palette would begin, so the palette moves
      // on past them.
      if (header == 40) paletteAt += maskBytes;
      red = Mask(b.U32(masks));
      green = Mask(b.U32(masks + 4));
      blue = Mask(b.U32(masks + 8));
      if (alphaMask) alpha = Mask(b.U32(masks + 12));
    }
  } else {
    return false;
  }
  // A negative height marks rows stored from the top; otherwise the first stored row is the bottom
  // one.
  const bool topDown = h < 0;
  if (topDown) h = -h;
  if (!DeclaredSizeFits(w, h)) return Refused(out, w, h);
  const int width = static_cast<int>(w), height = static_cast<int>(h);

  std::vector<uint32_t> palette;
  if (bpp <= 8) {
    if (bpp != 1 && bpp != 4 && bpp != 8) return false;
    // A count of zero, or one larger than the depth allows, means the full palette: 256 entries
    // for 8 bits. For a core header at 26 with pixels at 74, the next step cuts it to (74 - 26) /
    // 3 = 16.
    uint32_t count = colours && colours <= (1u << bpp) ? colours : (1u << bpp);
    // Short palettes end where the pixels begin (the core header has no count).
    if (offset > paletteAt && (offset - paletteAt) / entry < count) count = (offset - paletteAt) / entry;
    if (!b.Has(paletteAt, static_cast<size_t>(count) * entry)) return false;
    for (uint32_t i = 0; i < count; ++i) {
      const size_t p = paletteAt + static_cast<size_t>(i) * entry;
      // The file stores blue, green, red.
      palette.push_back(Opaque(file[p + 2], file[p + 1], file[p]));
    }
  }
  // The pixels are made once the file is known to hold them.
  auto allocate = [&] {
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * height, 0);
  };
  auto at = [&](int row) -> uint32_t* {
    const int y = topDown ? row : height - 1 - row;
    return &out.pixels[static_cast<size_t>(y) * width];
  };

  if (compression == 1 || compression == 2) {
    // Run-length data is taken only bottom row first, RLE8 with 8 bits and RLE4 with 4.
    if (topDown || bpp != (compression == 1 ? 8 : 4)) return false;
    std::vector<int> index;
    if (!DecodeRle(b, offset, width, height, bpp, index)) return false;
    allocate();
    for (int row = 0; row < height; ++row)
      for (int x = 0; x < width; ++x) {
        const size_t i = static_cast<size_t>(index[static_cast<size_t>(row) * width + x]);
        // An index past a short palette becomes opaque black, here and in the plain rows below.
        at(row)[x] = i < palette.size() ? palette[i] : 0xFF000000u;
      }
    return true;
  }
  if (compression != 0 && compression != 3 && compression != 6) return false;
  if (compression != 0 && bpp != 16 && bpp != 32) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  // Without masks, 16-bit pixels are read as five bits a channel, the top bit unused.
  if (compression == 0 && bpp == 16) {
    red = Mask(0x7C00);
    green = Mask(0x03E0);
    blue = Mask(0x001F);
  }
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes and are stored in
  // 12.
  const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
  if (!b.Has(offset, stride * height)) return false;
  allocate();
  bool anyAlpha = false;
  for (int row = 0; row < height; ++row) {
    const unsigned char* src = file.data() + offset + stride * row;
    uint32_t* dst = at(row);
    for (int x = 0; x < width; ++x) {
      switch (bpp) {
        case 1:
        case 4:
        case 8: {
          const int perByte = 8 / bpp;
          // The leftmost pixel is in the highest bits. At 4 bits, x = 0 gives shift 4 and x = 1
          // gives shift 0.
          const int shift = 8 - bpp * (x % perByte + 1);
          const size_t i = (src[x / perByte] >> shift) & ((1 << bpp) - 1);
          dst[x] = i < palette.size() ? palette[i] : 0xFF000000u;
          break;
        }
        case 24:
          dst[x] = Opaque(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
          break;
        default: {
          const uint32_t px = bpp == 16 ? (src[x * 2] | (src[x * 2 + 1] << 8))
                                        : (src[x * 4] | (src[x * 4 + 1] << 8) | (src[x * 4 + 2] << 16) |
                                           (static_cast<uint32_t>(src[x * 4 + 3]) << 24));
          if (bpp == 32 && compression == 0) {
            dst[x] = Premultiplied(src[x * 4 + 2], src[x * 4 + 1], src[x * 4], src[x * 4 + 3]);
            // Remembers whether one pixel at least has some alpha; if none has, the pass after the
            // loop makes the picture opaque.
            anyAlpha |= src[x * 4 + 3] != 0;
          } else if (alpha.mask) {
            dst[x] = Premultiplied(red.Get(px), green.Get(px), blue.Get(px), alpha.Get(px));
            anyAlpha |= alpha.Get(px) != 0;
          } else {
            dst[x] = Opaque(red.Get(px), green.Get(px), blue.Get(px));
          }
        }
      }
    }
  }
  // Most 32-bit files leave the fourth byte at zero: they are opaque.
  if (bpp == 32 && (compression == 0 || alpha.mask) && !anyAlpha) {
    for (int row = 0; row < height; ++row) {
      const unsigned char* src = file.data() + offset + stride * row;
      uint32_t* dst = at(row);
      for (int x = 0; x < width; ++x) {
        const uint32_t px = src[x * 4] | (src[x * 4 + 1] << 8) | (src[x * 4 + 2] << 16);
        dst[x] = compression == 0 ? Opaque(src[x * 4 + 2], src[x * 4 + 1], src[x * 4])
                                  : Opaque(red.Get(px), green.Get(px), blue.Get(px));
      }
    }
  }
  return true;
}

// ---- GIF: the first picture of the file, over a transparent screen.

bool ReadGif(const std::vector<unsigned char>& file, Decoded& out) {
  // `at` is the one read position: the two lambdas below move it past what they consume, so the
  // order of their calls follows the file's layout.
  const Bytes b{file};
  if (!b.Has(0, 13) || Detect(file.data(), file.size()) != Format::kGif) return false;
  const int sw = static_cast<int>(b.U16(6)), sh = static_cast<int>(b.U16(8));
  size_t at = 13;
  std::vector<uint32_t> global;
  auto readTable = [&](int packed, std::vector<uint32_t>& table) {
    // The low three bits give the table's size: 0 means 2 colours, 7 means 256.
    const size_t n = static_cast<size_t>(2) << (packed & 7);
    if (!b.Has(at, n * 3)) return false;
    table.clear();
    for (size_t i = 0; i < n; ++i) table.push_back(Opaque(file[at + i * 3], file[at + i * 3 + 1], file[at + i * 3 + 2]));
    at += n * 3;
    return true;
  };
  if ((file[10] & 0x80) && !readTable(file[10], global)) return false;
  // Passes over sub-blocks, each led by its length, up to the empty one that ends them; false when
  // the file stops first.
  auto skipBlocks = [&]() {
    while (b.Has(at, 1)) {
      const size_t n = file[at++];
      if (n == 0) return true;
      if (!b.Has(at, n)) return false;
      at += n;
    }
    return false;
  };
  int transparent = -1;
  while (b.Has(at, 1)) {
    const int kind = file[at++];
    if (kind == 0x3B) return false;  // the trailer before any picture
    if (kind == 0x21) {
      if (!b.Has(at, 1)) return false;
      const int label = file[at++];
      // The block before a picture may name a transparent index: bit 0 of its flags says whether
      // byte 4 counts. `at` is not moved, so skipBlocks still starts on the length byte.
      if (label == 0xF9 && b.Has(at, 5) && file[at] >= 4) transparent = (file[at + 1] & 1) ? file[at + 4] : -1;
      if (!skipBlocks()) return false;
      continue;
    }
    if (kind != 0x2C || !b.Has(at, 9)) return false;
    const int left = static_cast<int>(b.U16(at)), top = static_cast<int>(b.U16(at + 2));
    const int w = static_cast<int>(b.U16(at + 4)), h = static_cast<int>(b.U16(at + 6));
    const int packed = file[at + 8];
    at += 9;
    std::vector<uint32_t> local;
    if ((packed & 0x80) && !readTable(packed, local)) return false;
    // A picture's own table takes the place of the global one. Either may be empty, and the
    // indexes then come out opaque black.
    const std::vector<uint32_t>& colours = (packed & 0x80) ? local : global;
    // A screen side of zero falls back to the picture's own side.
    const int width = sw > 0 ? sw : w, height = sh > 0 ? sh : h;
    if (!DeclaredSizeFits(width, height)) return Refused(out, width, height);
    if (!DeclaredSizeFits(w, h) || !b.Has(at, 1)) return false;
    const int minCode = file[at++];
    if (minCode < 2 || minCode > 8) return false;
    // The picture's data, its sub-blocks joined.
    std::vector<unsigned char> data;
    while (true) {
      if (!b.Has(at, 1)) return false;
      const size_t n = file[at++];
      if (n == 0) break;
      if (!b.Has(at, n)) return false;
      data.insert(data.end(), file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + n));
      at += n;
    }
    // A code of at least minCode + 1 bits gives at most 4096 pixels.
    if (static_cast<long long>(w) * h > static_cast<long long>(data.size()) * 8 / (minCode + 1) * 4096)
      return Refused(out, w, h);
    // LZW.
    const int clear = 1 << minCode, end = clear + 1;
    // An entry is a previous code plus one last index. Strings therefore unwind from their end,
    // and the stack turns them round.
    std::vector<uint16_t> prefix(4096);
    std::vector<uint8_t> suffix(4096), stack(4097);
    std::vector<uint8_t> indexes;
    indexes.reserve(static_cast<size_t>(w) * h);
    // `old` is the previous code, or -1 at the start and after a clear, when there is no string to
    // extend yet.
    int size = minCode + 1, next = end + 1, old = -1;
    uint8_t first = 0;
    size_t bit = 0;
    const size_t total = static_cast<size_t>(w) * h;
    while (indexes.size() < total) {
      if (bit + size > data.size() * 8) break;
      int code = 0;
      // Codes are packed from the lowest bit up and may cross bytes, so they are gathered one bit
      // at a time.
      for (int i = 0; i < size; ++i, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
      if (code == clear) {
        size = minCode + 1;
        next = end + 1;
        old = -1;
        continue;
      }
      if (code == end) break;
      // The first code after a clear must be a plain index, and it adds no table entry.
      if (old < 0) {
        if (code >= clear) return false;
        indexes.push_back(static_cast<uint8_t>(code));
        old = code;
        first = static_cast<uint8_t>(code);
        continue;
      }
      // `in` keeps the code as read, because unwinding changes `code` and `old` needs the
      // original.
      int in = code, sp = 0;
      if (code > next) return false;
      // A code may name the entry about to be made: the previous string plus its own first index.
      // With minCode 8, codes 5 then 258 give 5, then 5 5, and entry 258 is stored as prefix 5,
      // suffix 5.
      if (code == next) {
        stack[sp++] = first;
        code = old;
      }
      while (code >= clear) {
        // Keeps the walk inside the stack; the last index pushed below still has room.
        if (sp >= 4096) return false;
        stack[sp++] = suffix[code];
        code = prefix[code];
      }
      first = static_cast<uint8_t>(code);
      stack[sp++] = first;
      while (sp > 0 && indexes.size() < total) indexes.push_back(stack[--sp]);
      // A full table stops growing, and the codes stay at 12 bits until a clear.
      if (next < 4096) {
        prefix[next] = static_cast<uint16_t>(old);
        suffix[next] = first;
        ++next;
        // Codes widen as soon as the next entry would not fit: when `next` reaches 512, 9 bits
        // become 10.
        if (next == (1 << size) && size < 12) ++size;
      }
      old = in;
    }
    // Data that ends before the last pixel fails the whole picture; `out` has not been given
    // pixels yet.
    if (indexes.size() < total) return false;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * height, 0);
    // Interlaced rows come in four passes.
    std::vector<int> rows;
    // The list maps each row as stored to its line in the picture. For 10 rows it reads 0, 8, 4,
    // 2, 6, 1, 3, 5, 7, 9.
    if (packed & 0x40) {
      for (int start : {0, 4, 2, 1})
        for (int y = start; y < h; y += start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2) rows.push_back(y);
    } else {
      for (int y = 0; y < h; ++y) rows.push_back(y);
    }
    for (int r = 0; r < h; ++r) {
      const int y = top + rows[static_cast<size_t>(r)];
      if (y >= height) continue;
      for (int x = 0; x < w; ++x) {
        const int i = indexes[static_cast<size_t>(r) * w + x];
        // Columns past the screen are cut, and transparent pixels keep the zero the screen was
        // filled with.
        if (left + x >= width || i == transparent) continue;
        out.pixels[static_cast<size_t>(y) * width + left + x] =
            static_cast<size_t>(i) < colours.size() ? colours[static_cast<size_t>(i)] : 0xFF000000u;
      }
    }
    return true;
  }
  return false;
}

// ---- JPEG

namespace {

struct JpegError {
  // Must stay the first member: libjpeg hands back a pointer to it, and JpegFail casts that to the
  // whole struct.
  jpeg_error_mgr manager;
  jmp_buf jump;
};

// libjpeg's error_exit must not return, so this jumps to the setjmp in ReadJpeg, which cleans up.
void JpegFail(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void JpegQuiet(j_common_ptr, int) {}

}  // namespace

bool ReadJpeg(FILE* f, Decoded& out) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  error.manager.emit_message = JpegQuiet;
  // What the decoding allocates lives outside the frame that longjmp leaves.
  struct Buffers {
    std::vector<unsigned char> row;
    std::vector<uint32_t> pixels;
  };
  // Set before setjmp and never changed after, so the pointer is still valid when the cleanup
  // deletes it.
  Buffers* const buffers = new Buffers;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    delete buffers;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, f);
  jpeg_read_header(&info, TRUE);
  // A block of 8 by 8 pixels takes a bit at the least.
  struct stat st {};
  const long long bytes = fstat(fileno(f), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
  // The size comes from the header read above. At 64 pixels a bit, a byte can stand for 512.
  if (!DeclaredSizeFits(info.image_width, info.image_height, bytes, 512)) {
    Refused(out, info.image_width, info.image_height);
    // The library is not in an error here; the jump is taken to share the cleanup. `out` already
    // holds the refusal.
    longjmp(error.jump, 1);
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  // CMYK and YCCK are asked for as CMYK, since the library does not convert them to RGB; the loop
  // below does it.
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  const int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
  const int channels = info.output_components;
  buffers->row.resize(static_cast<size_t>(w) * channels);
  buffers->pixels.resize(static_cast<size_t>(w) * h);
  while (info.output_scanline < info.output_height) {
    // Taken before the read, which moves output_scanline on to the next row.
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW rows[1] = {buffers->row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = buffers->row.data() + static_cast<size_t>(x) * channels;
      uint32_t px;
      if (cmyk) {
        // Adobe's files store the inks inverted.
        const uint32_t k = p[3];
        // With inverted inks, 255 means no ink, so a product is enough: 255 with k = 128 gives
        // 128.
        px = Opaque(p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
      } else if (channels == 1) {
        px = Opaque(p[0], p[0], p[0]);
      } else {
        px = Opaque(p[0], p[1], p[2]);
      }
      buffers->pixels[static_cast<size_t>(y) * w + x] = px;
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  out.width = w;
  out.height = h;
  out.pixels = std::move(buffers->pixels);
  delete buffers;
  return true;
}

// ---- TIFF: the first page, whatever its samples and compression.

namespace {

// A non-zero answer tells libtiff that the message is dealt with, so its global handlers stay
// silent.
int TiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

bool ReadTiff(const char* path, Decoded& out) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, TiffQuiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, TiffQuiet, nullptr);
  TIFF* tiff = TIFFOpenExt(path, "r", options);
  // The options are needed only during the opening and are freed whether or not it succeeded.
  TIFFOpenOptionsFree(options);
  if (!tiff) return false;
  // Both start at zero, so a file without one of these tags fails the size test.
  uint32_t w = 0, h = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
  bool ok = DeclaredSizeFits(w, h);
  if (!ok) Refused(out, w, h);
  std::vector<uint32_t> raster;
  if (ok) {
    raster.resize(static_cast<size_t>(w) * h);
    // Asks for the top row first, as the output needs. The final 0 tells the library not to stop
    // at a read error, so a partly damaged file can still give a picture.
    ok = TIFFReadRGBAImageOriented(tiff, w, h, raster.data(), ORIENTATION_TOPLEFT, 0) == 1;
  }
  TIFFClose(tiff);
  if (!ok) return false;
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.pixels.resize(raster.size());
  for (size_t i = 0; i < raster.size(); ++i) {
    // The library puts red in the lowest byte, so red and blue change places: 0xFF0000C8, a red of
    // 200, becomes 0xFFC80000.
    const uint32_t p = raster[i];
    // The library's raster is premultiplied already (it associates an
    // unassociated alpha itself).
    out.pixels[i] = (TIFFGetA(p) << 24) | (TIFFGetR(p) << 16) | (TIFFGetG(p) << 8) | TIFFGetB(p);
  }
  return true;
}

}  // namespace image_readers

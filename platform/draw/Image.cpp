#include "platform/draw/Image.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/draw/DC.h"

namespace {

struct FileCloser {
  void operator()(FILE* f) const { if (f) fclose(f); }
};

bool LoadPng(FILE* f, int& width, int& height, std::vector<uint32_t>& pixels) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  std::vector<png_bytep> rows;
  std::vector<unsigned char> buffer;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  // Pictures larger than this are not logos or page images; refuse them
  // rather than allocate without bound.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  buffer.resize(static_cast<size_t>(w) * h * 4);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = buffer.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  width = static_cast<int>(w);
  height = static_cast<int>(h);
  pixels.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const unsigned char* p = buffer.data() + i * 4;
    const uint32_t a = p[3];
    auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
    pixels[i] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
  }
  return true;
}

}  // namespace

void Image::Clear() {
  m_width = m_height = 0;
  m_pixels.clear();
  m_path.Empty();
}

bool Image::Load(const char* path) {
  Clear();
  if (!path || !*path) return false;
  std::unique_ptr<FILE, FileCloser> f(fopen(path, "rb"));
  if (!f) return false;
  unsigned char signature[8] = {};
  if (fread(signature, 1, 8, f.get()) != 8) return false;
  bool ok = false;
  if (png_sig_cmp(signature, 0, 8) == 0) {
    rewind(f.get());
    ok = LoadPng(f.get(), m_width, m_height, m_pixels);
  }
  if (!ok) {
    Clear();
    return false;
  }
  m_path = path;
  return true;
}

void Image::Create(int width, int height, COLORREF color) {
  Clear();
  if (width <= 0 || height <= 0) return;
  m_width = width;
  m_height = height;
  m_pixels.assign(static_cast<size_t>(width) * height,
                  0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color));
}

void Image::Draw(CDC* dc, const CRect& rect) const {
  if (dc) dc->DrawImage(*this, rect);
}

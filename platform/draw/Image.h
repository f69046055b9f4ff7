// A decoded picture: 32-bit pixels with alpha, loaded from a PNG file.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CString.h"
#include "platform/draw/Geometry.h"

class CDC;

class Image {
 public:
  // Detects the format from the file's first bytes; false for a file that
  // cannot be read or decoded (the image is then empty).
  bool Load(const char* path);
  // An image of the given size filled with one colour.
  void Create(int width, int height, COLORREF color);
  void Clear();
  bool IsValid() const { return m_width > 0 && m_height > 0; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  const CString& GetPath() const { return m_path; }
  // Premultiplied ARGB, row by row, as cairo keeps it.
  const std::vector<uint32_t>& Pixels() const { return m_pixels; }
  // Draws the image stretched into the rectangle.
  void Draw(CDC* dc, const CRect& rect) const;

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<uint32_t> m_pixels;
  CString m_path;
};

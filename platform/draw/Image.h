// A decoded picture: 32-bit pixels with alpha, loaded from a PNG, BMP, GIF,
// JPEG or TIFF file.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CString.h"
#include "platform/draw/Geometry.h"

class CDC;
class CBitmap;

class Image {
 public:
  // Detects the format from the file's first bytes; false for a file that
  // cannot be read or decoded (the image is then empty), for a file that is
  // not a regular one (a pipe would block the reading), and for a picture
  // whose declared size is past the bounds or past what its bytes can hold;
  // GetError says why, in French.
  bool Load(const char* path);
  const CString& GetError() const { return m_error; }
  // A PNG file's bytes held in memory (a module resource).
  bool LoadFromMemory(const unsigned char* data, size_t size);
  // An image of the given size filled with one colour.
  void Create(int width, int height, COLORREF color);
  // The pixels of a bitmap, opaque.
  bool CopyFrom(const CBitmap& bitmap);
  // The part inside a rectangle (cut to the image).
  Image Part(const CRect& rect) const;
  // Resized to a size, each pixel taken from the nearest source pixel.
  Image Scaled(int width, int height) const;
  // The same picture at half its opacity.
  Image Faded() const;
  // Pixels of the colour become transparent.
  void MakeTransparent(COLORREF color);
  // Another image copied over this one at a point, replacing its pixels.
  void Paste(const Image& other, int x, int y);
  COLORREF GetPixel(int x, int y) const;  // 0xFFFFFFFF outside or transparent
  // Writes the picture, with its transparency, as a PNG file.
  bool SavePng(const char* path) const;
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
  CString m_error;
};

// Bitmaps of the module's resources, registered by number.
void RegisterBitmapResource(UINT resourceId, const Image& image);
const Image* FindBitmapResource(UINT resourceId);

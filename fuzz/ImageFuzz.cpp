// Pictures from outside (logos, page images and form backgrounds named in
// the edition files): the input is the file, in whichever of PNG, BMP,
// GIF, JPEG or TIFF its first bytes say, read whole or refused.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/draw/Image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzFolder("image");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzFolder("image") + "/picture";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  Image image;
  if (image.Load(path.c_str())) {
    // A picture read is whole: every pixel is there to be drawn.
    if (!image.IsValid() || image.Pixels().size() != static_cast<size_t>(image.GetWidth()) * image.GetHeight())
      std::abort();
    volatile COLORREF corner = image.GetPixel(image.GetWidth() - 1, image.GetHeight() - 1);
    (void)corner;
  }
  return 0;
}

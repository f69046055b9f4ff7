// The module's pictures, named by number in the dialogs: icons and bitmaps
// drawn by us (platform/window/res/DrawResources.cpp) as small PNG files
// whose bytes the build puts into the library. They are registered once, on
// first use of the window layer, and loaded by number (LoadIcon,
// CBitmap::LoadBitmap, CImageList::Create).
#pragma once

#include <cstddef>

struct ModuleResource {
  unsigned id;
  bool icon;  // else a bitmap
  const unsigned char* data;
  std::size_t size;
};

extern const ModuleResource kModuleResources[];
extern const int kModuleResourceCount;

// Registers every picture of the module, once.
void RegisterModuleResources();

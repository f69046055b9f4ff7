#include "platform/window/ModuleResources.h"

#include "platform/draw/Image.h"
#include "platform/window/UserDraw.h"

void RegisterModuleResources() {
  static const bool done = [] {
    for (int i = 0; i < kModuleResourceCount; ++i) {
      const ModuleResource& r = kModuleResources[i];
      Image picture;
      if (!picture.LoadFromMemory(r.data, r.size)) continue;
      if (r.icon) RegisterIconResource(r.id, picture);
      else RegisterBitmapResource(r.id, picture);
    }
    return true;
  }();
  (void)done;
}

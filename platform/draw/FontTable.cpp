#include "platform/draw/FontTable.h"

#include "platform/Fonts.h"

// One table of fixed font files for the whole layer: the core's.
std::string FontFileFor(const char* face, bool bold, bool italic) {
  return Fonts::FontFile(face ? face : "", bold, italic);
}

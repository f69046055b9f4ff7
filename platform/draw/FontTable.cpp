#include "platform/draw/FontTable.h"

#include <strings.h>

namespace {

struct FaceFiles {
  const char* face;
  const char* folder;
  const char* regular;
  const char* bold;
  const char* italic;
  const char* boldItalic;
};

constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation/";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// Liberation is metric-compatible with the faces it stands for.
const FaceFiles kFaces[] = {
    {"Arial", kLiberation, "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
     "LiberationSans-BoldItalic.ttf"},
    {"Arial Narrow", kLiberation, "LiberationSansNarrow-Regular.ttf", "LiberationSansNarrow-Bold.ttf",
     "LiberationSansNarrow-Italic.ttf", "LiberationSansNarrow-BoldItalic.ttf"},
    {"Times New Roman", kLiberation, "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf",
     "LiberationSerif-Italic.ttf", "LiberationSerif-BoldItalic.ttf"},
    {"Courier New", kLiberation, "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
     "LiberationMono-BoldItalic.ttf"},
};
const FaceFiles kOther = {"", kDejaVu, "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                          "DejaVuSans-BoldOblique.ttf"};

}  // namespace

std::string FontFileFor(const char* face, bool bold, bool italic) {
  const FaceFiles* f = &kOther;
  for (const auto& candidate : kFaces)
    if (face && strcasecmp(face, candidate.face) == 0) f = &candidate;
  const char* file = bold ? (italic ? f->boldItalic : f->bold) : (italic ? f->italic : f->regular);
  return std::string(f->folder) + file;
}

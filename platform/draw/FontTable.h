// The fixed font files that stand for the face names the system uses, so
// that text measures and renders the same on every machine.
#pragma once

#include <string>

// The font file for a face, bold and italic: Liberation for Arial, Arial
// Narrow, Times New Roman and Courier New, DejaVu Sans for every other face.
// Faces are compared without regard to case.
std::string FontFileFor(const char* face, bool bold, bool italic);

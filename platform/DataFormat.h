// Display formats are data (read from files and databases): "%-ld",
// "%-.2lf", "%#02d". These functions apply a format text to one value of
// the value's own type. A format that does not fit its value (another
// conversion, more than one conversion, '*' widths, %n) is refused and
// never reaches vsnprintf, so a bad format in a file cannot crash the program.
//
// Integers are the system's 32-bit numbers: "%-ld" prints a 32-bit value as
// on the original platform, and "%x" or "%u" of a negative number shows its
// 32-bit pattern.
#pragma once

#include <cstdint>

#include "CString.h"

// Each returns false and leaves `out` empty when the format is refused.
bool TryFormatInt(CString& out, const char* format, int32_t value);
bool TryFormatUInt(CString& out, const char* format, uint32_t value);
bool TryFormatDouble(CString& out, const char* format, double value);
bool TryFormatText(CString& out, const char* format, const char* value);

// The formatted text, or the empty text when the format is refused.
CString FormatInt(const char* format, int32_t value);
CString FormatUInt(const char* format, uint32_t value);
CString FormatDouble(const char* format, double value);
CString FormatText(const char* format, const char* value);

// A decimal number as a person types it, with a comma or a point and blanks
// around; false for another text or none.
bool ReadDecimal(CString text, double& value);

// Race-time entry and display: the first line is a display format (they are
// data, read from files and databases), the rest what the user typed. Every
// class of race time reads the entry and shows the value it got.
#include "fuzz/FuzzInput.h"
#include "sql/SqlChrono.h"

namespace {

// The formats that the system's race columns use, for inputs whose format
// line is a one-byte choice.
const char* const kFormats[] = {kDefaultChronoFormat, "[P10]%2h%2m:%2s.%2f", "[P10]%xs.%2f", "[P10]%xs,%2f",
                                "[P100]%-1h%2m:%2s.%1f", "[P1000]%ok0%2hh%2m:%2s", "[P60000]%2hh%2m"};

void Try(CSqlChrono& value, const CString& entry, const char* format) {
  value.Set(entry, format);
  CString out;
  value.Format(out, format);
  value.Format(out);
  FormatChronoTime(value.GetLong() < 0 ? 0 : value.GetLong(), format);
  FormatChronoEn(value.GetLong(), format);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<CString> lines = InputLines(data, size, 2);
  const CString& head = lines[0];
  const char* format = head.GetLength() == 1
                           ? kFormats[static_cast<unsigned char>(head[0]) % (sizeof kFormats / sizeof *kFormats)]
                           : head.GetString();
  CSqlChrono chrono;
  CSqlChronoInv inverse;
  CSqlChronoOk0 ok0;
  CSqlChronoEcart gap;
  Try(chrono, lines[1], format);
  Try(inverse, lines[1], format);
  Try(ok0, lines[1], format);
  Try(gap, lines[1], format);
  chrono.SetEntry(lines[1], GetChronoPrecision(format), format);
  return 0;
}

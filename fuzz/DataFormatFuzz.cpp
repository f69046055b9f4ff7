// The checked formatter: display formats are data, so any text may arrive
// as a format. The first line is the format, the second a value text.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "fuzz/FuzzInput.h"
#include "platform/DataFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<CString> lines = InputLines(data, size, 2);
  const char* format = lines[0].GetString();
  CString out;
  for (int32_t v : {0, -1, 7, INT32_MIN, INT32_MAX, static_cast<int32_t>(std::strtol(lines[1], nullptr, 10))}) {
    TryFormatInt(out, format, v);
    TryFormatUInt(out, format, static_cast<uint32_t>(v));
  }
  for (double v : {0.0, -1.235, 1e308, -1e-308, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN(), std::strtod(lines[1], nullptr)})
    TryFormatDouble(out, format, v);
  TryFormatText(out, format, lines[1]);
  TryFormatText(out, format, nullptr);
  return 0;
}

/*
 * Gives the text set by Set() or else the machine's own, with one mutex guarding the choice, and
 * derives a number from it.
 */
#include "platform/MachineId.h"

#include <cctype>
#include <fstream>
#include <mutex>
#include <string>

namespace MachineId {
namespace {

std::mutex g_mutex;
bool g_fixed = false;
CString g_text;

CString ReadFirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return CString();
  CString s(line);
  s.Trim();
  return s;
}

CString Machine() {
  // Read once, on first need; an empty result is kept too.
  static const CString text = [] {
    CString t = ReadFirstLine("/etc/machine-id");
    if (t.IsEmpty()) t = ReadFirstLine("/var/lib/dbus/machine-id");
    return t;
  }();
  return text;
}

}  // namespace

CString Text() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_fixed ? g_text : Machine();
}

uint32_t Serial() {
  CString t = Text();
  uint32_t v = 0;
  int digits = 0;
  for (int i = 0; i < t.GetLength() && digits < 8; ++i) {
    int c = static_cast<unsigned char>(t[i]);
    // Other characters are skipped without being counted, and fewer than eight digits give a
    // smaller number: "1a-2b" gives 0x1A2B, 6699.
    if (!std::isxdigit(c)) continue;
    v = v * 16 + static_cast<uint32_t>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    ++digits;
  }
  return v;
}

void Set(const CString& text) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_fixed = !text.IsEmpty();
  g_text = text;
}

}  // namespace MachineId

#include "cp1252.h"

namespace cp1252 {

std::string ToUtf8(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  for (unsigned char b : in) {
    char32_t cp = ToCodePoint(b);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::string FromUtf8(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + extra >= in.size() + (extra == 0 ? 1 : 0)) {
      out += '?';
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(in[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // An overlong form is no character: C0 AF would otherwise smuggle a "/"
    // into a file name, C0 80 a zero into a text.
    static constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kShortest[extra]) {
      out += '?';
      ++i;
      continue;
    }
    int b = FromCodePoint(cp);
    // The five unused bytes travel as the C1 controls of their own value
    // (ToUtf8 writes them so), which keeps every byte round-tripping.
    if (b < 0 && cp >= 0x80 && cp < 0xA0 && ToCodePoint(static_cast<unsigned char>(cp)) == cp)
      b = static_cast<int>(cp);
    out += b < 0 ? '?' : static_cast<char>(b);
    i += extra + 1;
  }
  return out;
}

}  // namespace cp1252

#include "platform/Utf8Text.h"

#include <string>

CString& AnsiToUtf8(CString& text) {
  text = CString(cp1252::ToUtf8(text.str()));
  return text;
}

CString AnsiToUtf8Text(const char* text) {
  CString out(text);
  return AnsiToUtf8(out);
}

void RepairUtf8Text(const char* text, CString& out) {
  // Plain ASCII, as most names are, reads as it is.
  const char* end = text;
  while (end && *end && static_cast<unsigned char>(*end) < 0x80) ++end;
  if (!end || !*end) {
    out = text ? text : "";
    return;
  }
  const std::string in = text;
  std::string result;
  result.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    // Only two- and three-byte sequences encode characters of Windows-1252.
    const int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 0;
    if (extra > 0 && i + extra < in.size()) {
      char32_t cp = c & (extra == 1 ? 0x1F : 0x0F);
      bool valid = true;
      for (int k = 1; k <= extra && valid; ++k) {
        const unsigned char cc = static_cast<unsigned char>(in[i + k]);
        valid = (cc & 0xC0) == 0x80;
        cp = (cp << 6) | (cc & 0x3F);
      }
      // Overlong forms are not characters; code points below 0x80 are
      // never encoded on two bytes by a sound writer.
      const bool overlong = (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800);
      int b = valid && !overlong ? cp1252::FromCodePoint(cp) : -1;
      // The five unused bytes travel as the C1 controls of their own value.
      if (valid && !overlong && b < 0 && cp >= 0x80 && cp < 0xA0 && cp1252::ToCodePoint(cp) == cp)
        b = static_cast<int>(cp);
      if (b >= 0x80) {
        result += static_cast<char>(b);
        i += extra + 1;
        continue;
      }
    }
    result += in[i++];
  }
  out = CString(std::move(result));
}

// Windows-1252 texts written in UTF-8 source files.
//
// The system's texts are Windows-1252 bytes, while the sources stay readable
// UTF-8. A literal written "Exécution"_w is converted once, at compile time;
// a character that Windows-1252 cannot hold stops the build.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace cp1252 {

// Unicode code points of the bytes 0x80..0x9F; 0 marks the five unused bytes.
inline constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte for a code point, or -1 when Windows-1252 has none.
constexpr int FromCodePoint(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == cp) return 0x80 + i;
  return -1;
}

// The code point of a byte; the unused bytes map to themselves (as C1 controls).
constexpr char32_t ToCodePoint(unsigned char b) {
  if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0) return kHigh[b - 0x80];
  return b;
}

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

// Converted text with its length (always <= the UTF-8 length).
template <std::size_t N>
struct Converted {
  std::array<char, N> text{};
  std::size_t length = 0;
};

template <std::size_t N>
consteval Converted<N> Convert(const char (&in)[N]) {
  Converted<N> out;
  std::size_t i = 0;
  while (i + 1 < N) {  // the last byte is the terminating zero
    unsigned char c = static_cast<unsigned char>(in[i]);
    char32_t cp = 0;
    int extra = 0;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else throw "invalid UTF-8 in a Windows-1252 literal";
    ++i;
    for (int k = 0; k < extra; ++k, ++i) {
      if (i + 1 >= N) throw "truncated UTF-8 in a Windows-1252 literal";
      unsigned char cc = static_cast<unsigned char>(in[i]);
      if ((cc & 0xC0) != 0x80) throw "invalid UTF-8 in a Windows-1252 literal";
      cp = (cp << 6) | (cc & 0x3F);
    }
    int b = FromCodePoint(cp);
    if (b < 0) throw "character not representable in Windows-1252";
    out.text[out.length++] = static_cast<char>(b);
  }
  out.text[out.length] = 0;
  return out;
}

template <Utf8Literal S>
struct Holder {
  static constexpr Converted<sizeof(S.bytes)> value = Convert(S.bytes);
};

// Run-time conversions at the boundaries (terminal, clipboard, XML, cloud).
std::string ToUtf8(const std::string& cp1252Text);
// Characters that Windows-1252 cannot hold become '?', and so does each
// byte of a sequence that is not sound UTF-8 (overlong forms included).
// FromUtf8(ToUtf8(t)) gives back every text t.
std::string FromUtf8(const std::string& utf8Text);

}  // namespace cp1252

// "Épreuve"_w : the Windows-1252 bytes of a UTF-8 literal, as a C string.
template <cp1252::Utf8Literal S>
constexpr const char* operator""_w() {
  return cp1252::Holder<S>::value.text.data();
}

// The literal forms of the report language's tokens and the C library's
// lenient number readings that the language is defined by.
#pragma once

#include <cstdint>

#include "platform/CString.h"

// One of the fourteen operator characters ! & ( ) * + , - / < = > \ |
bool IsOperatorChar(char c);
bool IsQuotedToken(const CString& token);
// Decimal digits only; the empty text passes.
bool IsDigitRun(const char* text);
// An optional "-" and a digit run ("-" and "" count, as 0).
bool IsIntegerForm(const CString& text);
// An optional "-" and at least one character, digits with exactly one ".".
bool IsDecimalForm(const CString& text);
// Digits with exactly one "." and no sign.
bool IsUnsignedDecimal(const CString& text);

// The leading integer as strtol reads it (blanks, sign, digits), held to
// 32 bits; 0 when there is none.
int32_t ReadLeadingInt(const char* text);
// The leading floating value as strtod reads it, with a point; 0.0 when none.
double ReadLeadingDouble(const char* text);

// Integer arithmetic that wraps at 32 bits, as the original platform's did,
// instead of being undefined.
inline int32_t WrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t WrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int32_t WrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
inline int32_t WrapNeg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
// False for a zero divisor and for INT32_MIN / -1, whose result is undefined.
bool CheckedDivide(int32_t a, int32_t b, int32_t& out);

// The pieces from which the loaders build their SQL texts.
#pragma once

#include "platform/CString.h"
#include "sql/SqlData.h"

namespace loader {

// An integer as "%-d" writes it.
inline CString Int(int value) {
  CString s;
  s.Format("%d", value);
  return s;
}

// The content of a text literal, quotes doubled; the pieces around it carry
// the quotes.
inline CString Text(const char* text) { return SqlEscapeQuotes(text ? text : ""); }

}  // namespace loader

// The system's text conversions to and from UTF-8 where texts leave or come
// back from the web services: its Windows-1252 texts converted to UTF-8,
// and UTF-8 text that arrived as 8-bit text repaired into Windows-1252.
#pragma once

#include "platform/CString.h"

// The text converted from Windows-1252 to UTF-8, in place; returns it.
CString& AnsiToUtf8(CString& text);
// The same as a new text.
CString AnsiToUtf8Text(const char* text);

// out := text with every UTF-8 sequence of a character that Windows-1252
// holds replaced by that character's byte, over the whole Windows-1252
// range (the letters, the euro sign, the quotes and dashes...). Bytes that
// are not such a sequence (Windows-1252 text already, or characters it does
// not have) are kept as they are.
void RepairUtf8Text(const char* text, CString& out);

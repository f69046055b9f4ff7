// The font description of the edition settings: the font part of a style
// text ('Arial Narrow' S 9 B I U RGB r g b), edited with the font dialog.
#pragma once

#include "platform/CString.h"

// Shows the font dialog initialised from the text; on OK rewrites the text
// (other tokens stay in front, bracketed when asked) and answers true. On
// Cancel answers false: the text may by then have lost its font tokens, so
// callers edit a copy.
bool EditFontSpec(CString& text, bool brackets);

// The toolkit's own visual style: the parts that the theme helpers draw
// (push buttons, check boxes, scroll arrows, combo buttons, size grips),
// flat with soft gradients. Linux has no visual-styles library; putting this
// one in place (SetThemeLibrary(&BuiltInTheme())) switches every owner-drawn
// part of the toolkit from the classic look to this one.
#pragma once

#include "ui/dialogs/Themes.h"

ThemeLibrary& BuiltInTheme();

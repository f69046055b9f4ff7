// The desktop's key symbols as the layer's virtual keys and texts.
#include "platform/cp1252.h"
#include "platform/display/Display.h"

#include <X11/keysym.h>

namespace display {

// Key symbols become the two things a key press hands to the layer, a virtual key and a text.
// Handle passes a key's unshifted and shifted symbols to VirtualKeyOf, and KeyText falls back on
// TextOfKeySym when X gave no text and neither Ctrl nor Alt is down. Both are plain lookups
// without shared state; 0 or an empty string means no answer.
int VirtualKeyOf(unsigned long plain, unsigned long shifted) {
  // Either case gives the capital's code, so XK_b becomes 'A' + 1 = 'B'; Shift reaches the layer
  // separately, as a held modifier.
  if (plain >= XK_a && plain <= XK_z) return static_cast<int>('A' + (plain - XK_a));
  if (plain >= XK_A && plain <= XK_Z) return static_cast<int>(plain);
  if (plain >= XK_0 && plain <= XK_9) return static_cast<int>(plain);
  // Keyboards whose digit row types symbols unshifted (French) still have
  // the digit keys.
  if (shifted >= XK_0 && shifted <= XK_9) return static_cast<int>(shifted);
  if (plain >= XK_F1 && plain <= XK_F12) return VK_F1 + static_cast<int>(plain - XK_F1);
  struct Pair {
    unsigned long sym;
    int vk;
  };
  // Left and right modifiers share one code, as do the keypad's and the main navigation keys, so
  // the layer can't tell them apart by virtual key.
  static const Pair kKeys[] = {
      {XK_Escape, VK_ESCAPE},     {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB}, {XK_Return, VK_RETURN},
      {XK_KP_Enter, VK_RETURN},   {XK_BackSpace, VK_BACK},    {XK_Delete, VK_DELETE},    {XK_KP_Delete, VK_DELETE},
      {XK_Insert, VK_INSERT},     {XK_KP_Insert, VK_INSERT},  {XK_Home, VK_HOME},        {XK_KP_Home, VK_HOME},
      {XK_End, VK_END},           {XK_KP_End, VK_END},        {XK_Prior, VK_PRIOR},      {XK_KP_Prior, VK_PRIOR},
      {XK_Next, VK_NEXT},         {XK_KP_Next, VK_NEXT},      {XK_Left, VK_LEFT},        {XK_KP_Left, VK_LEFT},
      {XK_Right, VK_RIGHT},       {XK_KP_Right, VK_RIGHT},    {XK_Up, VK_UP},            {XK_KP_Up, VK_UP},
      {XK_Down, VK_DOWN},         {XK_KP_Down, VK_DOWN},      {XK_space, VK_SPACE},      {XK_KP_Add, VK_ADD},
      {XK_KP_Subtract, VK_SUBTRACT}, {XK_Shift_L, VK_SHIFT},  {XK_Shift_R, VK_SHIFT},    {XK_Control_L, VK_CONTROL},
      {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},        {XK_Alt_R, VK_MENU},       {XK_Meta_L, VK_MENU},
      {XK_Meta_R, VK_MENU},       {XK_Pause, VK_PAUSE},       {XK_Caps_Lock, VK_CAPITAL}};
  for (const Pair& p : kKeys)
    if (p.sym == plain) return p.vk;
  // A press with key 0 still carries its text, so punctuation types.
  return 0;
}

CString TextOfKeySym(unsigned long sym) {
  int byte = -1;
  // Latin-1 symbols equal their Windows-1252 bytes except in 0x80-0x9F, hence the gap. Unicode
  // symbols carry the code point in the low 24 bits: 0x010020AC gives U+20AC, the euro, byte 0x80.
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) byte = static_cast<int>(sym);
  else if ((sym & 0xFF000000UL) == 0x01000000UL) byte = cp1252::FromCodePoint(static_cast<char32_t>(sym & 0xFFFFFF));
  else if (sym >= XK_KP_0 && sym <= XK_KP_9) byte = static_cast<int>('0' + (sym - XK_KP_0));
  else {
    struct Pair {
      unsigned long sym;
      int byte;
    };
    // Symbols older than Unicode key symbols for the letters of Windows-1252
    // beyond Latin-1, and the keypad's operators.
    static const Pair kOthers[] = {{XK_EuroSign, 0x80}, {XK_OE, 0x8C},        {XK_oe, 0x9C},         {XK_Ydiaeresis, 0x9F},
                                   {XK_Scaron, 0x8A},   {XK_scaron, 0x9A},    {XK_Zcaron, 0x8E},     {XK_zcaron, 0x9E},
                                   {XK_KP_Decimal, '.'}, {XK_KP_Add, '+'},    {XK_KP_Subtract, '-'}, {XK_KP_Multiply, '*'},
                                   {XK_KP_Divide, '/'}, {XK_KP_Space, ' '},   {XK_KP_Equal, '='}};
    for (const Pair& p : kOthers)
      if (p.sym == sym) byte = p.byte;
  }
  // An unmatched symbol leaves -1, and a zero byte is no text either.
  if (byte <= 0) return CString();
  return CString(static_cast<char>(byte), 1);
}

}  // namespace display

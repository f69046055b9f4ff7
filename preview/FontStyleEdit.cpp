/*
 * Takes the font tokens out of a style text, seeds the font dialog with them and, on OK, writes
 * the chosen font back at the end. EditFontSpec pads the text with blanks so that its searches
 * also match at either end, then cuts each token it finds. Other tokens stay in the text, and no
 * state is kept between calls.
 */
#include "preview/FontStyleEdit.h"

#include <cstdlib>

#include "platform/window/FontDialog.h"

namespace {

// The word that starts at `from`, up to the next blank; `end` is where it stops.
CString WordAt(const CString& text, int from, int& end) {
  end = text.Find(' ', from);
  if (end < 0) end = text.GetLength();
  return text.Mid(from, end - from);
}

void Cut(CString& text, int from, int to) { text = text.Left(from) + text.Mid(to); }

bool TakeFlag(CString& text, const char* token) {
  const int at = text.Find(token);
  if (at < 0) return false;
  // Two of the three characters go; the blank left behind opens the next token, so " B I " becomes
  // " I " and is still found.
  Cut(text, at, at + 2);
  return true;
}

}  // namespace

bool EditFontSpec(CString& text, bool brackets) {
  text.Trim();
  if (!text.IsEmpty()) {
    if (text[0] == '[') text.SetAt(0, ' ');
    if (text[text.GetLength() - 1] == ']') text.SetAt(text.GetLength() - 1, ' ');
    text = " " + text + " ";
  }

  CString face = "Arial Narrow";
  const int quote = text.Find('\'');
  if (quote >= 0) {
    int close = text.Find('\'', quote + 1);
    face = close < 0 ? text.Mid(quote + 1) : text.Mid(quote + 1, close - quote - 1);
    // The name is cut first, so that a lone B or S inside it is not taken for a token.
    Cut(text, quote, close < 0 ? text.GetLength() : close + 1);
  }

  int size = 9;
  const int s = text.Find(" S ");
  if (s >= 0) {
    int end;
    const int value = std::atoi(WordAt(text, s + 3, end).GetString());
    if (value >= 1) {
      size = value;
      Cut(text, s, end);
    }
  }

  COLORREF color = 0;
  const int rgb = text.Find(" RGB ");
  if (rgb >= 0) {
    // Starts at the blank after RGB, as each number is read from end + 1. With fewer than three
    // numbers, the text and the black default stay.
    int end = rgb + 4, parts[3];
    int found = 0;
    for (; found < 3 && end + 1 < text.GetLength(); ++found) parts[found] = std::atoi(WordAt(text, end + 1, end).GetString());
    if (found == 3) {
      color = RGB(parts[0] & 0xFF, parts[1] & 0xFF, parts[2] & 0xFF);
      Cut(text, rgb, end);
    }
  }

  const bool bold = TakeFlag(text, " B "), italic = TakeFlag(text, " I "), underline = TakeFlag(text, " U ");

  CFont font;
  // CreatePointFont counts in tenths of a point, as does the dialog's GetSize below.
  font.CreatePointFont(size * 10, face);
  LOGFONT lf;
  font.GetLogFont(&lf);
  if (bold) lf.lfWeight = FW_BOLD;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfUnderline = underline ? 1 : 0;
  CFontDialog dialog(&lf, CF_EFFECTS | CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT);
  dialog.m_cf.rgbColors = color;
  if (dialog.DoModal() != IDOK) return false;

  text.Trim();
  while (text.Find("  ") >= 0) text.Replace("  ", " ");
  CString spec;
  spec.Format(" '%s' S %d", dialog.GetFaceName().GetString(), dialog.GetSize() / 10);
  text += spec;
  if (dialog.GetWeight() == FW_BOLD) text += " B";
  if (dialog.IsItalic()) text += " I";
  if (dialog.IsUnderline()) text += " U";
  const COLORREF chosen = dialog.GetColor();
  // Black is left out because a text without RGB reads as black.
  if (chosen != 0) {
    spec.Format(" RGB %-d %-d %-d", static_cast<int>(chosen & 0xFF), static_cast<int>((chosen >> 8) & 0xFF),
                static_cast<int>((chosen >> 16) & 0xFF));
    text += spec;
  }
  text.Trim();
  if (brackets) text = "[" + text + "]";
  return true;
}

// Whether the texts of a dialog show whole: each visible control but the
// edits, combos and grids (their texts are data) is painted headless at
// 96 dpi with the shipped fonts, and each text it draws is measured against
// the box it is drawn in, which must lie inside the control. For programs
// that link the window layer.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "platform/window/Window.h"

namespace texts_fit {

inline CString WithoutPrefixes(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == '&' && i + 1 < text.GetLength()) ++i;
    out += text[i];
  }
  return out;
}

// What of a drawn text does not show: empty when it shows whole.
inline std::string Cut(const DrawCall& call, const CRect& control) {
  if (call.args.size() != 4 || call.text.IsEmpty()) return "";
  const CRect box(call.args[0], call.args[1], call.args[2], call.args[3]);
  const CString shown = (call.format & DT_NOPREFIX) ? call.text : WithoutPrefixes(call.text);
  TextMeasurer& measurer = DefaultTextMeasurer();
  const std::vector<CString> lines = LayoutTextLines(measurer, call.font, shown, box.Width(), call.format);
  int widest = 0;
  for (const CString& line : lines) widest = std::max(widest, measurer.TextWidth(call.font, line));
  const int height = static_cast<int>(lines.size()) * measurer.Metrics(call.font).tmHeight;
  std::string why;
  if (widest > box.Width()) why += " " + std::to_string(widest) + " px wide in " + std::to_string(box.Width());
  if (height > box.Height()) why += " " + std::to_string(height) + " px high in " + std::to_string(box.Height());
  // Where the text itself lies in its box: a box may pass the control's
  // edge without cutting what it holds (a disabled label's engraved copy
  // is drawn a pixel down and right of the text).
  const int shownWidth = std::min(widest, box.Width()), shownHeight = std::min(height, box.Height());
  int left = box.left, top = box.top;
  if (call.format & DT_CENTER) left += (box.Width() - shownWidth) / 2;
  else if (call.format & DT_RIGHT) left = box.right - shownWidth;
  if ((call.format & DT_SINGLELINE) && (call.format & DT_VCENTER)) top += (box.Height() - shownHeight) / 2;
  else if ((call.format & DT_SINGLELINE) && (call.format & DT_BOTTOM)) top = box.bottom - shownHeight;
  const CRect text(left, top, left + shownWidth, top + shownHeight);
  CRect inside;
  if (!(call.format & DT_NOCLIP) && !inside.IntersectRect(box, control)) why += " drawn outside its control";
  else if (!(call.format & DT_NOCLIP) && (text.right > control.right || text.bottom > control.bottom))
    why += " past the control's edge (" + std::to_string(text.right) + " > " + std::to_string(control.right) + ")";
  return why;
}

}  // namespace texts_fit

// The texts of the dialog's controls that do not show whole, each as
// `control <id> "<text>": why`, in UTF-8.
inline std::vector<std::string> TextsCut(HWND dialog) {
  std::vector<std::string> cuts;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!(GetWindowLong(c, GWL_STYLE) & WS_VISIBLE)) continue;
    const CString cls = GetClassNameText(c);
    if (cls.CompareNoCase("Edit") == 0 || cls.CompareNoCase("ComboBox") == 0 || cls.CompareNoCase("CGridTable") == 0 ||
        cls.CompareNoCase("MFCGridCtrl") == 0)
      continue;
    CRect r;
    GetWindowRect(c, &r);
    if (r.IsRectEmpty()) continue;
    DrawRecorder recorder;
    CImageDC image(r.Width(), r.Height(), GetSysColor(COLOR_BTNFACE));
    RenderWindow(c, image, &recorder);
    for (const DrawCall* call : recorder.Find("DrawText")) {
      const std::string why = texts_fit::Cut(*call, CRect(0, 0, r.Width(), r.Height()));
      if (!why.empty())
        cuts.push_back("control " + std::to_string(GetDlgCtrlID(c)) + " \"" + cp1252::ToUtf8(call->text.str()) +
                       "\":" + why);
    }
  }
  return cuts;
}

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
// `<class> <id> "<text>": why`, in UTF-8.
inline std::vector<std::string> TextsCut(HWND dialog) {
  std::vector<std::string> cuts;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!(GetWindowLong(c, GWL_STYLE) & WS_VISIBLE)) continue;
    const CString cls = GetClassNameText(c);
    // A page (a child dialog) is measured on its own, control by control.
    if (cls.CompareNoCase("Edit") == 0 || cls.CompareNoCase("ComboBox") == 0 || cls.CompareNoCase("CGridTable") == 0 ||
        cls.CompareNoCase("MFCGridCtrl") == 0 || cls == "#32770")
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
        cuts.push_back(std::string(cls.str()) + " " + std::to_string(GetDlgCtrlID(c)) + " \"" + cp1252::ToUtf8(call->text.str()) +
                       "\":" + why);
    }
  }
  return cuts;
}

// The values a dialog shows that do not show whole: each single-line edit's
// text and each combo's shown text against the room its box gives it, in the
// control's font. A field is as wide as the values it is meant to show.
inline std::vector<std::string> ValuesCut(HWND dialog) {
  std::vector<std::string> cuts;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!(GetWindowLong(c, GWL_STYLE) & WS_VISIBLE)) continue;
    const CString cls = GetClassNameText(c);
    CRect r;
    GetClientRect(c, &r);
    int room = 0;
    if (cls.CompareNoCase("Edit") == 0) {
      if (GetWindowLong(c, GWL_STYLE) & ES_MULTILINE) continue;
      const LRESULT margins = SendMessage(c, EM_GETMARGINS, 0, 0);
      room = r.Width() - LOWORD(margins) - HIWORD(margins);
    } else if (cls.CompareNoCase("ComboBox") == 0) {
      // The text runs from 3 px in to the drop button.
      room = r.Width() - std::min(GetSystemMetrics(SM_CXVSCROLL), r.Height() - 2) - 5;
    } else {
      continue;
    }
    const CString text = GetWindowTextString(c);
    if (text.IsEmpty()) continue;
    const int width = DefaultTextMeasurer().TextWidth(WindowFont(c), text);
    if (width >= room)
      cuts.push_back("field " + std::to_string(GetDlgCtrlID(c)) + " \"" + cp1252::ToUtf8(text.str()) + "\": " +
                     std::to_string(width) + " px wide in " + std::to_string(room));
  }
  return cuts;
}

// The controls that start inside a group box and pass its edge.
inline std::vector<std::string> BoxesCrossed(HWND dialog) {
  std::vector<std::string> cuts;
  auto visible = [](HWND c) { return (GetWindowLong(c, GWL_STYLE) & WS_VISIBLE) != 0; };
  for (HWND box = GetWindow(dialog, GW_CHILD); box; box = GetWindow(box, GW_HWNDNEXT)) {
    if (!visible(box) || GetClassNameText(box).CompareNoCase("Button") != 0 ||
        (GetWindowLong(box, GWL_STYLE) & 0x0F) != BS_GROUPBOX)
      continue;
    CRect frame;
    GetWindowRect(box, &frame);
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (c == box || !visible(c)) continue;
      CRect r;
      GetWindowRect(c, &r);
      if (!frame.PtInRect(r.TopLeft())) continue;
      if (r.right > frame.right || r.bottom > frame.bottom)
        cuts.push_back("control " + std::to_string(GetDlgCtrlID(c)) + " \"" +
                       cp1252::ToUtf8(GetWindowTextString(c).str()) + "\" passes the edge of the box \"" +
                       cp1252::ToUtf8(GetWindowTextString(box).str()) + "\"");
    }
  }
  return cuts;
}

// Every text and value of a dialog that does not show whole, and those of
// the pages it holds (child dialogs), each named by the page it is on.
inline std::vector<std::string> ShownCut(HWND dialog, const std::string& where = "") {
  std::vector<std::string> cuts;
  for (const std::string& cut : TextsCut(dialog)) cuts.push_back(where + cut);
  for (const std::string& cut : ValuesCut(dialog)) cuts.push_back(where + cut);
  for (const std::string& cut : BoxesCrossed(dialog)) cuts.push_back(where + cut);
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if ((GetWindowLong(c, GWL_STYLE) & WS_VISIBLE) && GetClassNameText(c) == "#32770")
      for (const std::string& cut : ShownCut(c, where + "page " + std::to_string(GetDlgCtrlID(c)) + ": "))
        cuts.push_back(cut);
  return cuts;
}

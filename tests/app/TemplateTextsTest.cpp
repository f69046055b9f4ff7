// Every dialog template of the library, its controls made and painted
// headless at 96 dpi with the shipped fonts: each text a control draws fits
// the box it is drawn in, and the box lies inside the control. The program
// links every library of the system whole, so that each template that a
// static object registers is there. Each dialog's picture is left under the
// build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "platform/window/Dialog.h"
#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "platform/window/Window.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/WndBanner.h"
#include "ui/grid/GridCtrl.h"
#include "ui/lightgrid/GridTable.h"

namespace {

// Windows that lay their controls out themselves: their template only names them.
bool PlacedByItsWindow(UINT templateId) { return templateId == 6013; }  // the preview's status panes

CString WithoutPrefixes(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == '&' && i + 1 < text.GetLength()) ++i;
    out += text[i];
  }
  return out;
}

// What of a drawn text does not show: empty when it shows whole.
std::string Cut(const DrawCall& call, const CRect& control) {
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
  CRect inside;
  if (!(call.format & DT_NOCLIP) && !inside.IntersectRect(box, control)) why += " drawn outside its control";
  else if (!(call.format & DT_NOCLIP) && (box.right > control.right || box.bottom > control.bottom))
    why += " its box past the control's edge (" + std::to_string(box.right) + " > " + std::to_string(control.right) + ")";
  return why;
}

TEST(TemplateTexts, EveryControlTextFitsItsBox) {
  ResetWindowLayer();
  // The toolkit's window classes, registered by their first objects. Their
  // texts (the banners' captions, the grids' cells) are their dialogs' code's.
  { CGridCtrl grid; CGridTable table; CWndBanner banner; }
  const std::vector<const DialogTemplate*> templates = RegisteredDialogTemplates();
  EXPECT_GE(templates.size(), 96u) << "the templates of every library";
  // The pages of tabbed and scrolled dialogs are children of a window.
  HWND host = CreateWindowEx(0, "#32770", "", WS_POPUP, 0, 0, 1200, 1000, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  std::vector<std::string> cuts;
  for (const DialogTemplate* t : templates) {
    if (PlacedByItsWindow(t->id)) continue;
    DialogTemplate hidden = *t;
    hidden.style &= ~WS_VISIBLE;
    HWND dialog = CreateDialogFromTemplate(hidden, (t->style & WS_CHILD) ? host : nullptr, nullptr, nullptr);
    if (!dialog) {
      cuts.push_back("template " + std::to_string(t->id) + " (" + cp1252::ToUtf8(t->caption.str()) + "): not made");
      continue;
    }
    // The command buttons that name their key are key buttons in their dialogs.
    std::vector<std::unique_ptr<CKeyButton>> keys;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (GetClassNameText(c).CompareNoCase("Button") == 0 && GetWindowTextString(c).Find('@') >= 0 &&
          !CWnd::FromHandlePermanent(c)) {
        keys.push_back(std::make_unique<CKeyButton>());
        keys.back()->SubclassWindow(c);
      }
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (!(GetWindowLong(c, GWL_STYLE) & WS_VISIBLE)) continue;
      const CString cls = GetClassNameText(c);
      if (cls.CompareNoCase("Edit") == 0 || cls.CompareNoCase("ComboBox") == 0) continue;
      CRect r;
      GetWindowRect(c, &r);
      if (r.IsRectEmpty()) continue;
      DrawRecorder recorder;
      CImageDC image(r.Width(), r.Height(), GetSysColor(COLOR_BTNFACE));
      RenderWindow(c, image, &recorder);
      for (const DrawCall* call : recorder.Find("DrawText")) {
        const std::string why = Cut(*call, CRect(0, 0, r.Width(), r.Height()));
        if (why.empty()) continue;
        cuts.push_back("template " + std::to_string(t->id) + " (" + cp1252::ToUtf8(t->caption.str()) + ") control " +
                       std::to_string(GetDlgCtrlID(c)) + " \"" + cp1252::ToUtf8(call->text.str()) + "\":" + why);
      }
    }
    // Its picture, to look at: template_<id>.png.
    std::filesystem::create_directories(NIVALO_PICTURES);
    SaveWindowPng(dialog, (std::string(NIVALO_PICTURES) + "/template_" + std::to_string(t->id) + ".png").c_str());
    for (auto& k : keys) k->UnsubclassWindow();
    DestroyWindow(dialog);
  }
  std::string all;
  for (const std::string& c : cuts) all += c + "\n";
  EXPECT_TRUE(cuts.empty()) << cuts.size() << " texts cut:\n" << all;
  DestroyWindow(host);
  ResetWindowLayer();
}

}  // namespace

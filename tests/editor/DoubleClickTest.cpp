// A double click on the canvas opens the real property dialog of the object
// under the mouse, one kind of object after the other.
#include <gtest/gtest.h>

#include <functional>

#include "editor/ReportPropertyDialog.h"
#include "platform/cp1252.h"
#include "platform/window/ScriptedInput.h"
#include "preview/ReportEntityField.h"
#include "preview/ReportEntityGrid.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityLine.h"
#include "preview/ReportEntityPicture.h"
#include "preview/ReportEntitySettings.h"
#include "tests/preview/CanvasSupport.h"

namespace {

// The fixture puts objects on the canvas page and double-clicks them through the scripted mouse.
// The property dialogs are installed before any click, and the editor is in design mode with pixel
// units, so the rectangles and click points of the test share one scale.
class DoubleClick : public canvas_test::Canvas {
 protected:
  void SetUp() override {
    Canvas::SetUp();
    InstallReportPropertyDialogs();
    // ReportEntitySettings() gives access to one shared object, so it is reset here and again in
    // TearDown to keep tests independent of each other.
    ReportEntitySettings() = CReportEntitySettings();
    editor.SetUnit(UNIT_PIXEL);
    editor.m_designMode = 1;
    editor.MoveWindow(0, 0, 500, 500);
    editor.SetVirtualSize(CSize(400, 400));
    editor.SetFocus();
  }
  void TearDown() override {
    editor.CDiagramEditor::GetPage()->RemoveAll();
    ReportEntitySettings() = CReportEntitySettings();
    Canvas::TearDown();
  }
  template <class Entity>
  Entity* Add(int l, int t, int r, int b) {
    // The object is handed to the page, and the pointer is kept only to find its dialog and
    // compare identities.
    auto* object = new Entity;
    object->SetRect(l, t, r, b);
    object->SetDockable(TRUE);
    editor.CDiagramEditor::GetPage()->Add(object);
    return object;
  }
};

TEST_F(DoubleClick, EachKindOfObjectOpensItsOwnDialog) {
  // The rectangles do not overlap and each point is the centre of its own: (10, 10, 110, 40) gives
  // (60, 25). The line has no height, so its point lies exactly on it at y = 100.
  struct Case {
    const char* kind;
    CDiagramEntity* object;
    CPoint at;
    UINT templateId;
    const char* caption;  // UTF-8
  } cases[] = {
      {"label", Add<CReportEntityLabel>(10, 10, 110, 40), {60, 25}, 6004, "Propriétes Label"},
      {"box", Add<CReportEntityBox>(130, 10, 230, 40), {180, 25}, 6003, "Box properties"},
      {"ellipse", Add<CReportEntityEllipse>(250, 10, 350, 40), {300, 25}, 6010, "Ellipse properties"},
      {"line", Add<CReportEntityLine>(10, 100, 110, 100), {60, 100}, 6002, "Line properties"},
      {"field", Add<CReportEntityField>(130, 80, 230, 120), {180, 100}, 6011, "Field properties"},
      {"grid", Add<CReportEntityGrid>(250, 80, 350, 160), {300, 120}, 6007, "Data grid properties"},
      {"picture", Add<CReportEntityPicture>(10, 200, 110, 260), {60, 230}, 6006, "Propriétes Image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Input::LeftDoubleClick(Screen(c.at.x, c.at.y));
    // The cast accepts any property dialog, so the template number and the caption below are what
    // tell the kinds apart.
    auto* dialog = dynamic_cast<CReportPropertyDialog*>(c.object->m_propertyDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetObject(), c.object);
    EXPECT_EQ(dialog->GetTemplateId(), c.templateId);
    EXPECT_EQ(GetWindowTextString(dialog->m_hWnd), cp1252::FromUtf8(c.caption).c_str());
    EXPECT_TRUE(dialog->IsWindowVisible());
    // Cancel hides it, so that it covers no object of the next case.
    DialogDriver(dialog->m_hWnd).Click(IDCANCEL);
    EXPECT_FALSE(dialog->IsWindowVisible());
  }
}

}  // namespace

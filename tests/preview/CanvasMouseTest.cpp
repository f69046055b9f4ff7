// The canvas in design mode under the scripted user's mouse and keys:
// selection, rubber band, moving and sizing, the grid snap, restraint,
// drawing, arrow keys, undo, and the property dialog of a double click.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "preview/DiagramPropertyDlg.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityLine.h"
#include "tests/preview/CanvasSupport.h"

namespace {

class CanvasMouse : public canvas_test::Canvas {
 protected:
  void SetUp() override {
    Canvas::SetUp();
    editor.SetUnit(UNIT_PIXEL);
    editor.m_designMode = 1;
    // The whole paper in view: no scroll bar moves the points.
    editor.MoveWindow(0, 0, 500, 500);
    editor.SetVirtualSize(CSize(400, 400));
    page()->SetUndoDepth(10);
    editor.m_gridSize = CSize(8, 8);
    editor.SetFocus();
  }
  CDiagramEntityContainer* page() { return editor.CDiagramEditor::GetPage(); }
  CReportEntityBox* Dockable(int l, int t, int r, int b) {
    CReportEntityBox* box = AddBox(l, t, r, b);
    box->SetDockable(TRUE);
    return box;
  }
  // Left button down at one client point, moved in four steps, up.
  void Drag(CPoint from, CPoint to, unsigned modifiers = Input::None) {
    Input::SetHeldModifiers(modifiers);
    Input::MouseMove(Screen(from.x, from.y));
    Input::LeftDown(Screen(from.x, from.y));
    for (int i = 1; i <= 4; ++i)
      Input::MouseMove(Screen(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
    Input::LeftUp(Screen(to.x, to.y));
    Input::SetHeldModifiers(Input::None);
  }
  void Click(CPoint at, unsigned modifiers = Input::None) { Drag(at, at, modifiers); }
  std::vector<bool> Selection() {
    std::vector<bool> out;
    for (int i = 0; i < page()->GetSize(); ++i) out.push_back(page()->GetAt(i)->IsSelected() != 0);
    return out;
  }
};

TEST_F(CanvasMouse, ADragLandsOnTheGridWithTheSnapAndOneUndoPutsItBack) {
  struct Case {
    int snap;
    CRect moving;  // after the drag's last move, before the release
    CRect landed;
  } cases[] = {
      {1, CRect(72, 40, 112, 60), CRect(72, 40, 112, 60)},
      {0, CRect(70, 40, 110, 60), CRect(70, 40, 110, 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.snap);
    page()->RemoveAll();
    page()->ClearUndo();
    owner.sent.clear();
    editor.m_snapToGrid = c.snap;
    Dockable(40, 40, 80, 60);
    Input::MouseMove(Screen(50, 50));
    Input::LeftDown(Screen(50, 50));
    for (int x = 55; x <= 80; x += 5) Input::MouseMove(Screen(x, 50));
    EXPECT_EQ(page()->GetAt(0)->GetRect(), c.moving);
    Input::LeftUp(Screen(80, 50));
    EXPECT_EQ(page()->GetAt(0)->GetRect(), c.landed);
    EXPECT_TRUE(page()->GetAt(0)->IsSelected());
    EXPECT_TRUE(page()->IsModified());
    const auto moved = owner.Of(RDI_SELECTED_OBJECT_MOVED);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].lParam, reinterpret_cast<LPARAM>(page()->GetAt(0)));
    EXPECT_EQ(moved[0].rect, c.landed);
    EXPECT_EQ(editor.GetInteractMode(), IM_IDLE);

    Input::PressKey('Z', Input::Ctrl);
    ASSERT_EQ(page()->GetSize(), 1);
    EXPECT_EQ(page()->GetAt(0)->GetRect(), CRect(40, 40, 80, 60));
  }
}

TEST_F(CanvasMouse, ARubberBandSelectsTheDockableObjectsItMeets) {
  Dockable(10, 10, 30, 30);                  // inside
  Dockable(90, 90, 140, 140);                // the band reaches into its corner
  Dockable(120, 10, 140, 30);                // outside
  AddBox(40, 40, 60, 60);                    // inside, not dockable
  Dockable(200, 10, 220, 30)->Select(TRUE);  // selected before, outside
  Drag(CPoint(5, 5), CPoint(100, 100));
  EXPECT_EQ(Selection(), std::vector<bool>({true, true, false, false, false}));
  EXPECT_EQ(editor.GetInteractMode(), IM_IDLE);
  EXPECT_TRUE(editor.m_rubberBand.IsRectEmpty());

  // A click on the empty paper is a band of no size, widened by one unit:
  // it selects what lies a unit away and nothing else (here between the
  // markers of the right edge).
  Click(CPoint(30, 15));
  EXPECT_EQ(Selection(), std::vector<bool>({true, false, false, false, false}));
  Click(CPoint(32, 15));
  EXPECT_EQ(Selection(), std::vector<bool>({false, false, false, false, false}));
}

TEST_F(CanvasMouse, TheBandIsDrawnWhileTheButtonIsHeld) {
  Input::MouseMove(Screen(20, 20));
  Input::LeftDown(Screen(20, 20));
  Input::MouseMove(Screen(70, 60));
  DrawRecorder rec;
  CImageDC dc(200, 200);
  dc.SetRecorder(&rec);
  editor.Draw(&dc, CRect(0, 0, 401, 401));
  bool band = false;
  for (const DrawCall* r : rec.Find("Rectangle"))
    band = band || (r->args[0] == 20 && r->args[1] == 20 && r->args[2] == 70 && r->args[3] == 60);
  EXPECT_TRUE(band);
  Input::LeftUp(Screen(70, 60));
}

TEST_F(CanvasMouse, ClicksSelectTogglesWithCtrlAndGroupsDragTogether) {
  CReportEntityBox* a = Dockable(10, 10, 40, 40);
  CReportEntityBox* b = Dockable(60, 10, 90, 40);
  CReportEntityBox* fixed = AddBox(10, 60, 40, 90);

  Click(CPoint(20, 20));
  EXPECT_EQ(Selection(), std::vector<bool>({true, false, false}));
  Click(CPoint(70, 20), Input::Ctrl);
  EXPECT_EQ(Selection(), std::vector<bool>({true, true, false}));

  // A click without a drag on one of several selected objects reports
  // every selected object with its rectangle unchanged.
  owner.sent.clear();
  Click(CPoint(75, 25));
  const auto moved = owner.Of(RDI_SELECTED_OBJECT_MOVED);
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[0].lParam, reinterpret_cast<LPARAM>(a));
  EXPECT_EQ(moved[0].rect, CRect(10, 10, 40, 40));
  EXPECT_EQ(moved[1].rect, CRect(60, 10, 90, 40));

  // Pressed on one of them, both move by the mouse's way.
  Drag(CPoint(20, 20), CPoint(30, 35));
  EXPECT_EQ(a->GetRect(), CRect(20, 25, 50, 55));
  EXPECT_EQ(b->GetRect(), CRect(70, 25, 100, 55));

  // Ctrl on a selected object unselects it and drags nothing.
  Drag(CPoint(80, 30), CPoint(120, 30), Input::Ctrl);
  EXPECT_EQ(Selection(), std::vector<bool>({true, false, false}));
  EXPECT_EQ(b->GetRect(), CRect(70, 25, 100, 55));

  // An object that is not dockable cannot be taken: the press starts a band.
  Click(CPoint(20, 75));
  EXPECT_FALSE(fixed->IsSelected());
  EXPECT_EQ(Selection(), std::vector<bool>({false, false, false}));
}

TEST_F(CanvasMouse, HandlesSizeTheObjectAndTheOthersSelectedFollow) {
  struct Case {
    CPoint from, to;
    int snap;
    CRect sized;
  } cases[] = {
      {{80, 60}, {101, 75}, 0, CRect(40, 40, 101, 75)},   // bottom-right
      {{80, 60}, {101, 75}, 1, CRect(40, 40, 104, 72)},   // snapped at the release
      {{40, 50}, {20, 50}, 0, CRect(20, 40, 80, 60)},     // left
      {{60, 40}, {60, 90}, 0, CRect(40, 60, 80, 60)},     // top past the bottom: no height
      {{80, 40}, {90, 30}, 0, CRect(40, 30, 90, 60)},     // top-right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y);
    page()->RemoveAll();
    editor.m_snapToGrid = c.snap;
    CReportEntityBox* box = Dockable(40, 40, 80, 60);
    box->Select(TRUE);
    Drag(c.from, c.to);
    EXPECT_EQ(box->GetRect(), c.sized);
    EXPECT_TRUE(box->IsSelected());
  }

  // A marker of a grouped object sizes it; the rest of its group, selected
  // with it, takes the same change of each edge.
  page()->RemoveAll();
  editor.m_snapToGrid = 0;
  CReportEntityBox* box = Dockable(40, 40, 80, 60);
  CReportEntityBox* other = Dockable(100, 100, 120, 130);
  box->SetGroup(7);
  other->SetGroup(7);
  Drag(CPoint(80, 60), CPoint(90, 70));
  EXPECT_EQ(box->GetRect(), CRect(40, 40, 90, 70));
  EXPECT_EQ(other->GetRect(), CRect(100, 100, 130, 140));
}

TEST_F(CanvasMouse, RestraintKeepsTheSelectionOnThePaper) {
  editor.m_restraint = RESTRAIN_PAPER;
  CReportEntityBox* a = Dockable(5, 100, 25, 120);
  CReportEntityBox* b = Dockable(50, 100, 70, 120);
  a->Select(TRUE);
  b->Select(TRUE);
  Drag(CPoint(10, 110), CPoint(-10, 110));
  EXPECT_EQ(a->m_left, 0) << "held at the paper's edge: the group moved by -5";
  EXPECT_EQ(b->m_left, 45);
  Drag(CPoint(10, 110), CPoint(30, 110));
  EXPECT_EQ(a->m_left, 20);
  EXPECT_EQ(b->m_left, 65);

  int dx = 500, dy = -500;
  editor.RestrainOffset(dx, dy);
  EXPECT_EQ(dx, 400 - 85);
  EXPECT_EQ(dy, -100);
  int l = -30, t = 390, r = -10, bottom = 420;
  editor.RestrainRect(l, t, r, bottom);
  EXPECT_EQ(CRect(l, t, r, bottom), CRect(0, 370, 20, 400));
  editor.m_restraint = RESTRAIN_MARGINS;
  editor.m_marginLeft = editor.m_marginTop = editor.m_marginRight = editor.m_marginBottom = 16;
  int x = 3, y = 399;
  editor.RestrainPoint(x, y);
  EXPECT_EQ(CPoint(x, y), CPoint(16, 384));
  EXPECT_TRUE(editor.IsOutsideRestraint(10, 200));
  EXPECT_FALSE(editor.IsOutsideRestraint(16, 384));
}

TEST_F(CanvasMouse, DrawingFromATemplateAddsOneObjectThatUndoRemoves) {
  auto* shape = new CReportEntityBox;
  shape->SetDockable(TRUE);
  editor.StartDrawingObject(shape);
  Drag(CPoint(20, 20), CPoint(60, 50));
  ASSERT_EQ(page()->GetSize(), 1);
  EXPECT_EQ(page()->GetAt(0)->GetRect(), CRect(20, 20, 60, 50));
  EXPECT_TRUE(page()->GetAt(0)->IsSelected());
  EXPECT_EQ(page()->GetAt(0)->GetType(), "report_box");
  EXPECT_EQ(editor.GetInteractMode(), IM_IDLE);

  // With several drawings asked for, the next press draws again.
  editor.m_multiDraw = 1;
  editor.StartDrawingObject(new CReportEntityLine);
  Drag(CPoint(100, 100), CPoint(140, 120));
  EXPECT_EQ(editor.GetInteractMode(), IM_DRAW);
  Drag(CPoint(100, 150), CPoint(130, 160));
  ASSERT_EQ(page()->GetSize(), 3);
  EXPECT_EQ(page()->GetAt(2)->GetRect(), CRect(100, 150, 130, 160));
  Input::PressKey('Z', Input::Ctrl);
  EXPECT_EQ(page()->GetSize(), 2);

  // Outside the restraint a press draws nothing.
  editor.m_multiDraw = 0;
  editor.m_restraint = RESTRAIN_PAPER;
  Drag(CPoint(405, 20), CPoint(420, 30));
  EXPECT_EQ(page()->GetSize(), 2);
  EXPECT_EQ(editor.GetInteractMode(), IM_IDLE);
}

TEST_F(CanvasMouse, ArrowKeysMoveAndShiftSizesBySteps) {
  struct Case {
    int vk;
    unsigned modifiers;
    double zoom;
    int snap;
    CRect after;
  } cases[] = {
      {VK_RIGHT, Input::None, 1.0, 0, CRect(41, 40, 81, 60)},
      {VK_RIGHT, Input::Ctrl, 1.0, 0, CRect(41, 40, 81, 60)},
      {VK_UP, Input::None, 2.0, 0, CRect(40, 39, 80, 59)},   // 1 / 2 is raised to 1
      {VK_LEFT, Input::None, 0.5, 0, CRect(38, 40, 78, 60)},  // 1 / 0.5 is 2
      {VK_DOWN, Input::None, 1.0, 1, CRect(40, 48, 80, 68)},  // a grid step, on the grid
      {VK_RIGHT, Input::Shift, 1.0, 0, CRect(40, 40, 81, 60)},
      {VK_DOWN, Input::Shift, 1.0, 1, CRect(40, 40, 80, 72)},  // 68 snapped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vk << " " << c.modifiers << " " << c.zoom);
    page()->RemoveAll();
    page()->ClearUndo();
    editor.m_zoom = c.zoom;
    editor.m_snapToGrid = c.snap;
    Dockable(40, 40, 80, 60)->Select(TRUE);
    Input::PressKey(c.vk, c.modifiers);
    EXPECT_EQ(page()->GetAt(0)->GetRect(), c.after);
    EXPECT_EQ(page()->GetUndoCount(), 1);
    Input::PressKey('Z', Input::Ctrl);
    EXPECT_EQ(page()->GetAt(0)->GetRect(), CRect(40, 40, 80, 60));
  }
  editor.m_zoom = 1.0;
  editor.m_snapToGrid = 0;
  editor.m_restraint = RESTRAIN_PAPER;
  page()->RemoveAll();
  Dockable(0, 0, 10, 10)->Select(TRUE);
  Input::PressKey(VK_LEFT);
  EXPECT_EQ(page()->GetAt(0)->GetRect(), CRect(0, 0, 10, 10));
  editor.m_keyInterface = KI_DELETE;
  Input::PressKey(VK_RIGHT);
  EXPECT_EQ(page()->GetAt(0)->GetRect(), CRect(0, 0, 10, 10)) << "arrows are not among the handled keys";
}

TEST_F(CanvasMouse, ThePaperIsSizedByItsMarkerWhenNothingIsSelected) {
  editor.m_paperResizable = 1;
  editor.m_restraint = RESTRAIN_PAPER;
  Dockable(10, 10, 300, 50);
  Drag(CPoint(400, 200), CPoint(250, 260));  // the right marker
  EXPECT_EQ(page()->GetVirtualSize(), CSize(300, 400)) << "no narrower than the objects";
  EXPECT_TRUE(editor.m_paperSelected);
  Drag(CPoint(300, 400), CPoint(350, 380));  // the bottom-right marker
  EXPECT_EQ(page()->GetVirtualSize(), CSize(350, 380));
}

// A property dialog as the layer above would give one: it counts what the
// object asks of it and has a window of its own.
class RecordingDialog : public CDiagramPropertyDlg {
 public:
  explicit RecordingDialog(CDiagramEntity& object) : object(object) { ++alive; }
  ~RecordingDialog() override {
    --alive;
    if (window.m_hWnd) window.DestroyWindow();
  }
  BOOL Create(UINT id, CWnd* parent) override {
    templateId = id;
    // Away from the canvas, so that it takes no click meant for the canvas.
    return window.CreateEx(0, nullptr, "properties", WS_POPUP, CRect(600, 600, 700, 700), parent, 0);
  }
  BOOL HasWindow() const override { return window.m_hWnd != nullptr; }
  void SetValues() override { ++refreshed; }
  void Show(BOOL show) override { window.ShowWindow(show ? SW_SHOW : SW_HIDE); }
  void Focus() override { window.SetFocus(); }
  CDiagramEntity& object;
  CWnd window;
  UINT templateId = 0;
  int refreshed = 0;
  static int alive;
};
int RecordingDialog::alive = 0;

std::vector<CString> g_askedFor;

std::unique_ptr<CDiagramPropertyDlg> MakeRecordingDialog(CDiagramEntity& object) {
  g_askedFor.push_back(object.GetType());
  if (object.GetType() == "report_line") return nullptr;
  return std::make_unique<RecordingDialog>(object);
}

TEST_F(CanvasMouse, ADoubleClickOpensTheDialogTheRegisteredMakerGivesTheObject) {
  g_askedFor.clear();
  const PropertyDialogMaker before = SetPropertyDialogMaker(&MakeRecordingDialog);
  CReportEntityBox* box = Dockable(10, 10, 60, 40);
  auto* label = new CReportEntityLabel;
  label->SetRect(100, 10, 200, 40);
  label->SetDockable(TRUE);
  page()->Add(label);
  auto* line = new CReportEntityLine;
  line->SetRect(10, 100, 100, 100);
  line->SetDockable(TRUE);
  page()->Add(line);

  Input::LeftDoubleClick(Screen(150, 25));
  ASSERT_EQ(g_askedFor, std::vector<CString>({"report_label"}));
  auto* dialog = dynamic_cast<RecordingDialog*>(label->m_propertyDialog);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(&dialog->object, label);
  EXPECT_EQ(dialog->templateId, 6004u);
  EXPECT_TRUE(dialog->window.IsWindowVisible());
  EXPECT_GE(dialog->refreshed, 1);

  // Another object's double click hides the first dialog and opens its own.
  Input::LeftDoubleClick(Screen(30, 25));
  EXPECT_FALSE(dialog->window.IsWindowVisible());
  ASSERT_NE(box->m_propertyDialog, nullptr);
  EXPECT_EQ(static_cast<RecordingDialog*>(box->m_propertyDialog)->templateId, 6003u);
  // Shown again, the first keeps its one dialog.
  Input::LeftDoubleClick(Screen(150, 25));
  EXPECT_EQ(label->m_propertyDialog, dialog);
  EXPECT_EQ(g_askedFor.size(), 2u);

  // An object the maker has no dialog for opens nothing, and asks again.
  Input::LeftDoubleClick(Screen(50, 100));
  EXPECT_EQ(line->m_propertyDialog, nullptr);
  EXPECT_EQ(g_askedFor.back(), "report_line");

  // The dialog goes with its object.
  EXPECT_EQ(RecordingDialog::alive, 2);
  page()->RemoveAll();
  EXPECT_EQ(RecordingDialog::alive, 0);
  SetPropertyDialogMaker(before);
}

}  // namespace

/*
 * Drives one report canvas through direct calls and scripted mouse, key and timer input, then
 * checks the messages its parent recorded, the state of the page and its objects, and the drawing
 * calls a DrawRecorder caught. The tests all run on the Canvas fixture, which gives each a new 150
 * by 150 pixel canvas inside a visible parent. Objects are told apart by their place on the page,
 * counted from 0 in the order they were added, so the order of the Add calls matters to the
 * checks. Two tests also write a PNG to a folder that outlives the run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/Clock.h"
#include "platform/window/Menu.h"

#include "platform/draw/DC.h"
#include "platform/window/PaintDC.h"
#include "platform/window/Window.h"
#include "preview/RdiMessages.h"
#include "preview/ReportEditor.h"
#include "preview/ReportEntityBox.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityLine.h"
#include "preview/ReportEntityPicture.h"
#include "tests/preview/CanvasSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using canvas_test::Canvas;

// The parent is told the zoom in percent, and told the value after clamping: 0.01 is raised to
// 0.05 and arrives as 5, 12 is lowered to 10 and arrives as 1000.
TEST_F(Canvas, ZoomLimitsAreReported) {
  editor.m_zoomMin = 0.05;
  editor.m_zoomMax = 10.0;
  editor.SetZoom(0.01);
  EXPECT_DOUBLE_EQ(editor.GetZoom(), 0.05);
  EXPECT_EQ(owner.zoom, 5);
  editor.SetZoom(12);
  EXPECT_DOUBLE_EQ(editor.GetZoom(), 10.0);
  EXPECT_EQ(owner.zoom, 1000);
}

TEST_F(Canvas, ScrollBarsFollowTheZoomedPaper) {
  editor.SetUnit(UNIT_PIXEL);
  // At zoom 2 the paper takes 200 by 100 pixels. Only the width exceeds the 150-pixel window, so
  // only the horizontal bar appears; its range is the zoomed width and its page the window's
  // width.
  editor.GetPage(1)->SetVirtualSize(CSize(100, 50));
  editor.SetZoom(2);
  EXPECT_TRUE(editor.GetStyle() & WS_HSCROLL);
  EXPECT_FALSE(editor.GetStyle() & WS_VSCROLL);
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  editor.GetScrollInfo(SB_HORZ, &si);
  EXPECT_EQ(si.nMax, 200);
  EXPECT_EQ(si.nPage, 150u);
}

TEST_F(Canvas, PagesUnitsAndPaper) {
  EXPECT_EQ(editor.GetPageCount(), 1);
  // Asking for a page past the end creates the pages up to it, but the shown page stays 1.
  // ShowPage creates nothing: it refuses 0 and anything above the count, while GetPage(0) throws.
  editor.GetPage(3);
  EXPECT_EQ(editor.GetPageCount(), 3);
  EXPECT_EQ(editor.m_shownPage, 1);
  EXPECT_EQ(editor.GetPage(3)->m_marginLeft, 150);
  EXPECT_FALSE(editor.ShowPage(0));
  EXPECT_FALSE(editor.ShowPage(4));
  EXPECT_THROW(editor.GetPage(0), CInvalidArgException);
  // The numbers fit tenths of a millimetre at 96 pixels an inch. 150 * 96 / 254 is 56.7 and
  // becomes 57; the way back, 57 * 254 / 96, is 150.8 and becomes 150. One direction rounds to the
  // nearest, the other drops the fraction.
  EXPECT_EQ(editor.ToPixels(150), 57);
  EXPECT_EQ(editor.ToPixels(2100), 794);
  EXPECT_EQ(editor.FromPixels(57), 150);
  // The paper size is packed into one number, the height in the high word and the width in the low
  // word. Landscape swaps them, so 3000 becomes the page width.
  editor.m_paper = (3000 << 16) | 2100;
  editor.m_orientation = DMORIENT_LANDSCAPE;
  EXPECT_EQ(editor.GetPageWidth(), 3000);
  editor.RemoveAllPages();
  EXPECT_EQ(editor.GetPageCount(), 0);
  EXPECT_EQ(editor.GetObjectText(0), "");
}

// The N in a prefix decides how long the style lasts. With N the call hands back the previous
// context, for the caller to restore after the one text; without N it hands back nothing and the
// change stays for the texts that follow. In both cases the prefix is cut off the text.
TEST_F(Canvas, StylePrefixForOneTextOrForAll) {
  CString text = "[N B S 20]Titre";
  auto saved = editor.ApplyStylePrefix(text);
  ASSERT_TRUE(saved);
  EXPECT_EQ(text, "Titre");
  EXPECT_TRUE(editor.m_context.m_bold);
  EXPECT_EQ(editor.m_context.m_fontSize, 20);
  saved->CopyTo(editor.m_context);
  EXPECT_FALSE(editor.m_context.m_bold);

  text = "[B S 10]Suite";
  EXPECT_FALSE(editor.ApplyStylePrefix(text));
  EXPECT_TRUE(editor.m_context.m_bold);

  // A prefix needs its closing bracket and has to start at the first character. Otherwise the text
  // is left whole, and nothing is handed back.
  for (const char* unchanged : {"[abc", " [N B]x", ""}) {
    text = unchanged;
    EXPECT_FALSE(editor.ApplyStylePrefix(text));
    EXPECT_EQ(text, unchanged);
  }
  text = "[N B C Blue]x";
  editor.ApplyStylePrefix(text);
  // Colours are COLORREF values with red in the lowest byte, so blue reads 0xFF0000, and the
  // triple 255 0 0 below, which is red, reads 0x0000FF.
  EXPECT_EQ(editor.m_context.m_textColor, 0xFF0000u);
  text = "[N PCRGB 255 0 0 PS 3]x";
  editor.ApplyStylePrefix(text);
  EXPECT_EQ(editor.m_context.m_penColor, 0x0000FFu);
  EXPECT_EQ(editor.m_context.m_penSize, 3);
}

// The setters answer whether the object with that number takes the property: a picture has a pen
// size, kept as its border, but no bold font. The background mode reads as a blank both for the
// picture and for number 9, which does not exist.
TEST_F(Canvas, ObjectsByNumber) {
  auto* label = new CReportEntityLabel;
  auto* pic = new CReportEntityPicture;
  editor.GetPage(1)->Add(label);
  editor.GetPage(1)->Add(pic);
  EXPECT_TRUE(editor.SetObjectText(0, "abc"));
  EXPECT_EQ(editor.GetObjectText(0), "abc");
  EXPECT_TRUE(editor.SetObjectPenSize(1, 0));
  EXPECT_EQ(pic->m_border, 0);
  EXPECT_TRUE(editor.SetObjectPenSize(0, 0));
  EXPECT_EQ(editor.GetObjectBkMode(1), ' ');
  EXPECT_EQ(editor.GetObjectBkMode(9), ' ');
  EXPECT_FALSE(editor.SetObjectFontBold(1, 1));
  EXPECT_TRUE(editor.SetObjectPictureAdjust(1, ADJUST_PICTURE_NIL));
  label->m_fontSize = 10;
  label->m_zoom = 1.0;
  // The expected heights fit 1.25 pixels a point times the zoom, with the fraction dropped: 10
  // points give 12.5, so 12, and at zoom 2 they give 25. A negative lfHeight asks for the
  // character height instead of the cell height.
  EXPECT_EQ(label->MakeLogFont(10).lfHeight, -12) << "points on a metric canvas";
  label->m_zoom = 2.0;
  EXPECT_EQ(label->MakeLogFont(10).lfHeight, -25);
  // Removes number 1 and whatever follows it, so the picture's pointer is not used again below.
  // The label keeps number 0, and the right edge measured from 1 on is 0 because nothing is left
  // there.
  editor.DeleteObjectsFrom(1);
  EXPECT_EQ(editor.GetObject(1), nullptr);
  EXPECT_EQ(editor.GetObject(0), label);
  EXPECT_EQ(editor.GetMaxRight(1, -1), 0);
}

TEST_F(Canvas, PasteAtCanBeUndone) {
  CDiagramEntityContainer* page = editor.GetPage(1);
  // The depth is set before the edit so that the paste has a place in the undo history. Copy takes
  // the selected objects, which is why the box is selected first.
  page->SetUndoDepth(5);
  auto* box = new CReportEntityBox;
  box->SetRect(10, 10, 20, 20);
  page->Add(box);
  box->Select(TRUE);
  editor.Copy();
  editor.PasteAt(CPoint(100, 100));
  EXPECT_EQ(page->GetSize(), 2);
  editor.Undo();
  EXPECT_EQ(page->GetSize(), 1);
}

TEST_F(Canvas, LeftAlignKeepsWidths) {
  CDiagramEntityContainer* page = editor.GetPage(1);
  int lefts[] = {40, 10, 25};
  for (int l : lefts) {
    auto* b = new CReportEntityBox;
    // The widths come out as 18, 12 and 15. Being all different, they would betray a width taken
    // from a neighbour or a right edge left behind.
    b->SetRect(l, 0, l + 10 + l / 5, 5);
    page->Add(b);
    b->Select(TRUE);
  }
  editor.LeftAlignSelected();
  for (int i = 0; i < 3; ++i) {
    // The common edge is that of the first box, 40, and not the leftmost one, which is 10.
    EXPECT_EQ(page->GetAt(i)->m_left, 40);
    EXPECT_EQ(page->GetAt(i)->GetRect().Width(), 10 + lefts[i] / 5);
  }
}

// Renders a page of boxes, lines, pictures and labels in style prefixes, for
// a person to look at; the exact checks are on the recorded calls.
TEST_F(Canvas, RendersAPageToPng) {
  editor.m_designMode = 0;
  editor.m_gridVisible = 0;
  CDiagramEntityContainer* page = editor.GetPage(1);
  page->SetVirtualSize(CSize(editor.ToPixels(2100), editor.ToPixels(2970)));
  // The folder has to last until the page is drawn, because the picture is given only the file's
  // name.
  TempDir dir;
  {
    CImageDC logo(60, 30, RGB(0, 90, 170));
    logo.FillSolidRect(20, 0, 20, 30, RGB(255, 255, 255));
    ASSERT_TRUE(logo.SavePng(dir.file("logo.png").c_str()));
  }
  auto* frame = new CReportEntityBox;
  frame->SetRect(40, 40, 754, 1083);
  frame->m_borderThickness = 2;
  page->Add(frame);
  auto* band = new CReportEntityBox;
  band->SetRect(57, 150, 737, 190);
  band->m_fill = 1;
  band->m_fillColor = RGB(230, 230, 230);
  page->Add(band);
  auto* rule = new CReportEntityLine;
  rule->SetRect(57, 200, 737, 200);
  rule->m_thickness = 1;
  rule->m_color = RGB(192, 0, 0);
  page->Add(rule);
  auto* pic = new CReportEntityPicture;
  pic->SetFileName(dir.file("logo.png").c_str());
  pic->SetRect(600, 60, 720, 120);
  page->Add(pic);
  auto* ellipse = new CReportEntityEllipse;
  ellipse->SetRect(60, 60, 140, 120);
  page->Add(ellipse);

  const char* texts[] = {"[N B S 16 CE]Résultats officiels", "[N 'Times New Roman' I S 11]Slalom géant — Manche 1",
                         "[N B C Blue]Clt  Doss  Nom", "[N TO BC Yellow PCRGB 255 0 0 PS 1 BORDER]Dsq",
                         "[N 'Courier New' S 10 R]1'02.35"};
  int y = 155;
  for (const char* t : texts) {
    // The literals are UTF-8 while the canvas works with code page 1252 text, so the accents and
    // the long dash are converted before the prefix is read.
    CString text = cp1252::FromUtf8(t);
    auto saved = editor.ApplyStylePrefix(text);
    // A reference to the live context, not a copy: the label must have taken its values before the
    // context is restored at the end of the loop.
    const CLytContext& c = editor.m_context;
    auto* label = new CReportEntityLabel;
    label->SetRect(60, y, 730, y + 30);
    label->SetText(text);
    label->SetFontName(c.m_fontName);
    label->m_fontSize = c.m_fontSize;
    label->m_bold = c.m_bold;
    label->m_italic = c.m_italic;
    label->m_textColor = c.m_textColor;
    // These numbers equal the DrawText flags DT_CENTER (1), DT_RIGHT (2) and, added on the next
    // line, DT_VCENTER (4). The recorded format is checked against the first two below.
    label->m_align = c.m_hAlign == 'C' ? 1 : (c.m_hAlign == 'R' ? 2 : 0);
    label->m_align |= 4;
    label->m_borders = c.m_border;
    label->m_penSize = c.m_border ? c.m_penSize : 0;
    label->m_penColor = c.m_penColor;
    // Hands over what the assignments above leave out, among it the opaque background. The yellow
    // fill expected for the Dsq label depends on this call.
    label->SetFromContext(&c);
    page->Add(label);
    // Every text here carries an N, so each label starts from the default style again. Without the
    // restore, the bold of the first title would run on into the next one.
    if (saved) saved->CopyTo(editor.m_context);
    y += 45;
  }

  DrawRecorder rec;
  const CSize paper = page->GetVirtualSize();
  // One pixel more than the paper each way, so that a line drawn on its right or bottom edge still
  // falls inside the bitmap.
  CImageDC dc(paper.cx + 1, paper.cy + 1);
  dc.SetRecorder(&rec);
  editor.Draw(&dc, CRect(0, 0, paper.cx + 1, paper.cy + 1));
  const std::string png = std::string(std::getenv("NIVALO_TEST_TMP") ? std::getenv("NIVALO_TEST_TMP") : "/tmp") +
                          "/report-canvas-page.png";
  std::filesystem::create_directories(std::filesystem::path(png).parent_path());
  ASSERT_TRUE(dc.SavePng(png.c_str()));

  // One DrawText call for each label, in the order they were added, so an index here is the index
  // in texts.
  auto drawn = rec.Find("DrawText");
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(drawn[0]->font.lfWeight, FW_BOLD);
  EXPECT_EQ(drawn[0]->font.lfHeight, -20) << "16 points are 21 pixels at 96 ppi, rounded towards zero";
  EXPECT_TRUE(drawn[0]->format & DT_CENTER);
  EXPECT_EQ(CString(drawn[1]->font.lfFaceName), "Times New Roman");
  EXPECT_EQ(drawn[2]->textColor, 0xFF0000u);
  EXPECT_TRUE(drawn[4]->format & DT_RIGHT);
  EXPECT_EQ(rec.Count("DrawImage"), 1);
  EXPECT_EQ(rec.Count("Ellipse"), 1);
  auto fills = rec.Find("FillSolidRect");
  bool yellow = false;
  for (const DrawCall* f : fills) yellow |= f->args[4] == static_cast<int>(RGB(242, 242, 0));
  EXPECT_TRUE(yellow) << "the opaque yellow background of the Dsq label";
  EXPECT_FALSE(editor.m_context.m_bold) << "every prefix held N";
}

}  // namespace

namespace {

// A scripted user that keeps the entries of the last popup menu it saw and
// can close one without a choice.
class MenuUser : public TestUser {
 public:
  // The entries are kept before the choice is made, so they can be checked for a dismissed menu
  // too. A dismissal answers 0, meaning no command, and counts for one menu only.
  unsigned ChooseMenuCommand(const MenuRequest& request) override {
    items = request.items;
    if (dismissNext) {
      dismissNext = false;
      return 0;
    }
    return TestUser::ChooseMenuCommand(request);
  }
  // Answers in the order of ids, not of the menu. An id the menu lacks adds nothing, so the
  // shorter result fails a comparison with the expected list.
  std::vector<bool> Enabled(std::initializer_list<UINT> ids) const {
    std::vector<bool> out;
    for (UINT id : ids)
      for (const MenuItemChoice& item : items)
        if (item.command == id) out.push_back(item.enabled);
    return out;
  }
  std::vector<MenuItemChoice> items;
  bool dismissNext = false;
};

TEST_F(Canvas, EditorPopupMenuFollowsSelectionAndClipboard) {
  MenuUser user;
  editor.SetUnit(UNIT_PIXEL);
  editor.m_designMode = 1;
  CDiagramEntityContainer* page = editor.CDiagramEditor::GetPage();
  page->SetUndoDepth(5);
  CReportEntityBox* box = AddBox(10, 10, 30, 30);
  const std::initializer_list<UINT> ids = {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_LAYOUT_PASTE_AT, ID_LAYOUT_GROUP, ID_LAYOUT_UNGROUP};
  // Set before the click because the menu is opened and answered inside RightClick.
  user.dismissNext = true;
  Input::RightClick(Screen(100, 100));
  EXPECT_EQ(user.Enabled(ids), std::vector<bool>(6, false));
  ASSERT_EQ(user.items.size(), 6u) << "separators are not choices";
  EXPECT_EQ(user.items[3].text, "Paste to position");

  box->Select(TRUE);
  editor.Copy();
  // The chosen command comes back to the canvas: the copy lands at the click.
  user.ExpectMenu(ID_LAYOUT_PASTE_AT);
  Input::RightClick(Screen(100, 90));
  // With one object selected and copied, cutting, copying and both ways of pasting are open.
  // Grouping is not offered for a single object, nor ungrouping for one without a group.
  EXPECT_EQ(user.Enabled(ids), std::vector<bool>({true, true, true, true, false, false}));
  ASSERT_EQ(page->GetSize(), 2);
  // The copy keeps its size of 20 by 20 and takes the click point as its top-left corner. It also
  // takes over the selection from the original.
  EXPECT_EQ(page->GetAt(1)->GetRect(), CRect(100, 90, 120, 110));
  EXPECT_TRUE(page->GetAt(1)->IsSelected());
  EXPECT_FALSE(box->IsSelected());
  editor.Undo();
  EXPECT_EQ(page->GetSize(), 1);
}

TEST_F(Canvas, ObjectPopupMenuOnTheBodyOfTheSelectedObject) {
  MenuUser user;
  editor.SetUnit(UNIT_PIXEL);
  editor.m_designMode = 1;
  CDiagramEntityContainer* page = editor.CDiagramEditor::GetPage();
  CReportEntityBox* under = AddBox(5, 5, 15, 15);
  CReportEntityBox* box = AddBox(40, 40, 80, 60);
  // Another object starts out selected, to show that the right click moves the selection. The
  // modified flag is cleared next, so that only the duplication can set it again.
  under->Select(TRUE);
  page->SetModified(FALSE);
  // The right button selects the object under it, then offers its own menu.
  user.ExpectMenu(OBJCMD_DUPLICATE);
  Input::RightClick(Screen(60, 50));
  ASSERT_EQ(user.items.size(), 8u);
  EXPECT_EQ(user.items[7].text, "Properties");
  EXPECT_EQ(user.items[7].command, static_cast<unsigned>(OBJCMD_PROPERTIES));
  EXPECT_FALSE(under->IsSelected());
  ASSERT_EQ(page->GetSize(), 3);
  EXPECT_EQ(page->GetAt(2)->GetRect().Size(), box->GetRect().Size());
  EXPECT_TRUE(page->IsModified());
}

TEST_F(Canvas, CursorsOfMarkersAndPaper) {
  // A box can be sized at all eight markers, a line only at its two ends, which count as top-left
  // and bottom-right. An empty name stands for no cursor of the object's own.
  struct Case {
    int hit;
    const char* box;
    const char* line;
  } cases[] = {
      {HIT_BODY, "IDC_SIZEALL", "IDC_SIZEALL"},     {HIT_TOP_LEFT, "IDC_SIZENWSE", "IDC_SIZEALL"},
      {HIT_TOP, "IDC_SIZENS", ""},                  {HIT_TOP_RIGHT, "IDC_SIZENESW", ""},
      {HIT_BOTTOM_LEFT, "IDC_SIZENESW", ""},        {HIT_BOTTOM, "IDC_SIZENS", ""},
      {HIT_BOTTOM_RIGHT, "IDC_SIZENWSE", "IDC_SIZEALL"}, {HIT_LEFT, "IDC_SIZEWE", ""},
      {HIT_RIGHT, "IDC_SIZEWE", ""},                {HIT_NONE, "", ""},
  };
  CReportEntityBox box;
  CReportEntityLine line;
  for (const Case& c : cases) {
    EXPECT_EQ(GetCursorName(box.GetCursor(c.hit)), c.box) << c.hit;
    EXPECT_EQ(GetCursorName(line.GetCursor(c.hit)), c.line) << c.hit;
  }
  // Indexed by the hit code. Codes 4 to 7 and 9 are places where the paper can be sized; the
  // others keep the arrow.
  const char* paper[] = {"IDC_ARROW", "IDC_ARROW", "IDC_ARROW", "IDC_ARROW", "IDC_SIZENESW",
                         "IDC_SIZENESW", "IDC_SIZENS", "IDC_SIZENWSE", "IDC_ARROW", "IDC_SIZEWE"};
  for (int code = 0; code <= 9; ++code) EXPECT_EQ(GetCursorName(editor.GetPaperCursor(code)), paper[code]) << code;

  // Over the markers of a selected object the mouse shows its cursor.
  editor.SetUnit(UNIT_PIXEL);
  editor.m_designMode = 1;
  AddBox(40, 40, 80, 60)->Select(TRUE);
  Input::MouseMove(Screen(80, 60));
  EXPECT_EQ(CursorName(), "IDC_SIZENWSE");
  Input::MouseMove(Screen(80, 40));
  EXPECT_EQ(CursorName(), "IDC_SIZENESW");
  // While an object is being drawn the cross replaces the other cursors, whatever is selected.
  editor.StartDrawingObject(new CReportEntityBox);
  Input::MouseMove(Screen(100, 100));
  EXPECT_EQ(CursorName(), "IDC_CROSS");
}

TEST_F(Canvas, PreviewModeReportsHoverClicksAndKeys) {
  editor.SetUnit(UNIT_PIXEL);
  editor.m_zoomStep = 0.25;
  CReportEntityBox* link = AddBox(10, 10, 40, 30);
  link->SetClickable(TRUE);
  CReportEntityBox* first = AddBox(10, 50, 40, 70);
  first->SetEditable(TRUE);
  AddBox(60, 60, 100, 100);  // neither clickable nor editable
  CReportEntityBox* last = AddBox(10, 90, 40, 110);
  last->SetEditable(TRUE);

  Input::MouseMove(Screen(20, 20));
  EXPECT_EQ(CursorName(), "IDC_HAND");
  // The third box reacts to nothing, so moving onto it reports that the link was left and no new
  // object entered.
  Input::MouseMove(Screen(80, 80));
  ASSERT_EQ(owner.Of(RDI_MOUSE_OVER_OBJECT).size(), 1u);
  EXPECT_EQ(owner.Of(RDI_MOUSE_OVER_OBJECT)[0].lParam, reinterpret_cast<LPARAM>(link));
  ASSERT_EQ(owner.Of(RDI_MOUSE_LEAVE_OBJECT).size(), 1u);
  EXPECT_EQ(owner.Of(RDI_MOUSE_LEAVE_OBJECT)[0].lParam, reinterpret_cast<LPARAM>(link));

  Input::LeftClick(Screen(20, 20));
  Input::LeftClick(Screen(20, 60));
  Input::LeftClick(Screen(80, 80));
  ASSERT_EQ(owner.Of(RDI_CLICK_OBJECT).size(), 1u);
  EXPECT_EQ(owner.Of(RDI_CLICK_OBJECT)[0].lParam, reinterpret_cast<LPARAM>(link));
  ASSERT_EQ(owner.Of(RDI_INPUT_OBJECT).size(), 1u);
  EXPECT_EQ(owner.Of(RDI_INPUT_OBJECT)[0].lParam, reinterpret_cast<LPARAM>(first));
  EXPECT_FALSE(link->IsSelected()) << "preview clicks select nothing";

  owner.sent.clear();
  editor.SetFocus();
  // Tab reports the first editable object and Shift+Tab the last, passing over the link and the
  // plain box. The earlier click on the first one does not make Tab start after it.
  Input::PressKey(VK_TAB);
  Input::PressKey(VK_TAB, Input::Shift);
  Input::PressKey(VK_NEXT);
  Input::PressKey(VK_PRIOR);
  const auto inputs = owner.Of(RDI_INPUT_OBJECT);
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0].lParam, reinterpret_cast<LPARAM>(first));
  EXPECT_EQ(inputs[1].lParam, reinterpret_cast<LPARAM>(last));
  const auto pages = owner.Of(RDI_NAVIGATION);
  ASSERT_EQ(pages.size(), 2u);
  // The navigation message carries the key's own code: 34 is VK_NEXT and 33 is VK_PRIOR.
  EXPECT_EQ(pages[0].wParam, 34u);
  EXPECT_EQ(pages[1].wParam, 33u);
  Input::TypeText("+");
  EXPECT_DOUBLE_EQ(editor.GetZoom(), 1.25);
  Input::TypeText("-");
  EXPECT_DOUBLE_EQ(editor.GetZoom(), 1.0);
}

TEST_F(Canvas, AHoveredObjectRemovedIsForgottenWithoutAReport) {
  editor.SetUnit(UNIT_PIXEL);
  AddBox(10, 10, 40, 30)->SetClickable(TRUE);
  Input::MouseMove(Screen(20, 20));
  ASSERT_EQ(owner.Of(RDI_MOUSE_OVER_OBJECT).size(), 1u);
  // The page deletes the box while the canvas still has it as the hovered object. A leave message
  // would now give the parent a dead pointer, so the canvas has to drop the object silently.
  editor.CDiagramEditor::GetPage()->RemoveAll();
  Input::MouseMove(Screen(80, 80));
  EXPECT_TRUE(owner.Of(RDI_MOUSE_LEAVE_OBJECT).empty());
  EXPECT_EQ(editor.m_hoverObject, nullptr);
}

TEST_F(Canvas, MouseMovesAreReportedWithTheInteractionMode) {
  editor.SetUnit(UNIT_PIXEL);
  Input::MouseMove(Screen(30, 40));
  ASSERT_EQ(owner.Of(RDI_MOUSE).size(), 1u);
  EXPECT_EQ(owner.Of(RDI_MOUSE)[0].point, CPoint(30, 40));
  EXPECT_EQ(owner.Of(RDI_MOUSE)[0].lParam, IM_IDLE);
  EXPECT_TRUE(owner.Of(RDI_SELECTED_OBJECT_MOVING).empty());
  CReportEntityBox* box = AddBox(0, 0, 10, 10);
  box->Select(TRUE);
  // From here on a template is being drawn and a box is selected. Each move then sends two
  // messages, the mouse position with the mode and the selected object with the same point; the
  // idle move above, with nothing selected, sent only the first.
  editor.StartDrawingObject(new CReportEntityBox);
  Input::MouseMove(Screen(31, 41));
  EXPECT_EQ(owner.Of(RDI_MOUSE).back().lParam, IM_DRAW);
  ASSERT_EQ(owner.Of(RDI_SELECTED_OBJECT_MOVING).size(), 1u);
  EXPECT_EQ(owner.Of(RDI_SELECTED_OBJECT_MOVING)[0].lParam, reinterpret_cast<LPARAM>(box));
  EXPECT_EQ(owner.Of(RDI_SELECTED_OBJECT_MOVING)[0].point, CPoint(31, 41));
}

TEST_F(Canvas, WheelScrollsATwelfthOfTheRangeAndZoomsWithCtrl) {
  editor.SetUnit(UNIT_PIXEL);
  editor.GetPage(1)->SetVirtualSize(CSize(50, 600));
  editor.SetZoom(2);
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  editor.GetScrollInfo(SB_VERT, &si);
  // 600 units at zoom 2 give a range of 1200, so one wheel notch of 120 scrolls 100: up from 500
  // to 400, then two notches down to 600.
  ASSERT_EQ(si.nMax, 1200);
  editor.SetVScroll(500);
  editor.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(editor.GetScrollPos(SB_VERT), 400);
  // The wheel delta is a signed value in the high word. The cast keeps the low 16 bits of -240,
  // which the receiver reads back as negative.
  editor.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<unsigned>(-240)), 0);
  EXPECT_EQ(editor.GetScrollPos(SB_VERT), 600);
  editor.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<unsigned>(-120)), 0);
  EXPECT_DOUBLE_EQ(editor.GetZoom(), 1.99);
  EXPECT_EQ(owner.zoom, 199);
}

TEST_F(Canvas, MiddleButtonPansOnTheTimer) {
  // With virtual time the pan timer fires only when the test advances the clock and pumps the
  // messages, so the scroll positions are exact.
  Clock::VirtualTimeScope time(2026, 1, 10);
  editor.SetUnit(UNIT_PIXEL);
  editor.GetPage(1)->SetVirtualSize(CSize(600, 600));
  editor.SetZoom(1);
  editor.SetFocus();
  editor.SendMessage(WM_MBUTTONDOWN, 0, MAKELPARAM(20, 20));
  ASSERT_TRUE(editor.m_panning);
  // Each tick scrolls by a sixteenth of the distance from the press to the cursor: 160 gives 10
  // and 32 gives 2.
  const POINT to = Screen(20 + 160, 20 + 32);
  SetCursorPos(to.x, to.y);
  Clock::Advance(10);
  PumpWaitingMessages();
  EXPECT_EQ(editor.GetScrollPos(SB_HORZ), 10);
  EXPECT_EQ(editor.GetScrollPos(SB_VERT), 2);
  Clock::Advance(10);
  PumpWaitingMessages();
  EXPECT_EQ(editor.GetScrollPos(SB_HORZ), 20) << "the timer runs again after each tick";
  // The pan mark is drawn while panning.
  DrawRecorder rec;
  CImageDC dc(200, 200);
  dc.SetRecorder(&rec);
  editor.Draw(&dc, CRect(0, 0, 601, 601));
  EXPECT_EQ(rec.Count("Ellipse"), 1);
  owner.SetFocus();
  EXPECT_FALSE(editor.m_panning) << "losing the focus stops panning";
  // One more tick after the focus is gone: the position stays at 20, so the timer no longer
  // scrolls.
  Clock::Advance(10);
  PumpWaitingMessages();
  EXPECT_EQ(editor.GetScrollPos(SB_HORZ), 20);
}

TEST_F(Canvas, DesignKeysRunTheEditingCommands) {
  editor.SetUnit(UNIT_PIXEL);
  editor.m_designMode = 1;
  CDiagramEntityContainer* page = editor.CDiagramEditor::GetPage();
  page->SetUndoDepth(5);
  AddBox(0, 0, 10, 10);
  AddBox(20, 0, 30, 10);
  editor.SetFocus();
  Input::PressKey('A', Input::Ctrl);
  EXPECT_EQ(page->GetSelectCount(), 2);
  // The handled keys are a set of bits. With only the arrows in it Delete does nothing; -1 sets
  // every bit.
  editor.m_keyInterface = KI_ARROWS;
  Input::PressKey(VK_DELETE);
  EXPECT_EQ(page->GetSize(), 2) << "Delete is not among the handled keys";
  editor.m_keyInterface = -1;
  Input::PressKey(VK_DELETE);
  EXPECT_EQ(page->GetSize(), 0);
  // Both boxes come back with one undo, as the deletion of a selection is a single step.
  Input::PressKey('Z', Input::Ctrl);
  EXPECT_EQ(page->GetSize(), 2);
  editor.StartDrawingObject(new CReportEntityBox);
  Input::PressKey(VK_ESCAPE);
  EXPECT_EQ(editor.GetInteractMode(), IM_IDLE);
  Input::PressKey(0x6B);  // numeric-pad plus
  // The zoom step is left at its default here, so one press adds 0.01.
  EXPECT_DOUBLE_EQ(editor.GetZoom(), 1.01);
}

}  // namespace

namespace {

// The editor as the layout designer sees it, painted by the window itself
// through its off-screen bitmap: grid, margins, a selected object with its
// markers and the paper's markers.
TEST_F(Canvas, PaintsTheDesignViewToPng) {
  editor.SetUnit(UNIT_PIXEL);
  editor.m_designMode = 1;
  editor.m_paperResizable = 1;
  editor.m_paperSelected = 1;
  // Larger than the 300 by 200 paper, so that the markers on its right and bottom edges are inside
  // the painted window.
  editor.MoveWindow(0, 0, 320, 240);
  editor.GetPage(1)->SetVirtualSize(CSize(300, 200));
  editor.m_marginLeft = editor.m_marginTop = editor.m_marginRight = editor.m_marginBottom = 16;
  CReportEntityBox* box = AddBox(40, 40, 160, 100);
  box->m_fill = 1;
  box->m_fillColor = RGB(200, 220, 255);
  box->Select(TRUE);
  // The label stays unselected and therefore adds no markers to the count below.
  auto* label = new CReportEntityLabel;
  label->SetRect(40, 120, 260, 150);
  label->SetText("Dossard");
  label->SetFontName("Arial");
  editor.CDiagramEditor::GetPage()->Add(label);

  const std::string png = std::string(std::getenv("NIVALO_TEST_TMP") ? std::getenv("NIVALO_TEST_TMP") : "/tmp") +
                          "/report-canvas-design.png";
  std::filesystem::create_directories(std::filesystem::path(png).parent_path());
  DrawRecorder rec;
  ASSERT_TRUE(SaveWindowPng(editor, png.c_str(), &rec));
  EXPECT_GE(rec.Count("BitBlt"), 1) << "painted through one off-screen bitmap";
  // 8 markers of the box and 8 of the paper.
  int markers = 0;
  // A recorded Rectangle holds left, top, right and bottom. The 8 by 8 size singles out the
  // markers, since the box itself is 120 by 60.
  for (const DrawCall* r : rec.Find("Rectangle"))
    if (r->args[2] - r->args[0] == 8 && r->args[3] - r->args[1] == 8) ++markers;
  EXPECT_EQ(markers, 16);
}

}  // namespace

namespace {

TEST_F(Canvas, SectionsAndPrintingChooseWhatIsDrawn) {
  editor.SetUnit(UNIT_PIXEL);
  CReportEntityBox* header = AddBox(0, 0, 10, 10);
  header->SetSection("Header");
  CReportEntityBox* header2 = AddBox(20, 0, 30, 10);
  header2->SetSection("Header2");
  CReportEntityBox* body = AddBox(40, 0, 50, 10);
  body->SetSection("Body");
  body->SetPrintable(FALSE);
  // Draws the page into a new context and answers the left edges of the rectangles. The boxes
  // start at 0, 20 and 40, so each number names one box.
  const auto drawnLefts = [&](bool printing) {
    DrawRecorder rec;
    CImageDC dc(100, 100);
    dc.SetPrinting(printing);
    dc.SetRecorder(&rec);
    editor.DrawObjects(&dc, 1.0);
    std::vector<int> lefts;
    for (const DrawCall* r : rec.Find("Rectangle")) lefts.push_back(r->args[0]);
    return lefts;
  };
  EXPECT_EQ(drawnLefts(false), std::vector<int>({0, 20, 40}));
  EXPECT_EQ(drawnLefts(true), std::vector<int>({0, 20})) << "the printer skips what is not printable";
  // The filter does not ask for the whole name: "Header" lets "Header2" through as well.
  // SetVisibleBySection below matches even inside a name, as "ead" hides both headers and leaves
  // "Body" alone.
  editor.m_sectionFilter = "Header";
  EXPECT_EQ(drawnLefts(false), std::vector<int>({0, 20}));
  editor.m_sectionFilter.Empty();
  editor.SetVisibleBySection(FALSE, "ead");
  EXPECT_FALSE(header->IsVisible());
  EXPECT_FALSE(header2->IsVisible());
  EXPECT_TRUE(body->IsVisible());
}

}  // namespace

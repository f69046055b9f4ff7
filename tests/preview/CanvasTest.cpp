#include <gtest/gtest.h>

#include <filesystem>

#include "platform/draw/DC.h"
#include "platform/window/PaintDC.h"
#include "platform/window/Window.h"
#include "preview/RdiMessages.h"
#include "preview/ReportEditor.h"
#include "preview/ReportEntityBox.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityLine.h"
#include "preview/ReportEntityPicture.h"
#include "tests/support/TestSupport.h"

namespace {

// A parent window that keeps the last RDI_ZOOM it was sent.
class Owner : public CWnd {
 public:
  LRESULT OnZoom(WPARAM w, LPARAM) {
    zoom = static_cast<int>(w);
    ++zooms;
    return 0;
  }
  int zoom = -1, zooms = 0;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Owner, CWnd)
  ON_REGISTERED_MESSAGE(RDI_ZOOM, &Owner::OnZoom)
END_MESSAGE_MAP()

class Canvas : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, CRect(0, 0, 900, 700), nullptr, 0));
    ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 150), &owner, 1));
  }
  void TearDown() override { ResetWindowLayer(); }
  Owner owner;
  CReportEditor editor;
};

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
  editor.GetPage(3);
  EXPECT_EQ(editor.GetPageCount(), 3);
  EXPECT_EQ(editor.m_shownPage, 1);
  EXPECT_EQ(editor.GetPage(3)->m_marginLeft, 150);
  EXPECT_FALSE(editor.ShowPage(0));
  EXPECT_FALSE(editor.ShowPage(4));
  EXPECT_THROW(editor.GetPage(0), CInvalidArgException);
  EXPECT_EQ(editor.ToPixels(150), 57);
  EXPECT_EQ(editor.ToPixels(2100), 794);
  EXPECT_EQ(editor.FromPixels(57), 150);
  editor.m_paper = (3000 << 16) | 2100;
  editor.m_orientation = DMORIENT_LANDSCAPE;
  EXPECT_EQ(editor.GetPageWidth(), 3000);
  editor.RemoveAllPages();
  EXPECT_EQ(editor.GetPageCount(), 0);
  EXPECT_EQ(editor.GetObjectText(0), "");
}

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

  for (const char* unchanged : {"[abc", " [N B]x", ""}) {
    text = unchanged;
    EXPECT_FALSE(editor.ApplyStylePrefix(text));
    EXPECT_EQ(text, unchanged);
  }
  text = "[N B C Blue]x";
  editor.ApplyStylePrefix(text);
  EXPECT_EQ(editor.m_context.m_textColor, 0xFF0000u);
  text = "[N PCRGB 255 0 0 PS 3]x";
  editor.ApplyStylePrefix(text);
  EXPECT_EQ(editor.m_context.m_penColor, 0x0000FFu);
  EXPECT_EQ(editor.m_context.m_penSize, 3);
}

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
  EXPECT_EQ(label->MakeLogFont(10).lfHeight, -12) << "points on a metric canvas";
  label->m_zoom = 2.0;
  EXPECT_EQ(label->MakeLogFont(10).lfHeight, -25);
  editor.DeleteObjectsFrom(1);
  EXPECT_EQ(editor.GetObject(1), nullptr);
  EXPECT_EQ(editor.GetObject(0), label);
  EXPECT_EQ(editor.GetMaxRight(1, -1), 0);
}

TEST_F(Canvas, PasteAtCanBeUndone) {
  CDiagramEntityContainer* page = editor.GetPage(1);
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
    b->SetRect(l, 0, l + 10 + l / 5, 5);
    page->Add(b);
    b->Select(TRUE);
  }
  editor.LeftAlignSelected();
  for (int i = 0; i < 3; ++i) {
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
    CString text = cp1252::FromUtf8(t);
    auto saved = editor.ApplyStylePrefix(text);
    const CLytContext& c = editor.m_context;
    auto* label = new CReportEntityLabel;
    label->SetRect(60, y, 730, y + 30);
    label->SetText(text);
    label->SetFontName(c.m_fontName);
    label->m_fontSize = c.m_fontSize;
    label->m_bold = c.m_bold;
    label->m_italic = c.m_italic;
    label->m_textColor = c.m_textColor;
    label->m_align = c.m_hAlign == 'C' ? 1 : (c.m_hAlign == 'R' ? 2 : 0);
    label->m_align |= 4;
    label->m_borders = c.m_border;
    label->m_penSize = c.m_border ? c.m_penSize : 0;
    label->m_penColor = c.m_penColor;
    label->SetFromContext(&c);
    page->Add(label);
    if (saved) saved->CopyTo(editor.m_context);
    y += 45;
  }

  DrawRecorder rec;
  const CSize paper = page->GetVirtualSize();
  CImageDC dc(paper.cx + 1, paper.cy + 1);
  dc.SetRecorder(&rec);
  editor.Draw(&dc, CRect(0, 0, paper.cx + 1, paper.cy + 1));
  const std::string png = std::string(std::getenv("NIVALO_TEST_TMP") ? std::getenv("NIVALO_TEST_TMP") : "/tmp") +
                          "/report-canvas-page.png";
  std::filesystem::create_directories(std::filesystem::path(png).parent_path());
  ASSERT_TRUE(dc.SavePng(png.c_str()));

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

// The grid preview: a table grid printed through the print document, its
// pages made by the chosen fit and read back from the PDF.
#include <gtest/gtest.h>

#include <memory>

#include "platform/cp1252.h"
#include "platform/window/Menu.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "preview/ReportEntityGrid.h"
#include "print/ReportPreviewGridDialog.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/tablegrid/GridCtrlTable.h"
#include "ui/tablegrid/GridPrintMenu.h"

namespace {

class GridPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    owner.CreateEx(0, "#32770", "Liste", WS_POPUP | WS_VISIBLE, 0, 0, 700, 420, nullptr, nullptr);
    table.AddColumn(new CSqlField(new CSqlLong, "Dossard", nullptr, "Dos.", 4));
    table.AddColumn(new CSqlField(new CSqlVarChar(30), "Nom", nullptr, "Nom", 20));
    for (int i = 1; i <= 120; ++i) {
      CSqlRecord& r = table.GetRecord();
      r.SetLong("Dossard", i);
      CString name;
      name.Format("Coureur%03d", i);
      r.SetString("Nom", name);
      table.AddRow();
    }
    grid.Create(CRect(10, 10, 690, 410), &owner, 100);
    grid.SetFixedColumnCount(1);
    grid.SetFixedRowCount(1);
    grid.SetTable(&table);
    // 20 pixels a row; the columns as wide as an A4 portrait page's print
    // rectangle at 96 ppi (794 pixels less 5 on each side), so that the
    // horizontal fit prints at scale 1.
    for (int r = 0; r < grid.GetRowCount(); ++r) grid.SetRowHeight(r, 20);
    grid.SetColumnWidth(0, 84);
    grid.SetColumnWidth(1, 200);
    grid.SetColumnWidth(2, 500);
  }
  void TearDown() override {
    OpenPreviews().RemoveAll();
    ResetWindowLayer();
  }
  CReportPreviewGridDialog* Open(int choice) {
    if (!DocOpenGridPreview(&owner, &grid, "Liste des coureurs", choice)) return nullptr;
    return dynamic_cast<CReportPreviewGridDialog*>(OpenPreviews().GetAt(OpenPreviews().GetSize() - 1));
  }
  CWnd owner;
  CSqlTable table{"Resultat"};
  CGridCtrlTable grid;
};

TEST_F(GridPreview, AHorizontalFitOf120RowsMakesAsManyPagesAsTheRowsNeed) {
  CReportPreviewGridDialog* doc = Open(1);  // horizontal fit, portrait
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->GetOrientation(), DMORIENT_PORTRAIT);
  EXPECT_TRUE(doc->IsWindowVisible());
  ASSERT_EQ(doc->GetEditor().ToPixels(doc->GetPageWidth()) - 10, 784);
  // The page is 1123 pixels high: the body starts under the title row at
  // 24 and each row keeps five of its heights free below it, so 49 rows
  // fit a page: 49 + 49 + 22.
  const std::string pdf = KeptOutput("grid-preview-120-rows.pdf");
  ASSERT_TRUE(doc->ExportPdf(pdf.c_str()));
  EXPECT_EQ(PdfPageCount(pdf), 3);
  EXPECT_EQ(PdfPageSize(pdf), "595.276 x 841.89");
  const std::string page1 = PdfText(pdf, "-f 1 -l 1"), page3 = PdfText(pdf, "-f 3 -l 3");
  EXPECT_NE(page1.find("Coureur001"), std::string::npos);
  EXPECT_NE(page1.find("Coureur049"), std::string::npos);
  EXPECT_EQ(page1.find("Coureur050"), std::string::npos);
  EXPECT_NE(PdfText(pdf, "-f 2 -l 2").find("Coureur050"), std::string::npos);
  EXPECT_NE(page3.find("Coureur120"), std::string::npos);
  EXPECT_NE(page3.find("Nom"), std::string::npos) << "the title row on every page";
  // Every row once over the whole document.
  const std::string all = PdfText(pdf);
  for (int i = 1; i <= 120; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "Coureur%03d", i);
    const size_t at = all.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_EQ(all.find(name, at + 1), std::string::npos) << name;
  }
  doc->SavePagePng(1, KeptOutput("grid-preview-page-1.png").c_str());
}

TEST_F(GridPreview, OnePageFitsStretchTheWholeGridOrWhatIsInView) {
  CReportPreviewGridDialog* total = Open(2);  // whole grid, landscape
  ASSERT_TRUE(total);
  const std::string pdf = KeptOutput("grid-preview-total.pdf");
  ASSERT_TRUE(total->ExportPdf(pdf.c_str()));
  EXPECT_EQ(PdfPageCount(pdf), 1);
  EXPECT_EQ(PdfPageSize(pdf), "841.89 x 595.276");
  auto* obj = dynamic_cast<CReportEntityGrid*>(total->GetEditor().GetPage(1)->GetAt(0));
  ASSERT_TRUE(obj);
  EXPECT_EQ(obj->m_blockWidth, 784);
  EXPECT_EQ(obj->m_blockHeight, 121 * 20);
  EXPECT_EQ(obj->m_targetWidth, obj->GetRect().Width()) << "width and height scale apart";
  EXPECT_EQ(obj->m_targetHeight, obj->GetRect().Height());

  // Scrolled down: only the rows in view, and one page.
  grid.EnsureVisible(100, 1);
  const CCellRange view = grid.GetVisibleNonFixedCellRange();
  ASSERT_GT(view.m_nMinRow, 2);
  CReportPreviewGridDialog* visible = Open(5);
  ASSERT_TRUE(visible);
  EXPECT_EQ(visible->GetPageCount(), 1);
  obj = dynamic_cast<CReportEntityGrid*>(visible->GetEditor().GetPage(1)->GetAt(0));
  ASSERT_TRUE(obj);
  EXPECT_EQ(obj->m_firstRow, view.m_nMinRow);
  EXPECT_EQ(obj->m_lastRow, view.m_nMaxRow);
  const std::string shown = KeptOutput("grid-preview-visible.pdf");
  ASSERT_TRUE(visible->ExportPdf(shown.c_str()));
  const std::string text = PdfText(shown);
  auto name = [](int row) {
    char n[24];
    std::snprintf(n, sizeof n, "Coureur%03d", row);
    return std::string(n);
  };
  EXPECT_NE(text.find(name(view.m_nMinRow)), std::string::npos);
  EXPECT_NE(text.find(name(view.m_nMaxRow)), std::string::npos);
  EXPECT_EQ(text.find(name(view.m_nMinRow - 1)), std::string::npos);
  EXPECT_EQ(text.find(name(1)), std::string::npos);
}

TEST_F(GridPreview, ARowTallerThanThePageStillGetsAPage) {
  grid.SetRowHeight(2, 3000);
  CReportPreviewGridDialog* doc = Open(1);
  ASSERT_TRUE(doc);
  auto* first = dynamic_cast<CReportEntityGrid*>(doc->GetEditor().GetPage(1)->GetAt(0));
  auto* second = dynamic_cast<CReportEntityGrid*>(doc->GetEditor().GetPage(2)->GetAt(0));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->m_lastRow, 1);
  EXPECT_EQ(second->m_firstRow, 2);
  EXPECT_EQ(second->m_lastRow, 2);
}

TEST_F(GridPreview, TheMenuOffersEveryFitAndABadCallOpensNothing) {
  CMenu menu;
  menu.CreatePopupMenu();
  ShowGridPageFitMenu(&menu);
  ASSERT_EQ(menu.GetMenuItemCount(), 1);
  CString text;
  menu.GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ(text, "Prévisualisation"_w);
  CMenu* fits = menu.GetSubMenu(0);
  ASSERT_TRUE(fits);
  ASSERT_EQ(fits->GetMenuItemCount(), 4);
  const UINT ids[] = {1000, 1006, 1004, 1002};
  for (int i = 0; i < 4; ++i) {
    CMenu* sub = fits->GetSubMenu(i);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->GetMenuItemID(0), ids[i]);
    EXPECT_EQ(sub->GetMenuItemID(1), ids[i] + 1);
    sub->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "Paysage");
  }
  EXPECT_FALSE(DocOpenGridPreview(&owner, nullptr, "Liste", 1));
  EXPECT_FALSE(DocOpenGridPreview(&owner, &grid, "Liste", 8));
  EXPECT_EQ(OpenPreviews().GetSize(), 0);
}

// A table grid's context menu prints that grid: its printing entries come
// from the preview registered with the toolkit, and without one the menu
// offers no printing and a printing command opens nothing.
TEST_F(GridPreview, TheTableGridsContextMenuOpensThePreviewOfItsGrid) {
  InstallGridPreview();
  TestUser user;
  user.ExpectMenu(1001);  // horizontal fit, portrait
  EXPECT_EQ(TrackTableGridMenu(&owner, &grid, "Liste des coureurs"), 1001u);
  ASSERT_EQ(OpenPreviews().GetSize(), 1);
  auto* doc = dynamic_cast<CReportPreviewGridDialog*>(OpenPreviews().GetAt(0));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->m_grid, &grid);
  EXPECT_EQ(doc->GetOrientation(), DMORIENT_PORTRAIT);
  EXPECT_EQ(GetWindowTextString(doc->m_hWnd), "Liste des coureurs");
  const std::string pdf = KeptOutput("grid-preview-context-menu.pdf");
  ASSERT_TRUE(doc->ExportPdf(pdf.c_str()));
  EXPECT_EQ(PdfPageCount(pdf), 3);

  // The columns entry opens the grid's columns dialog, and prints nothing.
  user.ExpectMenu(1).ExpectDialog("Colonnes", [](HWND w) { DialogDriver(w).Click(IDCANCEL); });
  EXPECT_EQ(TrackTableGridMenu(&owner, &grid, "Liste des coureurs"), 1u);
  EXPECT_EQ(OpenPreviews().GetSize(), 1);

  const GridPreviewHooks installed = SetGridPreviewHooks({});
  CMenu menu;
  menu.CreatePopupMenu();
  AppendGridPrintMenu(&menu);
  EXPECT_EQ(menu.GetMenuItemCount(), 0);
  EXPECT_FALSE(RunGridPrintCommand(1001, &owner, &grid, "Liste"));
  SetGridPreviewHooks(installed);
  AppendGridPrintMenu(&menu);
  EXPECT_EQ(menu.GetMenuItemCount(), 1);
  EXPECT_FALSE(RunGridPrintCommand(999, &owner, &grid, "Liste")) << "not a printing command";
  EXPECT_FALSE(RunGridPrintCommand(1008, &owner, &grid, "Liste"));
  EXPECT_FALSE(RunGridPrintCommand(1001, &owner, nullptr, "Liste")) << "the preview could not open";
  EXPECT_EQ(OpenPreviews().GetSize(), 1);
}

}  // namespace

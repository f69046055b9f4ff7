// The edition menu and its small dialogs once on a real X server
// (scripts/test.sh starts Xvfb and names it in NIVALO_TEST_DISPLAY): each is
// shown on the desktop exactly as it is painted headless, and its picture
// as the server has it is left under the build folder.
#include <functional>
#include <vector>

#include "documents/ReportCourse.h"
#include "editions/menu/EditionFichier.h"
#include "editions/menu/EtiqPage.h"
#include "editions/menu/ParamEdition.h"
#include "tests/editions/menu/MenuFixture.h"
#include "tests/sources/DisplayFixture.h"

namespace {

using MenuOnDisplay = display_test::OnDisplay<MenuTest>;

TEST_F(MenuOnDisplay, TheMenuIsShownOnTheDesktopAsPainted) {
  auto menu = Open("_DEPART");
  menu->ShowWindow(SW_SHOW);
  EXPECT_EQ(Shown(menu->m_hWnd, "x_edition_menu.png"), 0);
  menu->DestroyWindow();
}

// The row shown first in the tree, counted among its visible rows.
int FirstShownRow(CTreeCtrl& tree) {
  const HTREEITEM first = tree.GetFirstVisibleItem();
  int row = 0;
  for (HTREEITEM i = tree.GetRootItem(); i && i != first; i = tree.GetNextVisibleItem(i)) ++row;
  return row;
}

// Every group of the tree open, the rows pass its height: a vertical bar
// shows beside them, and the wheel turned over the tree on the server
// scrolls it three rows a notch, as the bar's arrow does a row.
TEST_F(MenuOnDisplay, TheTreeScrollsByItsBarAndByTheWheel) {
  auto menu = Open();
  CTreeCtrl& tree = menu->GetTree();
  std::vector<HTREEITEM> groups;
  for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextSiblingItem(i)) groups.push_back(i);
  for (HTREEITEM g : groups) tree.Expand(g, TVE_EXPAND);
  int rows = 0;
  for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextVisibleItem(i)) ++rows;
  ASSERT_GT(rows, static_cast<int>(tree.SendMessage(TVM_GETVISIBLECOUNT))) << "the fixture's menu passes the tree's height";
  EXPECT_TRUE(tree.GetStyle() & WS_VSCROLL);
  menu->ShowWindow(SW_SHOW);
  EXPECT_EQ(Shown(menu->m_hWnd, "x_edition_menu_ouvert.png"), 0);
  // Layer coordinates to the server's, through the window's place there.
  CRect window, client;
  menu->GetWindowRect(&window);
  int x = 0, y = 0;
  ::Window child;
  XTranslateCoordinates(m_reader, display::DesktopWindowOf(menu->m_hWnd), DefaultRootWindow(m_reader), 0, 0, &x, &y,
                        &child);
  auto onServer = [&](POINT p) {
    XTestFakeMotionEvent(m_reader, -1, p.x - window.left + x, p.y - window.top + y, CurrentTime);
    XSync(m_reader, False);
  };
  auto button = [&](unsigned b) {
    XTestFakeButtonEvent(m_reader, b, True, CurrentTime);
    XTestFakeButtonEvent(m_reader, b, False, CurrentTime);
    XSync(m_reader, False);
    for (int i = 0; i < 3; ++i) display::ProcessEvents(5);
    display::WaitForServer();
  };
  tree.GetClientRect(&client);
  tree.ClientToScreen(&client);
  onServer(client.CenterPoint());
  button(5);  // the wheel towards the person
  EXPECT_EQ(FirstShownRow(tree), 3);
  button(5);
  EXPECT_EQ(FirstShownRow(tree), 6);
  button(4);
  EXPECT_EQ(FirstShownRow(tree), 3);
  // The bar's lower arrow, beside the rows' right edge.
  onServer(CPoint(client.right + 8, client.bottom - 8));
  button(1);
  EXPECT_EQ(FirstShownRow(tree), 4);
  EXPECT_EQ(Shown(menu->m_hWnd, "x_edition_menu_defile.png"), 0);
  menu->DestroyWindow();
}

TEST_F(MenuOnDisplay, EachDialogIsShownOnTheDesktopAsPainted) {
  CReportCourse document("ALP_RESULTAT", "Résultats"_w, nullptr, nullptr, false, nullptr, false);
  document.m_columns.Add(new CEditionCourse("Dossard", 3, "Dos"));
  document.m_columns.Add(new CEditionCourse("Identite", 20, "Nom - Prénom"_w));
  struct Case {
    const char* picture;
    const char* caption;
    std::function<INT_PTR()> run;
  } cases[] = {
      {"x_etiq_page.png", "Configuration des Etiquettes", [] { return CEtiqPage(nullptr, 10, 3).DoModal(); }},
      {"x_edition_fichier.png", "Edition Fichier", [] { return CEditionFichier(nullptr).DoModal(); }},
      {"x_param_edition.png", "Configuration Edition",
       [&document] { return CParamEdition(&document, nullptr, 2, "ALP").DoModal(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    int differing = -2;
    TestUser user;
    user.ExpectDialog(c.caption, [&](HWND w) {
      differing = Shown(w, c.picture);
      DialogDriver(w).Press(VK_ESCAPE);
    });
    EXPECT_EQ(c.run(), IDCANCEL);
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace

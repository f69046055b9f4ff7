// The waiting box that the application hands down to the competition
// database object: the stations load shows it over the host's window.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/window/PaintDC.h"
#include "platform/window/Wnd.h"
#include "sql/SqlTable.h"
#include "tests/app/AppFixture.h"
#include "ui/dialogs/LabelMessage.h"

namespace {

// The host's window: it hears when it is disabled and given back, and while
// it is still disabled looks at the box that stands over it.
class HostWindow : public CWnd {
 public:
  HostWindow() { CreateEx(0, "#32770", "Hôte", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr, nullptr); }
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_ENABLE) {
      enables.push_back(static_cast<int>(wParam));
      if (wParam) LookAtTheBox();
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
  }
  void LookAtTheBox() {
    for (HWND w = ::GetTopWindow(::GetDesktopWindow()); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
      if (w == m_hWnd || ::GetParent(w) != m_hWnd || !::IsWindowVisible(w)) continue;
      caption = GetWindowTextString(w);
      label = GetWindowTextString(::GetDlgItem(w, IDC_LABELMESSAGE_TEXT));
      ::GetWindowRect(w, &box);
      const std::string folder = NIVALO_PICTURES;
      std::filesystem::create_directories(folder);
      pictured = SaveWindowPng(w, (folder + "/stations_waiting_box.png").c_str());
    }
  }
  std::vector<int> enables;
  CString caption, label;
  CRect box;
  bool pictured = false;
};

class WaitingBox : public AppTest {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    AppTest::SetUp();
  }
  void TearDown() override {
    theApp.SetHostWnd(nullptr);
    AppTest::TearDown();
    ResetWindowLayer();
  }
};

TEST_F(WaitingBox, TheStationsLoadShowsItOverTheHostWindowOnce) {
  HostSqlite db(dir.file("stations.db"), true);
  db.Run("Insert Into Station (Nom, Nation) Values ('Val Thorens', 'FRA')");
  db.Run("Insert Into Station (Nom, Nation) Values ('Cervinia', 'ITA')");
  ASSERT_EQ(connectSQLite(db.handle()), 1);
  HostWindow host;
  theApp.SetHostWnd(&host);

  CSqlTable* stations = theApp.GetBase()->LoadStations();
  ASSERT_NE(stations, nullptr);
  EXPECT_EQ(stations->GetNbRows(), 1);
  EXPECT_EQ(host.enables, (std::vector<int>{0, 1})) << "disabled while the box shows, then given back";
  EXPECT_TRUE(host.IsWindowEnabled());
  EXPECT_EQ(host.caption, "Information");
  EXPECT_EQ(host.label, "Chargement des Stations ...");
  EXPECT_EQ(host.box.Width(), 500);
  CRect h;
  host.GetWindowRect(&h);
  EXPECT_LE(std::abs(host.box.CenterPoint().x - h.CenterPoint().x), 1) << "centred over the host";
  EXPECT_TRUE(host.pictured);

  // Read once: no box, no query the second time.
  host.enables.clear();
  EXPECT_EQ(theApp.GetBase()->LoadStations(), stations);
  EXPECT_TRUE(host.enables.empty());
}

}  // namespace

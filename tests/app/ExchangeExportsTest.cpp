#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exchange/xml/XmlDocument.h"
#include "frame/SharedHelpers.h"
#include "host/ExportCalls.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/cp1252.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "tests/exchange/Standins.h"
#include "tests/app/AppFixture.h"
#include "ui/dialogs/GridCtrlMessage.h"

namespace {

using ExchangeExports = AppTest;

// What the progress window an export left open showed; the window is then
// closed as the person closes it.
struct ShownProgress {
  bool open = false;
  bool finished = false;
  CString title;
  std::vector<CString> lines;
  bool Shows(const CString& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

ShownProgress CloseProgressWindow() {
  ShownProgress shown;
  CGridCtrlMessage* progress = nullptr;
  for (HWND top : GetTopLevelWindows())
    if (auto* window = dynamic_cast<CGridCtrlMessage*>(CWnd::FromHandlePermanent(top))) progress = window;
  if (!progress || !progress->IsWindowVisible()) return shown;
  shown.open = true;
  shown.finished = progress->IsFinished();
  progress->GetWindowText(shown.title);
  for (int r = 0; r < progress->m_grid.GetRowCount(); ++r) shown.lines.push_back(progress->m_grid.GetItemText(r, 0));
  DialogDriver(progress->m_hWnd).Press(VK_ESCAPE);
  return shown;
}

TEST_F(ExchangeExports, ExportXmlWritesTheEventsFileOnTheHostWindow) {
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  HWND window = HostWindow();
  ASSERT_NE(window, nullptr);
  const std::string path = dir.file("course.xml");
  TestUser user;
  // One file per race, neither with a codex.
  user.Expect(IDOK, "Codex Vide");
  user.Expect(IDOK, "Codex Vide");
  EXPECT_EQ(exportXML(window, sample::kSampleEvent, path.c_str()), 1);
  EXPECT_TRUE(Files::Exists(dir.file("course_2.xml").c_str()));
  XmlDocument doc(path.c_str());
  ASSERT_NE(doc.GetRootElement(), nullptr) << doc.GetError();
  EXPECT_NE(doc.GetRootElement()->FindElementZ("AL_race"), nullptr);
  // The job's lines were shown in the progress window, which waits for the
  // person; the host's window is its own again.
  ShownProgress shown = CloseProgressWindow();
  ASSERT_TRUE(shown.open);
  EXPECT_TRUE(shown.finished);
  EXPECT_EQ(shown.title, CString("Exportation Course XML ..."));
  EXPECT_EQ(shown.lines.back(), CString("Exportation XML OK ..."));
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_FALSE(CloseProgressWindow().open);

  // A failed upload shows its reason there too.
  SetProfileName(CString(dir.file("nivalo_dll.ini")));
  EXPECT_EQ(ftpVSN(window, path.c_str()), 0);
  shown = CloseProgressWindow();
  ASSERT_TRUE(shown.open);
  EXPECT_TRUE(shown.finished);
  EXPECT_EQ(shown.title, CString("Transfert FTP VSN ..."));
  EXPECT_TRUE(shown.Shows("PROBLEME FTP, TRANSFERT INITIALISATION ...")) << shown.lines.size();
  EXPECT_TRUE(shown.Shows("réglages [FTP] HOST et USER nécessaires"_w));
  EXPECT_TRUE(IsWindowEnabled(window));
  SetProfileName("");

  // The preconditions answer -1 and write nothing.
  EXPECT_EQ(exportXML(nullptr, sample::kSampleEvent, dir.file("a.xml").c_str()), -1);
  EXPECT_EQ(exportXML(window, -1, dir.file("b.xml").c_str()), -1);
  // No file name: refused, no file made up in the current folder.
  EXPECT_EQ(exportXML(window, sample::kSampleEvent, nullptr), -1);
  EXPECT_EQ(exportXML(window, sample::kSampleEvent, ""), -1);
  EXPECT_FALSE(Files::Exists("_2"));
  EXPECT_EQ(ftpVSN(nullptr, path.c_str()), -1);
  EXPECT_EQ(sendClubKLE(nullptr, sample::kSampleEvent, "K01"), -1);
  EXPECT_EQ(sendClubKLE(window, -1, "K01"), -1);
  // The club names the file: a folder in it is refused before anything is
  // written, and the person is told why.
  user.Expect(IDOK, "l'école « ../K01 » doit être un nom de fichier"_w);
  EXPECT_EQ(sendClubKLE(window, sample::kSampleEvent, "../K01"), 0);
  EXPECT_EQ(listDownload(nullptr), -1);
  EXPECT_FALSE(Files::Exists(dir.file("a.xml").c_str()) || Files::Exists(dir.file("b.xml").c_str()));
  // The list download dialog opens on the host window; without a catalogue it says so.
  user.Expect(IDOK, "Internet Impossible");
  user.ExpectDialog("Importation des Listes", [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
  EXPECT_EQ(listDownload(window), IDCANCEL);
  DestroyWindow(window);
  ResetLibraryState();
  EXPECT_EQ(exportXML(window, sample::kSampleEvent, path.c_str()), -1);
}

// The host hands the library the text of its command line ("école" typed
// in a UTF-8 terminal) in the library's own characters, as every text.
std::string g_handedText;
int RecordText(void*, int, const char* text) {
  g_handedText = text ? text : "";
  return 1;
}

TEST_F(ExchangeExports, TheHostHandsItsArgumentInTheLibrarysCharacters) {
  HostSqlite host(dir.file("host.db"), true);
  const host::ExportCall call{"sendClubKLE", true, "école", RecordText};
  EXPECT_EQ(host::CallExportOnSample(call, host.handle(), dir.path(), "école"), 1);
  EXPECT_EQ(g_handedText, "\xE9" "cole");
}

TEST_F(ExchangeExports, SendClubKleSendsTheEventFromTheProgramsTmpFolder) {
  NIVALO_REQUIRE_STANDINS();
  HostSqlite host(dir.file("host.db"), true);
  host.Run("Insert Into Expediteur (Nation, Comite, Responsable) Values ('KLE', '74', 'export-app')");
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  SetAppFolder(CString(dir.path()));
  SetProfileName(CString(dir.file("nivalo_dll.ini")));
  WriteProfileString("WEB", "HOST_ECHANGE", Env("NIVALO_WEB_HOST").c_str());
  HWND window = HostWindow();
  const std::string name = "KleK01_" + std::to_string(sample::kSampleEvent);
  EXPECT_EQ(sendClubKLE(window, sample::kSampleEvent, "K01"), 1);
  std::string sent, kept;
  EXPECT_TRUE(Files::ReadAll((Env("NIVALO_WEB_FOLDER") + "/uploads/export-app/xmlfile").c_str(), sent));
  EXPECT_TRUE(Files::ReadAll((dir.path() + "/TMP/" + name + ".xml").c_str(), kept));
  EXPECT_EQ(sent, kept);
  EXPECT_TRUE(Files::FileExists((dir.path() + "/TMP/" + name + ".sav").c_str()));
  const ShownProgress shown = CloseProgressWindow();
  ASSERT_TRUE(shown.open);
  EXPECT_TRUE(shown.finished);
  EXPECT_EQ(shown.title.Find("Exportation Course XML n°"_w), 0) << shown.title.GetString();
  EXPECT_FALSE(shown.lines.empty());
  EXPECT_TRUE(IsWindowEnabled(window));
  DestroyWindow(window);
  SetProfileName("");
  SetAppFolder("");
}

}  // namespace

// The checks every dialog and job export makes before anything else, over
// the host's table of the eleven: a window that is none, no connect yet and
// a negative event code each answer -1, open nothing, write nothing and
// leave the application's host window as it was; a dialog that cannot be
// made answers -1 too.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/ExportCalls.h"
#include "platform/cp1252.h"
#include "platform/window/Dialog.h"
#include "platform/window/ModelessSlot.h"
#include "platform/window/Window.h"
#include "platform/window/Wnd.h"
#include "tests/app/AppFixture.h"

namespace {

using ExportChecks = AppTest;

// The person at the desk as the checks see them: every box and dialog shown
// is kept, each dialog cancelled and each box given its default button.
class Witness : public UserInterface {
 public:
  Witness() : m_previous(SetCurrentUser(this)) {}
  ~Witness() override { SetCurrentUser(m_previous); }
  int MessageBox(const MessageBoxRequest& request) override {
    boxes.push_back(request.caption + " / " + request.text);
    return MessageBoxDefault(request.type);
  }
  bool ActOnModal(const ModalRequest& request) override {
    dialogs.push_back(request.templateId);
    return false;
  }
  std::vector<CString> boxes;
  std::vector<unsigned> dialogs;

 private:
  UserInterface* m_previous;
};

// The files of a folder and their sizes, for "nothing written".
std::set<std::string> Files(const std::string& folder) {
  std::set<std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    files.insert(e.path().string() + (e.is_regular_file() ? " " + std::to_string(e.file_size()) : ""));
  return files;
}

std::string Text(const host::ExportCall& call, const TempDir& dir) {
  const std::string name = call.name;
  if (name == "showParamVSN") return "ALP";
  if (name == "sendClubKLE") return "K01";
  return call.text ? dir.file(name + ".xml") : "";
}

TEST_F(ExportChecks, AWindowThatIsNoneNoConnectAndANegativeCodeAnswerMinusOneAndTouchNothing) {
  HWND window = HostWindow();
  HWND previous = CreateWindowEx(0, "#32770", "Avant", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window && previous);
  HostSqlite host(dir.file("host.db"), true);
  const std::vector<HWND> windows = GetTopLevelWindows();
  ASSERT_EQ(host::ExportCalls().size(), 11u);
  for (const host::ExportCall& call : host::ExportCalls()) {
    const std::string text = Text(call, dir);
    struct Case {
      const char* what;
      void* window;
      int code;
      bool connected;
    };
    std::vector<Case> cases = {
        {"no connect yet", window, sample::kSampleEvent, false},
        {"a null window", nullptr, sample::kSampleEvent, true},
        {"a handle that is not a window", reinterpret_cast<void*>(0x1234), sample::kSampleEvent, true},
        {"a window destroyed", nullptr, sample::kSampleEvent, true},
    };
    if (call.checksCode) cases.push_back({"a negative code", window, -1, true});
    for (Case& c : cases) {
      SCOPED_TRACE(std::string(call.name) + ": " + c.what);
      ResetLibraryState();
      if (c.connected) { ASSERT_EQ(connectSQLite(host.handle()), 1); }
      if (std::string(c.what) == "a window destroyed") {
        HWND gone = CreateWindowEx(0, "#32770", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        DestroyWindow(gone);
        c.window = gone;
      }
      theApp.SetHostWnd(CWnd::FromHandle(previous));
      const int changes = sqlite3_total_changes(host.handle());
      const std::set<std::string> files = Files(dir.path());
      Witness witness;
      EXPECT_EQ(call.call(c.window, c.code, text.c_str()), -1);
      EXPECT_TRUE(witness.dialogs.empty() && witness.boxes.empty())
          << witness.dialogs.size() << " dialogs, " << witness.boxes.size() << " boxes";
      EXPECT_EQ(GetTopLevelWindows(), windows);
      EXPECT_EQ(theApp.GetEditionMenuSlot()->Get(), nullptr);
      EXPECT_EQ(sqlite3_total_changes(host.handle()), changes);
      EXPECT_EQ(Files(dir.path()), files);
      ASSERT_NE(theApp.GetHostWnd(), nullptr);
      EXPECT_EQ(theApp.GetHostWnd()->m_hWnd, previous);
    }
  }
  DestroyWindow(previous);
  DestroyWindow(window);
}

// The dialog of each export on the sample event is found by opening it
// once; made impossible to create (its template names a control class that
// does not exist), the export answers -1 and no dialog waits for the user.
TEST_F(ExportChecks, ADialogThatCannotBeCreatedAnswersMinusOne) {
  HWND window = HostWindow();
  ASSERT_NE(window, nullptr);
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  for (const char* name :
       {"showParamVSN", "showConcur", "showConcurRelais", "listDownload", "dupliFusion", "homologation", "startlist"}) {
    SCOPED_TRACE(name);
    const host::ExportCall* call = host::FindExportCall(name);
    ASSERT_NE(call, nullptr);
    const std::string text = Text(*call, dir);
    unsigned templateId = 0;
    {
      Witness witness;
      call->call(window, sample::kSampleEvent, text.c_str());
      ASSERT_FALSE(witness.dialogs.empty());
      templateId = witness.dialogs.front();
    }
    const DialogTemplate* shipped = FindDialogTemplate(templateId);
    ASSERT_NE(shipped, nullptr);
    const DialogTemplate kept = *shipped;
    DialogTemplate broken = kept;
    broken.controls.push_back({-1, "NoSuchControlClass", "", 0, 0, 0, 10, 10});
    RegisterDialogTemplate(broken);
    Witness witness;
    EXPECT_EQ(call->call(window, sample::kSampleEvent, text.c_str()), -1);
    RegisterDialogTemplate(kept);
    for (unsigned shown : witness.dialogs) EXPECT_NE(shown, templateId);
  }
  DestroyWindow(window);
}

}  // namespace

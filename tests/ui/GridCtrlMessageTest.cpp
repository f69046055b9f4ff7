/*
 * Drives a progress window through the life of a job, and then a waiting box. The progress window
 * disables its owner and pumps messages as it takes lines; it goes once the job has released the
 * owner, marked itself finished and the person has closed the window. It deletes itself, so the
 * tests keep its HWND, or a weak_ptr from Watch, to ask about it afterwards and no longer touch
 * the pointer. Owner counts the message that announces the end, so a test can see that it came
 * once and not too early.
 */
#include <filesystem>

#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/dialogs/GridCtrlMessage.h"
#include "ui/dialogs/LabelMessage.h"

namespace {

using Progress = UiTest;

// The window a job runs from: it hears when the progress window goes.
class Owner : public CWnd {
 public:
  Owner() { CreateEx(0, "#32770", "Programme", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr); }
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == CGridCtrlMessage::DestroyMessage()) {
      ++destroyed;
      *result = 0;
      return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
  }
  int destroyed = 0;
};

CString ButtonText(CGridCtrlMessage* w) { return GetWindowTextString(::GetDlgItem(w->m_hWnd, IDCANCEL)); }

// Keys go to the window with the focus, so the grid inside the progress window takes it first. The
// window must still be alive when this is called.
void PressEsc(CGridCtrlMessage* w) {
  ::SetFocus(w->m_grid.m_hWnd);
  Input::PressKey(VK_ESCAPE);
}

TEST_F(Progress, LinesAreNumberedInOrderAndTheLastOneCanBeRewritten) {
  Owner owner;
  auto* w = new CGridCtrlMessage(&owner, "Import", false);
  ASSERT_TRUE(w->m_hWnd);
  EXPECT_FALSE(owner.IsWindowEnabled()) << "the owner is disabled while the job runs";
  EXPECT_EQ(w->GetLastLine(), "");
  // With no line to rewrite the call does nothing; it does not add one.
  w->ModifyLine("rien");
  EXPECT_EQ(w->m_grid.GetRowCount(), 0);
  EXPECT_EQ(w->AddLine("Lecture"), 0);
  EXPECT_EQ(w->AddLine("Station 1", RGB(255, 0, 0)), 1);
  EXPECT_EQ(w->AddLine("Station 2", CLR_DEFAULT, RGB(0, 0, 255)), 2);
  w->ModifyLine("Station 2 : 12 lignes");
  EXPECT_EQ(w->GetLastLine(), "Station 2 : 12 lignes");
  EXPECT_EQ(w->m_grid.GetCell(1, 0)->GetBackClr(), RGB(255, 0, 0));
  EXPECT_EQ(w->m_grid.GetCell(1, 0)->GetBackClr2(), RGB(255, 0, 0));
  EXPECT_EQ(w->m_grid.GetCell(2, 0)->GetTextClr(), RGB(0, 0, 255));
  EXPECT_EQ(w->m_grid.GetCell(0, 0)->GetBackClr(), CLR_DEFAULT);
  CRect client;
  w->m_grid.GetClientRect(&client);
  EXPECT_EQ(w->m_grid.GetColumnWidth(0), client.Width()) << "the one column fills the grid";
  // Running with the button disabled: Esc does nothing.
  EXPECT_EQ(ButtonText(w), "Annuler @Esc@");
  // The third constructor argument decides this: with false the button starts disabled; with true,
  // as in the test that closes early, an Esc during the job is heard.
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(w->m_hWnd, IDCANCEL)));
  PressEsc(w);
  EXPECT_TRUE(w->IsWindowVisible());
  // The end of the job: the owner comes back, the window stays with its log.
  w->ReleaseOwner();
  w->SetFinished(true);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(ButtonText(w), "Fermer @Esc@");
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(w->m_hWnd, IDCANCEL)));
  const std::string folder = NIVALO_PICTURES;
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(SaveWindowPng(w->m_hWnd, (folder + "/progress_window.png").c_str()));
  HWND hwnd = w->m_hWnd;
  PressEsc(w);
  PumpWaitingMessages();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(owner.destroyed, 1);
}

// The person closes the window in the middle of the job: it hides and lives
// on until the job lets it go; the job's next lines are safe.
TEST_F(Progress, ClosingTheWindowInTheMiddleOfAJobCrashesNothing) {
  Owner owner;
  auto* w = new CGridCtrlMessage(&owner, "Export", true);
  HWND hwnd = w->m_hWnd;
  w->AddLine("Ligne 1");
  PressEsc(w);
  EXPECT_TRUE(w->IsFinished()) << "the first Esc only turns the button";
  EXPECT_EQ(ButtonText(w), "Fermer @Esc@");
  EXPECT_TRUE(w->IsWindowVisible());
  PressEsc(w);
  EXPECT_FALSE(::IsWindowVisible(hwnd)) << "closed: hidden at once";
  for (int i = 2; i <= 50; ++i) {
    CString line;
    line.Format("Ligne %d", i);
    w->AddLine(line);
  }
  EXPECT_EQ(w->GetLastLine(), "Ligne 50");
  EXPECT_EQ(owner.destroyed, 0);
  w->ReleaseOwner();
  w->SetFinished(true);
  PumpWaitingMessages();
  EXPECT_FALSE(IsWindow(hwnd)) << "gone once the job released it";
  EXPECT_EQ(owner.destroyed, 1);
  EXPECT_TRUE(owner.IsWindowEnabled());
}

// Once released, the window is the person's: an Esc or a close that the
// pump of a line meets destroys it there, and that line is dropped.
TEST_F(Progress, ClosedDuringALinesPumpOnceReleasedTheLineIsDropped) {
  const struct {
    const char* how;
    bool toGrid;
    UINT message;
    WPARAM wParam;
  } closes[] = {{"Esc", true, WM_KEYDOWN, VK_ESCAPE}, {"close", false, WM_CLOSE, 0}};
  for (const auto& c : closes) {
    SCOPED_TRACE(c.how);
    Owner owner;
    auto* w = new CGridCtrlMessage(&owner, "Informations ...", true);
    // Expires with the window object, which lets the test ask whether it is gone without touching
    // w.
    const std::weak_ptr<void> life = w->Watch();
    HWND hwnd = w->m_hWnd;
    w->ReleaseOwner();
    w->SetFinished(true);
    EXPECT_EQ(w->AddLine("Ligne 1"), 0);
    ::PostMessage(c.toGrid ? w->m_grid.m_hWnd : hwnd, c.message, c.wParam, 1);
    // The message is already waiting, so the pump inside AddLine meets it and the window is
    // destroyed in the middle of the call. The -1 tells the caller that w must not be used again.
    EXPECT_EQ(w->AddLine("Ligne 2"), -1);
    EXPECT_TRUE(life.expired());
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(owner.destroyed, 1);
  }
  // The same for a line rewritten.
  Owner owner;
  auto* w = new CGridCtrlMessage(&owner, "Informations ...", true);
  const std::weak_ptr<void> life = w->Watch();
  w->ReleaseOwner();
  w->SetFinished(true);
  w->AddLine("Ligne 1");
  w->PostMessage(WM_CLOSE);
  w->ModifyLine("Ligne 1 : fin");
  EXPECT_TRUE(life.expired());
}

TEST_F(Progress, AnOwnerDisabledBeforeStaysDisabled) {
  Owner owner;
  owner.EnableWindow(FALSE);
  auto* w = new CGridCtrlMessage(&owner, "Import", false);
  w->ReleaseOwner();
  // Release gives back the state found at the start, which was disabled; it does not simply
  // enable.
  EXPECT_FALSE(owner.IsWindowEnabled());
  w->SetFinished(true);
  PressEsc(w);
  PumpWaitingMessages();
}

// Another window that is still enabled hears no input while the job pumps.
TEST_F(Progress, ThePumpLetsNoOtherWindowStartWorkInTheMiddleOfAJob) {
  struct Other : CWnd {
    Other() { CreateEx(0, "#32770", "Autre", WS_POPUP | WS_VISIBLE, 900, 0, 200, 100, nullptr, nullptr); }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
      if (message == WM_LBUTTONDOWN || message == WM_KEYDOWN) ++inputs;
      return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
    int inputs = 0;
  } other;
  Owner owner;
  auto* w = new CGridCtrlMessage(&owner, "Import", true);
  // Both inputs wait in the queue when the line pumps. They are thrown away, not put off: the
  // count at the end is 1, from the later key alone, and not 3.
  other.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  other.PostMessage(WM_KEYDOWN, VK_F2, 1);
  w->AddLine("Ligne");
  EXPECT_EQ(other.inputs, 0);
  // A pump inside a pump does nothing.
  EXPECT_FALSE(CGridCtrlMessage::IsPumping());
  w->ReleaseOwner();
  w->SetFinished(true);
  other.PostMessage(WM_KEYDOWN, VK_F2, 1);
  PumpWaitingMessages();
  EXPECT_EQ(other.inputs, 1) << "after the job, input flows again";
  PressEsc(w);
  PumpWaitingMessages();
}

TEST_F(Progress, TheWaitingBoxShowsItsMessageInLargeRedBoldItalics) {
  Owner owner;
  {
    // Lives inside the block, so its destructor has run when the owner is checked after the brace.
    CLabelMessage box;
    ASSERT_TRUE(box.CreateModeless(&owner));
    EXPECT_FALSE(owner.IsWindowEnabled());
    EXPECT_EQ(box.GetWindowTextLength(), static_cast<int>(strlen("Information")));
    box.m_message = "Chargement des stations";
    box.m_label.SetWindowText(box.m_message);
    box.PumpMessages();
    DrawRecorder recorder;
    const std::string folder = NIVALO_PICTURES;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(SaveWindowPng(box.m_hWnd, (folder + "/waiting_box.png").c_str(), &recorder));
    bool found = false;
    for (const DrawCall* t : recorder.Find("DrawText")) {
      if (t->text != "Chargement des stations") continue;
      found = true;
      // A COLORREF holds red in its low byte, so 0x0000FF is pure red. The negative height below
      // asks for characters 24 pixels high.
      EXPECT_EQ(t->textColor, COLORREF(0x0000FF));
      EXPECT_EQ(t->font.lfHeight, -24);
      EXPECT_EQ(t->font.lfWeight, FW_BOLD);
      EXPECT_TRUE(t->font.lfItalic);
    }
    // Without this the loop could pass having met no such text.
    EXPECT_TRUE(found);
  }
  EXPECT_TRUE(owner.IsWindowEnabled()) << "the destructor gives the owner back";
}

}  // namespace

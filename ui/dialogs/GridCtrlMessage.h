// The progress and log window of the long jobs: a modeless window listing
// message lines in a one-column grid, with one button that reads
// "Annuler @Esc@" while the job runs and "Fermer @Esc@" once it is done.
// The job calls its message pump between steps.
//
// The job's protocol: create it with new, write lines (each pumps), then
// ReleaseOwner and SetFinished(true) and return; the window deletes itself
// when the person closes it. A close asked for while the job still holds the
// window (before ReleaseOwner) only hides it: the object lives until the job
// lets it go, so the job's next line never touches freed memory; closed once
// released, in the middle of a line's pump, it drops that line. While a
// pump runs, input aimed at other windows is dropped, so that no other
// window starts work in the middle of the job.
#pragma once

#include <memory>

#include "platform/window/ProgressLog.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/grid/GridCtrl.h"

inline constexpr UINT IDD_GRIDCTRLMESSAGE = 4009;
inline constexpr UINT IDC_GRIDMESSAGE_GROUP = 4102;
inline constexpr UINT IDC_GRIDMESSAGE_GRID = 4104;

class CGridCtrlMessage : public CResizingDialog {
  DECLARE_DYNAMIC(CGridCtrlMessage)
 public:
  CGridCtrlMessage(CWnd* owner, LPCTSTR title, bool buttonAlwaysEnabled = false);
  ~CGridCtrlMessage() override;

  void PumpMessages();
  // A line (its row), or -1 when the person closed the window during the
  // pump that comes first: the window is then gone and the line dropped.
  int AddLine(LPCTSTR text, COLORREF background = CLR_DEFAULT, COLORREF textColour = CLR_DEFAULT);
  void ModifyLine(LPCTSTR text, COLORREF background = CLR_DEFAULT, COLORREF textColour = CLR_DEFAULT);
  CString GetLastLine() const;
  void SetFinished(bool finished);
  bool IsFinished() const { return m_finished; }
  void ReleaseOwner();
  // The end of a job that leaves no log to read: the owner given back, the
  // window ended with the cancel code and destroyed (the object with it).
  void CloseNow();
  void EnablePasteIntoCells();
  // The registered message "GRIDCTRLMESSAGE_DESTROY" sent to the owner.
  static UINT DestroyMessage();
  // True while a progress window's pump runs (nested pumps do nothing).
  static bool IsPumping() { return s_pumping; }
  // The jobs' pump for a window: every waiting message, the window's
  // dialog keys first; input aimed at other windows is dropped.
  static void PumpFor(HWND window);
  // A token that expires when the window deletes itself.
  std::weak_ptr<void> Watch() const { return m_life; }

  CKeyButton m_btnClose;
  CGridCtrl m_grid;
  CString m_title;
  bool m_ownerDisabled = false;
  bool m_finished = false;
  bool m_buttonAlwaysEnabled;

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void DoDataExchange(CDataExchange* dx) override;
  void PostNcDestroy() override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void WriteLine(int row, LPCTSTR text, COLORREF background, COLORREF textColour);
  // Pumps; false when the window was destroyed meanwhile (this object with it).
  bool PumpAndLive();
  std::shared_ptr<char> m_life = std::make_shared<char>(0);
  void Close();
  HWND m_owner = nullptr;
  bool m_jobHolds = true;     // the job may still call the window
  bool m_closePending = false;
  static bool s_pumping;
};

// CProgressLog: a CGridCtrlMessage over the parent, with the wait cursor
// while it is open; at its end the focus goes back to the parent.
std::unique_ptr<CProgressLog> MakeGridCtrlMessageLog(CWnd* parent, const CString& title);

#include "exchange/ui/JobProgressWindow.h"

#include "ui/dialogs/GridCtrlMessage.h"

namespace {

class JobProgressWindow : public CJobProgressView {
 public:
  JobProgressWindow(HWND parent, const CString& title) {
    m_window = new CGridCtrlMessage(parent ? CWnd::FromHandle(parent) : nullptr, title);
    // A window that failed to open has deleted itself.
    if (!m_window->m_hWnd) m_window = nullptr;
  }
  // A view dropped before its job ended lets the window go all the same.
  ~JobProgressWindow() override { Finished(); }

  void AddLine(const JobLine& line) override {
    if (m_window) m_window->AddLine(line.text, line.background, line.textColour);
  }
  void SetLastLine(const JobLine& line) override {
    if (m_window) m_window->ModifyLine(line.text, line.background, line.textColour);
  }
  // From here on the window is the person's: it deletes itself when closed.
  void Finished() override {
    if (!m_window) return;
    m_window->SetFinished(true);
    m_window->ReleaseOwner();
    m_window = nullptr;
  }

 private:
  CGridCtrlMessage* m_window;
};

}  // namespace

std::unique_ptr<CJobProgressView> MakeJobProgressWindow(HWND parent, const CString& title) {
  return std::make_unique<JobProgressWindow>(parent, title);
}

// The waiting box of short jobs: one line of text in large red bold
// italics, shown while the job runs; its owner is disabled meanwhile.
#pragma once

#include <memory>

#include "platform/window/WaitingBox.h"
#include "ui/dialogs/Label.h"
#include "ui/dialogs/ResizingDialog.h"

inline constexpr UINT IDD_LABELMESSAGE = 4006;
inline constexpr UINT IDC_LABELMESSAGE_TEXT = 4100;

class CLabelMessage : public CResizingDialog {
  DECLARE_DYNAMIC(CLabelMessage)
 public:
  CLabelMessage();
  ~CLabelMessage() override;
  BOOL CreateModeless(CWnd* parent);
  void PumpMessages();
  BOOL DestroyWindow() override;

  CLabel m_label;
  bool m_ownerDisabled = false;
  CString m_title = "Information";
  CString m_message;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  HWND m_owner = nullptr;
};

// The waiting box that the layers below the toolkit open through
// CWaitingBox: a CLabelMessage over the owner's top-level window.
std::unique_ptr<CWaitingBox> MakeLabelMessageBox(CWnd* owner);

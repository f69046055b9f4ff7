// A read-only text in a resizable dialog: the contact card of an event or
// of an official.
#pragma once

#include "platform/CString.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

enum : UINT { IDD_INTERVENANT_INFO = 196, IDC_INTERVENANT_INFO_TEXTE = 2160 };

class CIntervenantInfo : public CResizingDialog {
  DECLARE_DYNAMIC(CIntervenantInfo)
 public:
  CIntervenantInfo(CWnd* parent, const char* text);
  ~CIntervenantInfo() override;
  BOOL OnInitDialog() override;

  CString m_texte;
  CKeyButton m_btnSortir;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

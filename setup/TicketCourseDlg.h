// The race tickets of an event: the kind of booklet used and, for the
// computerised ones, the range of ticket numbers.
#pragma once

#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/dialogs/WndBanner.h"

class CBase;

enum : UINT {
  IDD_TICKET_COURSE = 170,
  IDC_TICKET_AUTRE = 2067,
  IDC_TICKET_INFORMATISE = 2068,
  IDC_TICKET_DEPART = 1370,
  IDC_TICKET_NOMBRE = 1374,
  IDC_TICKET_PLAGE = 2070,
};

class CTicketCourseDlg : public CResizingDialog {
  DECLARE_DYNAMIC(CTicketCourseDlg)
 public:
  CTicketCourseDlg(CWnd* parent, CBase* base, int code);
  ~CTicketCourseDlg() override;

  BOOL OnInitDialog() override;
  void OnLiasse();
  void UpdateRange();
  // The run whose timing locks the kind of booklet.
  int GetControlRun() const;

  CWndBanner m_banner;
  CKeyButton m_btnValider;
  CKeyButton m_btnAnnuler;
  int m_numeroDepart = 0;
  int m_nbTicket = 0;
  int m_liasse = 0;
  CBase* m_base;
  int m_code;

 protected:
  // The controls read into the members, each field checked once: false
  // after the refusal, the focus left on the field it names.
  bool ReadControls();
  bool m_reading = false;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()
};

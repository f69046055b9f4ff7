// How many competitors start the second run of a jumping event: the
// second-run start list keeps the first-run ranks up to that number.
#pragma once

#include "platform/window/Dialog.h"

enum : UINT { IDD_FILTRE_SAUT = 38, IDC_FILTRE_SAUT_NOMBRE = 1386 };

class CFiltreSaut : public CDialog {
  DECLARE_DYNAMIC(CFiltreSaut)
 public:
  explicit CFiltreSaut(CWnd* parent);
  ~CFiltreSaut() override;
  // The number typed, as the callers read it: its leading digits, 0 for none.
  int GetNombre() const;

  CString m_strNombre;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

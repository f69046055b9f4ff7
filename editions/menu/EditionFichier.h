// "Edition Fichier": the file that the printed rows of an edition are also
// written to, whether it is a text file or the preview only, and the
// delimiter put after each value.
#pragma once

#include "documents/EditionCourse.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

enum : UINT {
  IDD_EDITION_FICHIER = 61,
  IDC_FICHIER_NOM = 1861,
  IDC_FICHIER_AUTRE = 1862,
  IDC_FICHIER_TABULATION = 1863,
  IDC_FICHIER_ESPACE = 1864,
  IDC_FICHIER_POINT_VIRGULE = 1865,
  IDC_FICHIER_AUTRE_DELIMITEUR = 1320,
  IDC_FICHIER_ASCII = 1553,
  IDC_FICHIER_VPE = 1557,
  IDC_FICHIER_CHOIX = 1018,
};

class CEditionFichier : public CResizingDialog {
  DECLARE_DYNAMIC(CEditionFichier)
 public:
  explicit CEditionFichier(CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The three answers into the chooser's request.
  void CopyTo(EditionRequest& request) const;

  CString m_fileName = "Edition.txt";
  int m_delimiter = 0;  // tab, blank, ";", the other delimiter's text
  int m_fileKind = 0;   // 0 text file, 1 preview only
  CString m_other;
  CString m_separator;
  CKeyButton m_btnFichier, m_btnValider, m_btnAnnuler;

  void OnFixedDelimiter();
  void OnOtherDelimiter();
  void OnAscii();
  void OnPreviewOnly();
  void OnChooseFile();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};

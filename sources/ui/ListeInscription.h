// The points-list choice: the ranking lists of the type that fits the event
// (by entity, activity and category grid) in a light grid, the event's
// current list marked; the list chosen is written into the event at once.
#pragma once

#include "platform/CString.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/lightgrid/GridTable.h"

class CBase;

enum : UINT {
  IDD_LISTE_INSCRIPTION = 68,
  IDC_LISTE_INSCRIPTION_GRILLE = 1570,
  IDC_LISTE_INSCRIPTION_IMPORT = 32771,
};

class CListeInscription : public CResizingDialog {
  DECLARE_DYNAMIC(CListeInscription)

 public:
  CListeInscription(CWnd* parent, CBase* base, const char* codeListe);
  ~CListeInscription() override;

  BOOL OnInitDialog() override;
  // The list of the current row into the event; closes with IDOK.
  void OnValider();
  void OnImportation();
  // The list code chosen (the caller's until then).
  const CString& GetCodeListe() const { return m_codeListe; }

  CKeyButton m_btnValider;
  CKeyButton m_btnImportation;
  CKeyButton m_btnAnnuler;
  CGridTable m_grid;
  CBase* m_base;
  CString m_activite;
  CString m_entite;
  CString m_discipline;
  CString m_grille;
  CString m_codeListe;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override { OnValider(); }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
};

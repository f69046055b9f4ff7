// "Duplication / Fusion ": the choice of the host's duplication export among
// the six duplications and six merges of an event, with the merges' race,
// runs, time kinds and updates. The export reads the choice back and runs
// the job; nothing is written here.
#pragma once

#include "platform/CString.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

enum : int {
  IDD_DUPLICATION = 9604,
  IDC_DUPLI_CHOIX = 9630,  // the first of the twelve choices, the others follow
  IDC_DUPLI_COURSE = 9650,
  IDC_DUPLI_MANCHE_SOURCE = 9651,
  IDC_DUPLI_SOURCE_TOTAL = 9652,  // then "Meilleur Temps", "Temps Manche", "Temps Inter n°"
  IDC_DUPLI_INTER_SOURCE = 9656,
  IDC_DUPLI_MANCHE_DESTINATION = 9657,
  IDC_DUPLI_DESTINATION_MANCHE = 9658,  // then "Temps Inter n°"
  IDC_DUPLI_INTER_DESTINATION = 9660,
  IDC_DUPLI_MAJ_CATEG = 9661,
  IDC_DUPLI_MAJ_POINTS = 9662,
};

class CDuplication : public CResizingDialog {
  DECLARE_DYNAMIC(CDuplication)
 public:
  CDuplication(CWnd* parent, const char* activite, const char* discipline);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The caption of a choice as the dialog shows it.
  CString ChoiceCaption(int choice) const;

  int m_choix = 0;
  CString m_course, m_mancheSource, m_interSource, m_mancheDestination, m_interDestination;
  int m_typeSource = 2, m_typeDestination = 0;
  int m_majCateg = 1, m_majPoints = 1;
  CKeyButton m_btnValider, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void EnableMergeFields(bool enable);
  void Enable(int id, bool enable);
  void OnChoice(int choice);

  CString m_activite, m_discipline;
};

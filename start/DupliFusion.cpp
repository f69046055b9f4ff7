/*
 * Asks which duplication or merge to run on the loaded event, then hands the choice to the
 * matching job. RunDupliFusion takes the activity and discipline from the first race row, shows
 * the CDuplication dialog and reads its members back after OK. Choices 0 to 5 go through
 * Duplicate, higher ones are packed into a MergeRequest for RunMerge.
 */
#include "start/DupliFusion.h"

#include <cstdlib>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "sql/SqlTable.h"
#include "start/Duplication.h"
#include "start/DuplicationJobs.h"
#include "start/MergeJobs.h"
#include "start/PassageQualificationFinaleDlg.h"

namespace {

// A negative result counts as failure in RunDupliFusion. The tests on activity and discipline
// match those in CDuplication::ChoiceCaption, so the job run is the one the button named.
int Duplicate(CBase* base, CWnd* parent, int code, int choice, const CString& activite, const CString& discipline) {
  switch (choice) {
    case 0: return DuplicateEvenement(base, parent, true);
    case 1: return DuplicateEvenement(base, parent, false);
    case 2: return DuplicateMancheSprint(base, parent);
    case 3:
      if (IsDisciplineParallele(activite, discipline, true)) return DuplicateKoListe(base, parent);
      return DuplicateEvenement(base, parent, true,
                                [base](int copy) { return SetFichiersTransfertEvenementStep(base, copy); });
    case 4: {
      if (activite == "CN" && discipline == "S")
        return DuplicateEvenement(base, parent, true, [base](int copy) { return ConvertToFondCombineStep(base, copy); });
      CPassageQualificationFinaleDlg dialog(code, parent, base);
      if (dialog.DoModal() != IDOK) return -1;
      if (!dialog.m_auto) return PassQualificationToFinale(base, parent, code, false);
      // The lambda holds the dialog by reference, so the dialog has to stay alive until this call
      // returns.
      return PassQualificationToFinale(base, parent, code, true,
                                       [&dialog](int final) { return dialog.ClearFinalEvent(final); });
    }
    case 5:
      return DuplicateEvenement(base, parent, true, [base, code](int) { return ConvertToSautCombineStep(base, code); });
  }
  return -1;
}

}  // namespace

int RunDupliFusion(CBase* base, CWnd* parent, int code) {
  CSqlTable* epreuves = base ? base->GetTable("Epreuve") : nullptr;
  // A null base ends here too, so the code below can use base unchecked.
  if (!epreuves) return -1;
  const CString activite = epreuves->GetNbRows() > 0 ? epreuves->GetString("Code_activite", 0) : CString();
  const CString discipline = epreuves->GetNbRows() > 0 ? epreuves->GetString("Code_discipline", 0) : CString();
  CDuplication dialog(parent, activite, discipline);
  if (dialog.DoModal() != IDOK) return -1;
  int result;
  if (dialog.m_choix <= 5) {
    // Results are folded to -1 or 1: a job answering 0 or 12 gives 1 here.
    result = Duplicate(base, parent, code, dialog.m_choix, activite, discipline) < 0 ? -1 : 1;
  } else {
    MergeRequest request;
    request.choice = dialog.m_choix;
    request.course = dialog.m_course;
    // atoi makes 0 of a blank field, which OnOK lets through for choices 6 to 9.
    request.sourceRun = std::atoi(dialog.m_mancheSource);
    request.destinationRun = std::atoi(dialog.m_mancheDestination);
    request.sourceInter = std::atoi(dialog.m_interSource);
    request.destinationInter = std::atoi(dialog.m_interDestination);
    request.sourceKind = dialog.m_typeSource;
    request.destinationKind = dialog.m_typeDestination;
    request.updateCategories = dialog.m_majCateg != 0;
    request.updatePoints = dialog.m_majPoints != 0;
    result = RunMerge(base, parent, code, request);
  }
  // The jobs load other events: the export's is the current one again.
  base->LoadEvenement(code);
  base->LoadEpreuves(code);
  return result;
}

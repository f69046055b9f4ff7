// The list generator below asks for its qualification counts and the
// jumping second-run count through makers, and the editions open the alpine
// combined through one: this layer gives them its dialogs when the library
// loads.
#include "editions/EditionChrono.h"
#include "editions/menu/EditionMakers.h"
#include "sources/FiltreSaut.h"
#include "start/CombineAlpin.h"
#include "start/ValueDialogs.h"

namespace {

bool AskSprintQualification(CWnd* parent, SprintQualifValues& values) {
  QualifMancheSprint dialog(parent, true);
  if (dialog.DoModal() != IDOK) return false;
  values.run1 = dialog.m_manche1;
  values.run2 = dialog.m_manche2;
  values.total = dialog.m_total;
  values.runsFirst = dialog.m_priorite != 0;
  values.fixCritere = dialog.m_fixation != 0;
  return true;
}

bool AskJumpCount(HWND parent, CString& value) {
  CFiltreSaut dialog(parent ? CWnd::FromHandle(parent) : nullptr);
  if (dialog.DoModal() != IDOK) return false;
  value.Format("%d", dialog.GetNombre());
  return true;
}

bool AskQualifKle(CWnd* parent, QualifEditionValues& values) {
  CQualifKle dialog(parent);
  dialog.m_manche1 = values.run1;
  dialog.m_manche2 = values.run2;
  dialog.m_total = values.total;
  dialog.m_suite = values.suite;
  if (dialog.DoModal() != IDOK) return false;
  values.run1 = dialog.m_manche1;
  values.run2 = dialog.m_manche2;
  values.total = dialog.m_total;
  values.suite = dialog.m_suite;
  return true;
}

void RunCombineAlpin(CWnd* parent, CSqlTableChrono* table, CBase* base, ReportRunOptions* options) {
  CCombineAlpin dialog(table, base, parent, options);
  dialog.DoModal();
}

}  // namespace

void InstallStartDialogs() {
  SetSprintQualifDialogMaker(&AskSprintQualification);
  SetJumpFilterDialogMaker(&AskJumpCount);
  GetEditionMakers().qualifKle = &AskQualifKle;
  GetEditionMakers().combineAlpin = &RunCombineAlpin;
}

namespace {
struct Installer {
  Installer() { InstallStartDialogs(); }
} const kInstaller;
}  // namespace

// The editions below ask for the combined list's settings through a maker:
// this layer gives them its dialog when the library loads.
#include "editions/menu/EditionMakers.h"
#include "setup/ParamEditionCombine.h"

namespace {

bool AskCombineSettings(CWnd* parent, CombineEditionValues& values) {
  CParamEditionCombine dialog(parent);
  dialog.m_hommes = values.bestMen;
  dialog.m_dames = values.bestWomen;
  dialog.m_ordre = values.order;
  if (dialog.DoModal() != IDOK) return false;
  values.bestMen = dialog.m_hommes;
  values.bestWomen = dialog.m_dames;
  values.order = dialog.m_ordre;
  return true;
}

}  // namespace

void InstallSetupDialogs() { GetEditionMakers().paramEditionCombine = &AskCombineSettings; }

namespace {
struct Installer {
  Installer() { InstallSetupDialogs(); }
} const kInstaller;
}  // namespace

#include "app/Nivalo_dllApp.h"

#include "exchange/ui/ImportationListeAuto.h"

#include <clocale>

#include "frame/SharedHelpers.h"
#include "platform/Paths.h"
#include "platform/display/Display.h"

CNivalo_dllApp theApp;

namespace {
// The platform runs the application's initialisation once every static
// object of the library exists; in one translation unit the order of
// definition is the order of construction.
const bool g_started = theApp.InitInstance();
}  // namespace

CNivalo_dllApp::CNivalo_dllApp() = default;

CNivalo_dllApp::~CNivalo_dllApp() { ReleaseAll(); }

bool CNivalo_dllApp::InitInstance() {
  if (!CWinAppGen::InitInstance()) return false;
  std::setlocale(LC_ALL, "");
  // Numbers are read and written with a decimal point whatever the user's
  // settings: the "C" convention stands for the platform's "English".
  std::setlocale(LC_NUMERIC, "C");
  SetProfileName(ProfileFileName());
  // With a desktop, the library's windows are shown to the person there.
  display::StartFromEnvironment();
  return true;
}

CString CNivalo_dllApp::ProfileFileName() { return GetAppFolder() + Paths::ModuleName() + ".ini"; }

int CNivalo_dllApp::ShowListDownload() {
  if (!GetHostWnd() || !GetBase()) return -1;
  CImportationListeAuto dialog(GetHostWnd(), GetBase());
  return static_cast<int>(dialog.DoModal());
}

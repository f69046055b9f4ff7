#include "platform/WinApp.h"

#include "platform/Profile.h"
#include "platform/Shell.h"
#include "platform/UserInterface.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(const char* appName) {
  // The first object is the module's application, as the platform has one.
  if (g_app) return;
  if (appName && *appName) AfxSetAppName(appName);
  g_app = this;
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

void CWinApp::SetProfileName(const CString& path) {
  m_profileName = path;
  ::SetProfileName(path);
}

CWinApp* AfxGetApp() { return g_app; }

int CWinApp::OpenDocument(const char* target) { return Shell::Open(target ? target : ""); }

// The library's application object, `theApp`: made when the host loads the
// library, released in order when it unloads it.
#pragma once

#include "app/WinAppGen.h"

class CNivalo_dllApp : public CWinAppGen {
 public:
  CNivalo_dllApp();
  ~CNivalo_dllApp() override;

  // The locale of the system with a decimal point for numbers, and the
  // application profile beside the library's own file.
  bool InitInstance() override;
  CWnd* GetHostWnd() override { return m_hostWnd; }
  int ShowListDownload() override;

  // The profile file named after the library module in the program folder.
  static CString ProfileFileName();
};

extern CNivalo_dllApp theApp;

// The application object of a module, as the class library has it: one per
// library, constructed with the module's static objects, initialised once
// they all exist (InitInstance) and destroyed when the module is unloaded.
#pragma once

#include "platform/CString.h"

class CArrayReportPreviewDialog;
class CBase;
class CLuaArrayReport;
class CModelessSlot;
class CWnd;

class CWinApp {
 public:
  explicit CWinApp(const char* appName = nullptr);
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;
  virtual ~CWinApp();

  virtual bool InitInstance() { return true; }
  virtual int ExitInstance() { return 0; }
  // The open print documents that the application keeps and releases at
  // unload; none for an application that keeps none.
  virtual CArrayReportPreviewDialog* GetPreviewDialogs() { return nullptr; }
  // The running script reports, released at unload after the documents.
  virtual CLuaArrayReport* GetScriptReports() { return nullptr; }
  // The application's competition database object, for the layers below
  // the one that makes it; none before a connection.
  virtual CBase* GetCompetitionBase() { return nullptr; }
  // The application's list download dialog, for the layers below the one
  // that builds it: its modal result, -1 for an application without one.
  virtual int ShowListDownload() { return -1; }
  // The modeless edition menu and edition configuration window the
  // application holds, one of each; none for an application that keeps none.
  virtual CModelessSlot* GetEditionMenuSlot() { return nullptr; }
  virtual CModelessSlot* GetEditionConfigSlot() { return nullptr; }
  // The host program's window, the parent of the library's modeless windows;
  // none until the host names it.
  virtual CWnd* GetHostWnd() { return nullptr; }
  // The shell's "open" of a file or an address, for the layers below the
  // application; above 32 on success.
  virtual int OpenDocument(const char* target);

  // The profile file of the application (a system path); every profile
  // function of the platform reads and writes it from then on.
  void SetProfileName(const CString& path);
  const CString& GetProfileName() const { return m_profileName; }

 private:
  CString m_profileName;
};

// The module's application object, null before it is constructed and after
// it is destroyed.
CWinApp* AfxGetApp();

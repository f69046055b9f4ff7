// The system's own application base: what every application object of the
// system holds (the competition database object, the editions' script
// store, the host's window) and the services it offers the subsystems.
#pragma once

#include <memory>

#include "platform/CString.h"
#include "platform/ScriptReports.h"
#include "platform/WinApp.h"
#include "platform/window/ModelessSlot.h"
#include "platform/window/PreviewDialogs.h"
#include "sql/sqlite/SQLiteProgram.h"

class CBase;
class CWnd;

class CWinAppGen : public CWinApp {
 public:
  CWinAppGen();
  ~CWinAppGen() override;

  // The host's window that made the last export call; parent of every dialog.
  CWnd* GetHostWnd() override = 0;
  // The list download dialog on the host window: its modal result.
  int ShowListDownload() override = 0;
  // The soft name becomes the value of the last "softname" option of the
  // parameter text; an empty parameter text changes nothing.
  virtual void ReadSoftName();
  // The shell's "open" of a file or an address; above 32 on success.
  int OpenDocument(const char* target) override;

  const CString& GetParameterText() const { return m_parameters; }
  void SetParameterText(const char* text) { m_parameters = text; }
  const CString& GetSoftName() const { return m_softName; }

  // The competition database object, made by the connect functions.
  CBase* GetBase() const { return m_base.get(); }
  CBase* GetCompetitionBase() override { return m_base.get(); }
  // Deletes the object held before, if any.
  void SetBase(std::unique_ptr<CBase> base);
  CSQLiteEdition& GetEditionScripts() { return m_editionScripts; }
  void SetHostWnd(CWnd* window) { m_hostWnd = window; }
  CArrayReportPreviewDialog* GetPreviewDialogs() override { return &m_previewDialogs; }
  CLuaArrayReport* GetScriptReports() override { return &m_scriptReports; }
  CModelessSlot* GetEditionMenuSlot() override { return &m_editionMenu; }
  CModelessSlot* GetEditionConfigSlot() override { return &m_editionConfig; }

 protected:
  // Everything owned, in the order of release at unload.
  void ReleaseAll();

  CString m_parameters;
  CString m_softName;
  std::unique_ptr<CBase> m_base;
  CSQLiteEdition m_editionScripts;
  CWnd* m_hostWnd = nullptr;
  CArrayReportPreviewDialog m_previewDialogs;
  CLuaArrayReport m_scriptReports;
  // The menu prints with the database object: released before it.
  CModelessSlot m_editionConfig;
  CModelessSlot m_editionMenu;
};

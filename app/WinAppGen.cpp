#include "app/WinAppGen.h"

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "frame/SqlIniMemory.h"
#include "platform/Shell.h"
#include "sql/SqlTable.h"
#include "ui/dialogs/GridCtrlMessage.h"
#include "ui/dialogs/LabelMessage.h"

// The editions' script store carries its in-memory INI store, which this
// layer builds.
CWinAppGen::CWinAppGen() { m_editionScripts.SetIniStore(std::make_unique<CSqlIniMemory>()); }

CWinAppGen::~CWinAppGen() { ReleaseAll(); }

void CWinAppGen::ReleaseAll() {
  m_editionConfig.Reset();
  m_editionMenu.Reset();
  m_base.reset();
  m_previewDialogs.RemoveAll();
  m_scriptReports.RemoveAll();
}

// The base's waiting boxes stand over the host's window of the moment, and
// so do its progress windows when the computation names no window.
void CWinAppGen::SetBase(std::unique_ptr<CBase> base) {
  m_base = std::move(base);
  if (!m_base) return;
  m_base->SetWaitingBoxMaker([this] { return MakeLabelMessageBox(GetHostWnd()); });
  m_base->SetProgressLogMaker([this](HWND parent, const CString& title) {
    return MakeGridCtrlMessageLog(parent ? CWnd::FromHandle(parent) : GetHostWnd(), title);
  });
}

void CWinAppGen::ReadSoftName() {
  if (m_parameters.IsEmpty()) return;
  std::unique_ptr<CSqlTable> options(ParseOptionsText(m_parameters));
  for (int r = 0; r < options->GetNbRows(); ++r)
    if (options->GetString("Key", r) == "softname") m_softName = options->GetString("Value", r);
}

int CWinAppGen::OpenDocument(const char* target) { return Shell::Open(target); }

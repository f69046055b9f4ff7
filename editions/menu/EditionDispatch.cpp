// What printing the selected edition of the menu runs. For now only the
// generic list of the edition's definition, through the list generator;
// the templates, scripts, brackets, documents and activity branches, the
// export menu and the chooser come with the dispatch.
#include "editions/EditionChrono.h"
#include "editions/files/EditionType.h"
#include "editions/menu/EditionEntry.h"
#include "editions/menu/EditionMenu.h"
#include "frame/Base.h"
#include "frame/SqlIniFile.h"
#include "platform/WinApp.h"
#include "results/SqlTableChrono.h"

void CEditionMenu::PrintSelected(bool useWorkingCopy) {
  const int row = GetSelectedRow();
  if (row < 0 || !m_base) return;
  m_reportEnv.m_parent = this;
  m_reportEnv.m_app = AfxGetApp();
  const EditionMenuEntry e = GetEntry(row);
  const CString file = GetEditionFile(row, useWorkingCopy, false);
  CSqlTableChrono* table = PrepareRaceTable(false);
  if (!table) return;
  CEditionChrono list(e.key, m_base, file, e.type, table);
  list.Print(m_reportEnv);
}

CSqlTableChrono* CEditionMenu::PrepareRaceTable(bool) {
  if (!m_base) return nullptr;
  const int run = m_base->GetManche();
  m_base->SetManche(1);
  auto* table = new CSqlTableChrono(m_base, true);
  table->SetName("CHRONO");
  m_base->RemoveTable("CHRONO");
  m_base->AddTable(table);
  m_base->SetManche(run);
  return table;
}

bool CEditionMenu::NeedsActiveRun(const CString& file, const CString& code, int kind) {
  if (!m_base) return false;
  m_base->GetNombreManches();
  if (m_base->GetNbManches() <= 1) return false;
  CSqlIniFile definition(file);
  return definition.GetInt(code, "NeedActiveRun", kind == kEditionDepart ? 1 : 0) != 0;
}

void CEditionMenu::ExportSelected() {}

void CEditionMenu::PrintTeamEdition(bool) {}

void RunEditionChooser(const CString&, CBase*, CWnd*) {}

/*
 * Prints one label per row of the chrono table, in a grid whose row and column counts come from
 * the keys EtiqRow and EtiqCol. Prepare rejects counts below 1, BeforeRun stores them, and
 * EveryRow lays out, places and draws the main band for each row.
 */
#include "editions/EditionChronoEtiquette.h"

#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "results/SqlTableChrono.h"

CEditionChronoEtiquette::CEditionChronoEtiquette(const char* section, CBase* base, const char* fileName,
                                                 int menuType, CSqlTableChrono* table)
    : CEditionChrono(section, base, fileName, menuType, table) {
  m_name = "CEditionChronoEtiquette";
}

bool CEditionChronoEtiquette::Prepare(CLytReportEnv* env) {
  // The grid divides the page by its counts: a count below 1 has no label.
  if (KeyInt("EtiqRow", 5) < 1 || KeyInt("EtiqCol", 2) < 1) {
    AfxMessageBox("Le nombre de lignes et de colonnes d'étiquettes doit être d'au moins 1 !"_w, MB_OK);
    return false;
  }
  return CEditionChrono::Prepare(env);
}

void CEditionChronoEtiquette::BeforeRun() {
  CEditionChrono::BeforeRun();
  m_labelRows = KeyInt("EtiqRow", 5);
  m_labelCols = KeyInt("EtiqCol", 2);
}

void CEditionChronoEtiquette::EveryRow() {
  if (!m_table) return;
  Check();
  m_engine->RestoreContext("EVERYROW");
  for (int i = 0; i < m_table->GetNbRows(); ++i) {
    m_currentRow = i;
    LayoutBand(m_main);
    // With the default grid of 5 by 2, index 10 opens the second page.
    MoveToLabel(i);
    DrawBand(m_main);
    AfterLabel();
  }
}

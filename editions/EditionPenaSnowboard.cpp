/*
 * Prints the results list through the base class, then a closing block with the penalty figures or
 * the reasons there are none. The constructor has the results table compute the figures once;
 * LastRow later prints them and passes them to WriteSnowboardPenalty.
 */
#include "editions/EditionPenaSnowboard.h"

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/cp1252.h"
#include "points/Penalty.h"
#include "results/SqlTableChrono.h"

CEditionPenaSnowboard::CEditionPenaSnowboard(CBase* base, const char* fileName, const char* section,
                                             CSqlTableChrono* table)
    : CEditionChrono(section, base, fileName, 1, table) {
  m_name = "CEditionPenaSnowboard";
  // Without a table the member defaults stand, so LastRow takes its "Impossible" branch.
  if (m_table)
    m_computed = m_table->ComputePenaliteSnowboard(m_starters, m_finishers, m_average, m_calculated, m_applied);
}

void CEditionPenaSnowboard::LastRow() {
  CEditionChrono::LastRow();
  Check();
  // A measuring pass stops here, so the lines and the race record are written only on a real pass.
  if (m_engine->m_measuring) return;
  const CLytContext saved(m_engine->Context());
  m_engine->RestoreContext("HEADER");
  const int h = m_engine->GetTextHeight("X");
  auto line = [this, h](const CString& text) {
    NewLine(h, true);
    WriteStyle(0, 0, LYT_MARGIN, h, text, m_main.m_section, "");
  };
  if (m_computed) {
    line(FormatDouble("Moyenne des 5 Meilleurs Classés ayant pris le départ : %-.0lf"_w, m_average));
    line(FormatDouble("Echelle de Point calculée : %-.0lf"_w, m_calculated));
    line(FormatDouble("Echelle de Point appliquée : %-.0lf"_w, m_applied));
  } else {
    line("Calcul de la Pénalité Impossible !"_w);
    // The reasons add up: 4 starters and 2 finishers give both lines.
    if (m_starters < 5) line(FormatInt("Il n'y que %-d Partants", m_starters));
    if (m_finishers < 3) line(FormatInt("Il n'y que %-d coureurs ayant fini la course", m_finishers));
    if (m_base && m_base->GetEvenementText("Code_liste").IsEmpty()) line("Aucune Liste Support n'a été choisie !"_w);
  }
  if (m_base && !WriteSnowboardPenalty(*m_base, m_computed, m_calculated, m_applied, &m_writeError))
    line("[N B]" + m_writeError);
  m_engine->SetContext(saved);
}

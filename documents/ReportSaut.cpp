/*
 * Draws the jury block shared by the jumping documents and works out its race figures. PrintJury
 * loads the event's records first, because the names, the hill and the weather are read from the
 * current record of their tables, then writes downwards with one running y for the left and right
 * halves. The document's name decides whether the figures of a finished race appear.
 */
#include "documents/ReportSaut.h"

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlRecord.h"

JumpingFigures JumpingFigures::Of(const CSqlTable& results) {
  JumpingFigures f;
  // Fills the inherited part of the struct in place; the absent can only be derived after that.
  // With 50 registered, 45 ranked, 2 disqualified and 1 retired, 2 are absent.
  static_cast<NordicFigures&>(f) = NordicFigures::Of(results);
  f.absent = f.registered - f.ranked - f.disqualified - f.retired;
  return f;
}

CReportSaut::CReportSaut(CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
                         CWnd* parent, ReportRunOptions* options)
    : CReportNordique(false, base, name, title, results, parent, options, true) {}

CReportSaut::~CReportSaut() = default;

bool CReportSaut::IsResultsDocument() const {
  for (const char* part : {"NOR_DEPART", "NOR_PARTICIPANT", "NOR_RESULTAT_COURSE_ENTRAINEMENT", "_1M"})
    if (m_name.Find(part) >= 0) return false;
  return true;
}

void CReportSaut::PrintJury() {
  if (!m_doc || !m_base) return;
  const int event = m_base->GetCodeEvenement();
  m_base->LoadEpreuves(event);
  // Row 0 must be made the current record before the first nordic(...) call, since Field reads
  // from the current record and not from a row number.
  if (m_base->LoadEpreuvesNordique(event) > 0)
    if (CSqlTable* nordique = m_base->GetTable("Epreuve_Nordique")) nordique->LoadRow(0);
  const int L = Resolve(LEFTMARGIN), R = Resolve(RIGHTMARGIN);
  // D starts the right third and M halves the left part: from 0 to 1800, D is 1200 and M is 600.
  const int D = L + (2 * (R - L)) / 3, M = (L + D) / 2;
  const int h = m_headerPlusHeight;
  const int y0 = GetY();
  const bool international = m_base->GetCodeNiveau() == "INT";
  auto nordic = [&](const char* column) { return Field("Epreuve_Nordique", column); };
  auto official = [&](int y, const CString& label, const char* nom, const char* nation) {
    Text(L, y, D, label);
    Text(M, y, D, nordic(nom));
    // The country code is right-aligned 150 short of D, which keeps it apart from the judges'
    // column.
    Text(M, y, D - 150, "[N R](" + nordic(nation) + ")");
  };
  auto judge = [&](int y, const char* letter, const char* nom, const char* nation) {
    Text(D, y, R, letter);
    DocWrite(m_doc, D + 100, y, FREE, FREE, nordic(nom));
    Text(D, y, R, "[N R](" + nordic(nation) + ")");
  };

  Text(L, y0, D, m_fntHeaderPlus);
  Text(L, y0, D, "[N U]JURY DE COMPETITION");
  Text(D, y0, R, "[N U]JUGES DE SAUT");
  int y = y0 + 2 * h;
  // Go by the column passed here and not by its name: the coordinator is read from Nom_dt, the
  // technical delegate from Nom_assistant, his assistant from Nom_directeur_epreuve and the race
  // director from Nom_chef_piste.
  official(y, international ? "Coordinateur FIS:" : "Coordinateur: ", "Nom_dt", "Code_Nation_dt");
  judge(y, "A:", "JugeA", "Code_nation_jugeA");
  y += h;
  official(y, international ? "DT FIS:" : "Délégué technique:"_w, "Nom_assistant", "Code_nation_assistant");
  judge(y, "B:", "JugeB", "Code_nation_jugeB");
  y += h;
  official(y, international ? "Assistant D.T. FIS:" : "Assistant D.T:", "Nom_directeur_epreuve",
           "Code_nation_directeur_epreuve");
  judge(y, "C:", "JugeC", "Code_nation_jugeC");
  y += h;
  official(y, "Directeur d'épreuve:"_w, "Nom_chef_piste", "Code_nation_chef_piste");
  judge(y, "D:", "JugeD", "Code_nation_jugeD");
  y += h;
  judge(y, "E:", "JugeE", "Code_nation_jugeE");
  y += 2 * h;
  Text(D, y, R, "Chef mesureur:");
  y += h;
  DocWrite(m_doc, D + 100, y, FREE, FREE, nordic("Nom_equipe2"));
  Text(D, y, R, "[N R](" + nordic("Code_nation_equipe2") + ")");
  y += 2 * h;
  Text(L, y, D, "Tremplin:" + nordic("Piste"));
  Text(D - 400, y, D, "P = " + nordic("Point_p") + " m");
  Text(D, y, R, "K = " + nordic("Point_k") + " m");
  Text(D, y, R, "[N R]H S = " + nordic("Point_jury") + "   P/M = " + nordic("Point_metre") + " m");
  y += 2 * h;
  Text(L, y, D, "Temperature de l'air: " + nordic("Temperature_air"));
  Text(D, y, R, "Météo: "_w + nordic("Meteo"));
  y += h;
  Text(L, y, D, "Temperature de la neige: " + nordic("Temperature_neige"));
  y += 2 * h;
  // Without a results table the figures are all 0, so the registered line still prints.
  const JumpingFigures f = m_results ? JumpingFigures::Of(*m_results) : JumpingFigures();
  const bool results = IsResultsDocument();
  Text(L, y, D, FormatInt("Inscrits: %-ld", f.registered));
  if (results) {
    Text(L + 400, y, R, FormatInt("Absents: %-ld", f.absent));
    Text(L + 800, y, R, FormatInt("Abandons: %-ld", f.retired));
    Text(L + 1200, y, R, FormatInt("Disqualifiés: %-ld"_w, f.disqualified));
    Text(L + 1200, y, R, FormatInt("[N R]Classés: %-ld"_w, f.ranked));
  }
  // The position moves on even when the results' figures are left out, so the block has the same
  // height in every document.
  y += h;
  if (results) Text(L, y, D, "Pénalité: "_w + Field("Epreuve", "Penalite_appliquee"));
  y += 2 * h;
  m_doc->Line(L, y, R, y);
  SetY(y + h);
}

/*
 * Prints the homologation sheet of one alpine race as a single run of lines: the event, the track,
 * the race and its runs, the officials, the penalties, the declarations and the transmission. Run
 * only frames PrintSheet, which loads the tables it needs and writes from top to bottom. Texts
 * come mainly through Value, which reads a table's current record, so what is printed depends on
 * the last load before it. LineTop gives each line its position and changes page when needed, and
 * Rule separates the sections.
 */
#include "documents/ReportHomoloAlpin.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "frame/Base.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"

CReportHomoloAlpin::CReportHomoloAlpin(bool show, CBase* base, const CString& name, const CString& title,
                                       CSqlTableChrono* results, CWnd* parent, ReportRunOptions* options)
    : CReportAlpin(show, base, name, title, results, parent, options) {}

CReportHomoloAlpin::~CReportHomoloAlpin() = default;

void CReportHomoloAlpin::Run() {
  if (m_doc) m_doc->OpenProgressBar("En cours ...");
  PrintSheet();
  if (m_doc) m_doc->CloseProgressBar("Prêt"_w);
  ShowDocument();
}

// Reads the table's current record rather than a numbered row. Column names are compared without
// regard to case. A missing table, a missing column and a null field all give an empty text, which
// std::atoi in the callers turns into 0.
CString CReportHomoloAlpin::Value(const char* table, const char* column) const {
  CSqlTable* t = m_base ? m_base->GetTable(table) : nullptr;
  if (!t) return CString();
  const CSqlRecord& record = t->GetRecord();
  // What is not stored prints nothing (a null time is not "00h00:00").
  for (int i = 0; i < record.GetFieldCount(); ++i)
    if (record.GetField(i)->GetName().CompareNoCase(column) == 0)
      return record.IsNullAt(i) ? CString() : record.GetField(i)->GetText();
  return CString();
}

// Returns where a line of this height may start, after a page break if it would pass the bottom
// margin. With the margin at 2800 and a height of 40, a line at 2760 stays and one at 2761 goes to
// the next page. Callers must use the y returned, as an earlier one may belong to the page before.
int CReportHomoloAlpin::LineTop(int height) {
  const int y = GetY();
  if (!m_doc || y + height <= Resolve(BOTTOMMARGIN)) return y;
  m_doc->PageBreak();
  SetY(Resolve(TOPMARGIN));
  return GetY();
}

// Many lines of PrintSheet have no SetY after this call: the next LineTop starts from the position
// that the writing left.
void CReportHomoloAlpin::At(int x, int y, const CString& text) { DocWrite(m_doc, x, y, RIGHTMARGIN, FREE, text); }

// Reserves the space above and below together, so the line is not cut off from the gap after it.
// Rule(40) draws 40 below the current position and continues at 80.
void CReportHomoloAlpin::Rule(int gap) {
  const int y = LineTop(2 * gap) + gap;
  if (m_doc) m_doc->Line(LEFTMARGIN, y, RIGHTMARGIN, y);
  SetY(y + gap);
}

// k counts from 1 among the officials of that function, in table order. A k beyond the last one
// gives an Official with empty texts, which the caller can print or skip.
CReportHomoloAlpin::Official CReportHomoloAlpin::FindOfficial(const CString& function, int k) const {
  CSqlTable* t = m_base ? m_base->GetTable("Evenement_Officiel") : nullptr;
  if (!t) return {};
  int seen = 0;
  for (int r = 0; r < t->GetNbRows(); ++r) {
    // The short circuit makes seen grow only on rows of the right function: for k = 2 the first
    // match raises it to 1 and is passed over, and the second is returned.
    if (t->GetString("Fonction", r).CompareNoCase(function) != 0 || ++seen != k) continue;
    auto text = [&](const char* column) { return t->FindColumn(column) >= 0 ? t->GetString(column, r) : CString(); };
    return {text("Identite"), text("Nation"), text("Code_coureur"), text("Label_Fonction")};
  }
  return {};
}

// The heading and the officials share these four fixed offsets, which is what lines them up. The
// next row starts from the bottom of the label, whatever the other three texts did to the
// position.
void CReportHomoloAlpin::PrintOfficialRow(const CString& prefix, const CString& label, const CString& name,
                                          const CString& nation, const CString& code) {
  const int y = LineTop(m_rowHeight);
  const int L = Resolve(LEFTMARGIN);
  const int bottom = DocWrite(m_doc, L, y, FREE, FREE, prefix + label);
  DocWrite(m_doc, L + 500, y, FREE, FREE, prefix + name);
  DocWrite(m_doc, L + 1200, y, FREE, FREE, prefix + nation);
  DocWrite(m_doc, L + 1400, y, FREE, FREE, prefix + code);
  SetY(bottom);
}

void CReportHomoloAlpin::PrintSheet() {
  if (!m_base) return;
  std::unique_ptr<CSqlTableChrono> results(new CSqlTableChrono(m_base, true));
  // Taken from the race record before the loads below, which need it as their key.
  const int e = std::atoi(Value("Epreuve", "Code_evenement"));
  const int c = m_base->GetCodeEvenement();
  const int race = m_base->GetCodeEpreuve();
  m_base->LoadEpreuveAlpine(e, race);
  m_base->LoadEpreuveAlpineManche(e, 1, race);
  m_base->LoadEpreuveTransfert(c, race);
  m_base->LoadEvenementTransfert(c);
  m_base->LoadTableEpreuve("Evenement_Officiel", c, -1);
  // The transmission's hour reads as the start times do.
  if (CSqlTable* t = m_base->GetTable("Evenement_Transfert"))
    if (t->FindColumn("Heure_transmission") >= 0) t->SetFormat("Heure_transmission", "[P1000]%ok0%2hh%2m:%2s");

  const int h = m_rowHeight;
  const int L = Resolve(LEFTMARGIN), R = Resolve(RIGHTMARGIN);
  // RFt lacks the font's first character, so that a prefix such as "[N B " can open it; RF is the
  // font as it stands.
  const CString RF = m_fntEveryRow, RFt = m_fntEveryRow.Mid(1);
  int y = LineTop(h);
  const CString activite = Value("Evenement", "Code_activite");
  // An activity other than these two prints an empty title, and the sheet goes on.
  At(L, y, CString("[N B U CE S 14]") + (activite == "ALP"  ? "HOMOLOGATION ALPINE"
                                          : activite == "TM" ? "HOMOLOGATION TELEMARK"
                                                             : ""));
  SetY(GetY() + 100);
  y = LineTop(h);
  At(L, y, "[N B " + RFt + "Date : " + Value("Epreuve", "Date_epreuve"));
  At(L + 300, y, "[N B " + RFt + "Codex : " + Value("Epreuve", "Fichier_transfert"));
  SetY(y + 80);
  y = LineTop(h);
  At(L, y, RF + "Nom de l'Epreuve : ");
  At(L + 250, y, Value("Evenement", "Nom"));
  At(L + 1200, y, "Station : " + Value("Evenement", "Station"));
  SetY(GetY() + h);
  y = LineTop(h);
  At(L, y, "Club organisateur : " + Value("Evenement", "Club"));
  At(L + 1200, y, "Comité org: "_w + Value("Evenement", "Code_comite"));

  // Run 1 has to be the current record here: the track code and the typed altitudes are read from
  // it, and the loop over the runs below starts with it without loading it.
  m_base->LoadEpreuveAlpineManche(e, 1, race);
  m_base->LoadPiste("ALP", std::atoi(Value("Epreuve_Alpine_Manche", "Code_piste")));
  y = LineTop(h);
  At(L, y, "Nom de la piste : " + Value("Pistes", "Nom_piste"));
  At(L + 1200, y,
     "Homologation : " +
         Value("Pistes", Value("Epreuve", "Code_activite") == "FIS" ? "Homologation_fis" : "Homologation_vsn"));
  // What the organiser typed in run 1's header (which the FIS file carries),
  // else the track's altitudes.
  CString D = Value("Epreuve_Alpine_Manche", "Altitude_Depart"), A = Value("Epreuve_Alpine_Manche", "Altitude_Arrivee");
  // The track's altitudes are used only when both typed ones are empty, so the two figures always
  // come from the same source.
  if (D.IsEmpty() && A.IsEmpty()) {
    D = Value("Pistes", "Altitude_Depart");
    A = Value("Pistes", "Altitude_Arrivee");
  }
  // The drop is start minus finish: 1850 and 1420 print "430 m". A difference of zero or less
  // prints nothing. The unit is added to the altitudes only when they have a value, so that an
  // unknown one stays blank.
  const long v = std::atol(D) - std::atol(A);
  CString V;
  if (v > 0) V.Format("%ld m", v);
  if (!D.IsEmpty()) D += " m";
  if (!A.IsEmpty()) A += " m";
  y = LineTop(h);
  At(L, y, "Altitude départ : "_w + D + "    Arrivée : "_w + A);
  At(L + 1200, y, "Dénivelée : "_w + V);

  Rule(40);
  const CString discipline = m_base->GetCodeDiscipline();
  const int runs = std::atoi(Value("Epreuve", "Nombre_de_manche"));
  y = LineTop(h);
  At(L, y, "Discipline : " + discipline + "     Nb.Manche : " + Value("Epreuve", "Nombre_de_manche"));
  At(L + 1200, y, "Niveau : " + m_base->GetCodeNiveau());
  // The years of the race's own competitors, on an event of several races.
  int raceRow = 0;
  if (CSqlTable* races = m_base->GetTable("Epreuve"))
    for (int r = 0; r < races->GetNbRows(); ++r)
      if (!races->IsNull("Code_epreuve", r) && races->GetLong("Code_epreuve", r) == race) raceRow = r;
  int raceCount = 0;
  const std::vector<int> raceOf = results->RaceOfRows(&raceCount);
  int minYear = 0, maxYear = 0;
  bool first = true;
  for (int r = 0; r < results->GetNbRows(); ++r) {
    // With a single race all the results belong to it, so the filter applies only from two races
    // on.
    if (raceCount >= 2 && raceOf[r] != raceRow) continue;
    const int an = results->GetLong("An", r);
    // The flag makes the first competitor set both limits; starting from 0, the lowest year would
    // never rise above 0. Years 1998, 2003 and 2001 give 1998 and 2003, and with no competitor
    // both stay 0 and print blank.
    if (first || an < minYear) minYear = an;
    if (first || an > maxYear) maxYear = an;
    first = false;
  }
  CString from, to;
  if (minYear > 0) from.Format("%d", minYear);
  if (maxYear > 0) to.Format("%d", maxYear);
  y = LineTop(h);
  At(L, y, "Année de naissance des coureurs : "_w + from + "  à  "_w + to);
  At(L + 1200, y, "Sexe : " + Value("Epreuve", "Sexe"));
  // The sheet has room for two runs, so a third is not printed, and a race whose run count is
  // empty or 0 prints none.
  for (int run = 1; run <= 2 && run <= runs; ++run) {
    // Replaces run 1 as the current record, so the same Value calls below now read run 2.
    if (run == 2) m_base->LoadEpreuveAlpineManche(e, 2, race);
    CString gates = "Nbre de portes : " + Value("Epreuve_Alpine_Manche", "Nombre_de_portes");
    if (discipline == "GS" || discipline == "SG" || discipline == "SL")
      gates += " - " + Value("Epreuve_Alpine_Manche", "Changement_de_directions");
    CSqlTable* manche = m_base->GetTable("Epreuve_Alpine_Manche");
    // Done inside the loop, after the load, so that it applies to the record each run is printed
    // from.
    if (manche && manche->GetRecord().Find("Heure_depart") >= 0) manche->GetRecord().SetHeureDepartFormat();
    y = LineTop(h);
    At(L, y, run == 1 ? "1ière Manche  : "_w : "2ème Manche  : "_w);
    At(L + 200, y, gates);
    At(L + 1200, y, "Heure départ : "_w + Value("Epreuve_Alpine_Manche", "Heure_depart"));
    y = LineTop(h);
    At(L + 200, y, "Nom du traceur : " + Value("Epreuve_Alpine_Manche", "Nom_traceur"));
    At(L + 1200, y, "Code : " + Value("Epreuve_Alpine_Manche", "Matricule_traceur"));
  }
  Rule(25);
  PrintOfficialRow("[N B U]", "JURY", "NOMS-PRENOMS", "NAT/CR", "CODE");
  SetY(GetY() + 40);
  struct Jury {
    const char *label, *name, *nation, *code;
  };
  // Each entry pairs a printed label with the three columns of "Epreuve_Alpine" for that person.
  // The mixed case of the names does not matter, as Value ignores it.
  for (const Jury& j : {Jury{"DELEGUE TECHNIQUE", "Nom_dt", "Code_Nation_dt", "Code_dt"},
                        Jury{"ARBITRE", "Nom_arbitre", "Code_nation_arbitre", "Code_arbitre"},
                        Jury{"ASSISTANT", "Nom_arbitre_assistant", "Code_nation_arbitre_ass", "Code_arbitre_assistant"},
                        Jury{"DIRECTEUR", "Nom_directeur_epreuve", "Code_nation_directeur_epreuve",
                             "Code_directeur_epreuve"}})
    PrintOfficialRow("", j.label, Value("Epreuve_Alpine", j.name), Value("Epreuve_Alpine", j.nation),
                     Value("Epreuve_Alpine", j.code));
  Rule(25);
  PrintOfficialRow("", "CHRONOMETREUR", Value("Epreuve_Alpine", "Nom_chronometreur"),
                   Value("Epreuve_Alpine", "Code_Nation_chronometreur"), Value("Epreuve_Alpine", "Code_chronometreur"));
  const Official it = FindOfficial("VSN_INFORMATIQUE", 1);
  PrintOfficialRow("", "INFORMATIQUE", it.identite, it.nation, it.code);
  // Tries ten places at most. One without a label is passed over rather than ending the loop, so a
  // later one with a label still prints.
  for (int k = 1; k <= 10; ++k) {
    const Official o = FindOfficial("VSN_AUTRE", k);
    if (!o.label.IsEmpty()) PrintOfficialRow("", o.label, o.identite, o.nation, o.code);
  }
  Rule(25);
  y = LineTop(h);
  At(L, y, "Numéro de liste Points utilisées : "_w + Value("Evenement", "Code_liste"));
  // The formats are set before the lines that read these columns, because Value returns the
  // field's formatted text. All four figures show two decimals.
  if (CSqlTable* t = m_base->GetTable("Epreuve_Alpine")) {
    t->SetFormat("Additif_pena", "%6.2lf");
    t->SetFormat("Correction_pena", "%6.2lf");
  }
  if (CSqlTable* t = m_base->GetTable("Epreuve")) {
    t->SetFormat("Penalite_calculee", "%6.2lf");
    t->SetFormat("Penalite_appliquee", "%6.2lf");
  }
  y = LineTop(h);
  // The third position is a right edge here: the texts are set flush right at L + 300 and L +
  // 1200, so the figures of this line and the next end at the same places.
  DocWrite(m_doc, L, y, L + 300, FREE, "[N R]Additif de circuit : " + Value("Epreuve_Alpine", "Additif_pena"));
  DocWrite(m_doc, L, y, L + 1200, FREE, "[N R]Valeur de Correction : " + Value("Epreuve_Alpine", "Correction_pena"));
  y = LineTop(h);
  DocWrite(m_doc, L, y, L + 300, FREE, "[N R]Pénalité calculée : "_w + Value("Epreuve", "Penalite_calculee"));
  DocWrite(m_doc, L, y, L + 1200, FREE, "[N R]Pénalité appliquée : "_w + Value("Epreuve", "Penalite_appliquee"));
  Rule(40);
  y = LineTop(h);
  At(L, y, "Commentaires éventuels du D.T. : "_w);
  y = LineTop(h);
  At(L, y, Value("Epreuve_Transfert", "Commentaire"));
  Rule(40);
  y = LineTop(h);
  // Only an "O" prints OUI; an empty or missing answer prints NON.
  At(L, y, "Cet événement a t-il fait l'objet d'une déclaration d'accident : "_w +
               CString(Value("Epreuve_Transfert", "Declaration_accident") == "O" ? "OUI" : "NON"));
  y = LineTop(h);
  // Again a yes for a single value: any management code other than 12, or none, prints NON.
  At(L, y, "Epreuve à homologuer : "_w + CString(Value("Epreuve", "Code_gestion") == "12" ? "OUI" : "NON"));
  // Asks for the full 150 of the signature box, so that the date, the box and its caption stay on
  // the same page.
  y = LineTop(150);
  At(L, y, "Date : " + Value("Epreuve", "Date_calendrier") + "   Code du D.T. comme signature : " +
               Value("Epreuve_Alpine", "Code_dt"));
  if (m_doc) m_doc->Box(L + R / 2, y, R, y + 150);
  // The caption ends 50 before the left side of the box, level with its upper part.
  DocWrite(m_doc, L, y + 50, L + R / 2 - 50, FREE, "[N R]Signature du D.T");
  // Set from y, not from where the text ended, because the box goes lower than the lines beside
  // it.
  SetY(y + 150);
  Rule(40);
  y = LineTop(h);
  At(L, y, "[N B U]Transmission des résultats"_w);
  SetY(GetY() + 40);
  // The hour appears in the format given to "Evenement_Transfert" at the start of this method,
  // which has to be set before this line.
  y = LineTop(h);
  At(L, y, "Date : " + Value("Evenement_Transfert", "Date_transmission") + "  Heure : " +
               Value("Evenement_Transfert", "Heure_transmission"));
  y = LineTop(h);
  At(L, y, "Moyen de transmission : " + Value("Evenement_Transfert", "Type_transmission"));
  SetY(GetY() + 40);
  y = LineTop(h);
  At(L, y, "Nom du responsable transmission : " + Value("Evenement_Transfert", "Qualite_transmetteur"));
  y = LineTop(h);
  At(L, y, "Signature :");
}

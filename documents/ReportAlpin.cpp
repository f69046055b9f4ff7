/*
 * Lays out the fixed blocks of an alpine race document around its rows: title, jury and course,
 * footer, delegate's lines. The constructor makes one race current and keeps its code in m_race;
 * PrintHeader puts the Epreuve record back on that race, or on one of the results' category, and
 * calls PrintJury on the first page. The printed values come from the records loaded in the base,
 * so each load has to come before the fields that depend on it.
 */
#include "documents/ReportAlpin.h"

#include <cstdlib>
#include <vector>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "points/Penalty.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlRecord.h"
#include "ui/dialogs/MyDialog.h"

namespace {

// The forerunners of a run: name and nation.
struct Forerunner {
  CString nom, nation;
};

}  // namespace

const char* CReportAlpin::NoRaceMessage() {
  return "Impression impossible : l'événement n'a aucune épreuve ! "_w;
}

CReportAlpin::CReportAlpin(bool show, CBase* base, const CString& name, const CString& title,
                           CSqlTableChrono* results, CWnd* parent, ReportRunOptions* options)
    : CReportSki(parent, name, title, results, base, show, options, true) {
  // Without a base m_race keeps its 1, and the four print methods leave on their own test of
  // m_base.
  if (!m_base) return;
  CSqlTable* epreuve = m_base->GetTable("Epreuve");
  if (!epreuve || epreuve->GetNbRows() == 0) {
    // The header reads the race: without one there is no document.
    AfxMessageBox(NoRaceMessage(), MB_OK);
    // The pointer is cleared after closing because PrintHeader, PrintJury and PrintTrailer take a
    // null m_doc as the sign that there is nothing to print on.
    if (m_doc) CloseDocument(m_doc);
    m_doc = nullptr;
    return;
  }
  // The category's race has to be selected first: the next line takes whichever race is then
  // current as the document's own.
  if (m_results) SelectEpreuveOfCategory(*m_base, *m_results);
  m_race = m_base->GetCodeEpreuve();
  m_base->LoadEpreuveAlpine(m_base->GetCodeEvenement(), m_race);
}

CReportAlpin::~CReportAlpin() = default;

// The title lines of PrintHeader pass GetY() anew each time and so count on the write moving the
// cursor; PrintJury and PrintTrailer compute their own y, and calls with the same y share one
// line.
void CReportAlpin::Text(int x1, int y, int x2, const CString& text) { DocWrite(m_doc, x1, y, x2, FREE, text); }

// Answers -1 when the event table or its Code column is absent.
int CReportAlpin::EventCode() const {
  CSqlTable* t = m_base ? m_base->GetTable("Evenement") : nullptr;
  return t && t->GetRecord().Find("Code") >= 0 ? t->GetRecord().GetLong("Code") : -1;
}

void CReportAlpin::PrintHeader() {
  if (!m_doc || !m_base) return;
  CSqlTable* epreuve = m_base->GetTable("Epreuve");
  if (!epreuve || epreuve->GetNbRows() == 0) return;
  // Row of the document's race. Row 0 stands in when no row has its code, which is a valid row
  // since the table was just found not to be empty.
  auto own = [&] {
    for (int r = 0; r < epreuve->GetNbRows(); ++r)
      if (!epreuve->IsNull("Code_epreuve", r) && epreuve->GetLong("Code_epreuve", r) == m_race) return r;
    return 0;
  };
  epreuve->LoadRow(own());
  bool categoryRace = false;
  if (m_results && !m_results->m_categ.IsEmpty()) {
    if (!m_racesLoaded) m_base->LoadEpreuves(EventCode());
    m_racesLoaded = true;
    // The document's own race when it is of the category; another race of
    // the same category and sex is not it.
    auto fits = [&](int r) {
      return epreuve->GetString("Code_categorie", r) == m_results->m_categ &&
             epreuve->GetString("Sexe", r) == m_results->m_sexe;
    };
    // Searched again, since LoadEpreuves may have refilled the table and the row found before it
    // need not hold the same race.
    const int mine = own();
    // Step -1 stands for the document's own row, then the rows follow from 0. With mine = 2 and
    // four rows the tries are 2, 0, 1, 2, 3, and the first fit ends the loop. The range test
    // covers a reload that left no row.
    for (int k = -1; k < epreuve->GetNbRows() && !categoryRace; ++k) {
      const int r = k < 0 ? mine : k;
      if (r < epreuve->GetNbRows() && fits(r)) {
        epreuve->LoadRow(r);
        categoryRace = true;
      }
    }
    // No race fits, so the record returns to the document's own race; categoryRace stays false and
    // the title gets no sex.
    if (!categoryRace) epreuve->LoadRow(mine);
  }
  PrintPageLogos(m_doc);
  if (!m_image.IsEmpty()) {
    // The fit mode is put back after the drawing so that later pictures keep theirs. The picture
    // fills the area between the margins, and the cursor returns to the top margin so that the
    // text starts there.
    const int fit = m_doc->Context().m_pictureFit;
    m_doc->SetPictureFit(2);
    DocPicture(m_doc, LEFTMARGIN, TOPMARGIN, RIGHTMARGIN, BOTTOMMARGIN, m_image);
    m_doc->SetPictureFit(fit);
    SetY(Resolve(TOPMARGIN));
  }
  if (m_doc->GetInsertPage() != 1) {
    PrintColumnTitles();
    return;
  }
  const int L = Resolve(LEFTMARGIN), R = Resolve(RIGHTMARGIN);
  // The new opening replaces the first character of the header font, so that both make a single
  // format prefix.
  const CString prefix = "[N CE " + m_fntHeader.Mid(1);
  Text(L, GetY(), R, prefix + Field("Evenement", "Nom"));
  // Loads the discipline of the race chosen above, before its label is read.
  m_base->LoadDisciplineEpreuve(epreuve->GetRecord());
  CString discipline = Field("Discipline", "Libelle");
  // A selection's own label wins over the sex. The sex is added just for a race of the category,
  // and a value other than M or F reads as both.
  if (m_results && !m_results->m_libelleSelection.IsEmpty()) {
    discipline += " " + m_results->m_libelleSelection;
  } else if (categoryRace) {
    const CString sexe = Field("Epreuve", "Sexe");
    discipline += sexe == "M" ? " Hommes" : sexe == "F" ? " Dames" : " Hommes & Dames";
  }
  Text(L, GetY(), R, prefix + discipline);
  Text(L, GetY(), R, prefix + m_title);
  SetY(GetY() + m_rowHeight);
  if (m_entetePlus) PrintJury();
  PrintColumnTitles();
}

void CReportAlpin::PrintJury() {
  if (!m_doc || !m_base) return;
  const int e = EventCode();
  const int own = m_base->GetCodeEpreuve();
  m_base->LoadEpreuveAlpineManche(e, 1, own);
  const bool national = m_base->GetCodeEntite() != "FIS";
  const int L = Resolve(LEFTMARGIN), R = Resolve(RIGHTMARGIN);
  // Quarter points of the width: L = 100 and R = 1900 give Q1 = 550, M = 1000 and Q3 = 1450.
  // Labels start at L and M, most values at Q1 and Q3.
  const int M = (L + R) / 2, Q1 = (L + M) / 2, Q3 = (R + M) / 2;
  const int h = m_headerPlusHeight;
  const int runs = m_base->GetNbManches();

  CSqlTable* manche = m_base->GetTable("Epreuve_Alpine_Manche");
  // The loaded record serves as the column layout for both runs. Its values are cleared before
  // each select, so that a run without a stored row does not show those of the run loaded above.
  CSqlRecord run1 = manche ? manche->GetRecord() : CSqlRecord();
  CSqlRecord run2 = run1;
  CSqlEngine* engine = m_base->GetEngine();
  CString sql;
  std::vector<Forerunner> forerunners[2];
  CSqlTable* ouvreurs = m_base->GetTable("Epreuve_Alpine_Manche_Ouvreur");
  // Both runs are read whatever the number of runs; that number decides later what is printed.
  for (int run = 1; run <= 2; ++run) {
    CSqlRecord& record = run == 1 ? run1 : run2;
    record.SetNullAll();
    sql.Format("Select * From Epreuve_Alpine_Manche Where Code_evenement = %-d And Code_epreuve = %d And Code_manche = %d ",
               e, own, run);
    if (engine && record.GetFieldCount() > 0) engine->Select(sql, &record);
    if (record.Find("Heure_depart") >= 0) record.SetHeureDepartFormat();
    if (engine && ouvreurs) {
      sql.Format("Select * From Epreuve_Alpine_Manche_Ouvreur Where Code_evenement = %-d And Code_epreuve = %d And "
                 "Code_manche = %d Order By Code",
                 e, own, run);
      // The same table is refilled for each run, so its rows are copied out before the next pass.
      // Their order by Code decides which letter each forerunner gets.
      engine->SelectInto(ouvreurs, sql, true, -1, 10);
      for (int r = 0; r < ouvreurs->GetNbRows(); ++r)
        forerunners[run - 1].push_back({ouvreurs->GetString("Nom", r), ouvreurs->GetString("Nation", r)});
    }
  }
  CSqlTable* epreuve = m_base->GetTable("Epreuve");
  if (epreuve) m_base->LoadDisciplineEpreuve(epreuve->GetRecord());
  const CString discipline = Field("Discipline", "Code");
  // The course comes from the first run alone and is loaded before the Pistes fields are read; a
  // blank code counts as 0.
  m_base->LoadPiste("ALP", std::atoi(FieldOf(run1, "Code_piste")));
  auto nation = [](const CString& code) { return "[N R](" + code + ")"; };
  // One line of the left half: label, name and nation at the same y. The nation ends 50 units
  // before the middle, which keeps it off the right half.
  auto official = [&](int y, const char* label, const char* nom, const char* code) {
    Text(L, y, M, label);
    Text(Q1, y, M, Field("Epreuve_Alpine", nom));
    Text(Q1, y, M - 50, nation(Field("Epreuve_Alpine", code)));
  };

  int y = GetY();
  Text(L, y, M, m_fntHeaderPlus + "JURY DE COMPETITION");
  Text(M, y, R, "CARACTERISTIQUES DE LA PISTE");
  y += 2 * h;
  Text(L, y, Q1, national ? "DELEGUE VSN" : "DELEGUE FIS");
  Text(Q1, y, M, Field("Epreuve_Alpine", "Nom_dt"));
  Text(Q1, y, M - 50, nation(Field("Epreuve_Alpine", "Code_Nation_dt")));
  Text(M, y, R, "PISTE");
  Text(M, y, R, "[N R]" + Field("Pistes", "Nom_piste"));
  y += h;
  official(y, "ARBITRE", "Nom_arbitre", "Code_nation_arbitre");
  const CString depart = FieldOf(run1, "Altitude_Depart"), arrivee = FieldOf(run1, "Altitude_Arrivee");
  Text(M, y, R, "DEPART");
  Text(Q3, y, R, "[N R]" + depart + " m");
  y += h;
  // Other disciplines leave the left half of this line blank; y advances all the same because the
  // right half uses it.
  if (discipline == "DH" || discipline == "SG")
    official(y, "ARBITRE ASSISTANT", "Nom_arbitre_assistant", "Code_nation_arbitre_ass");
  Text(M, y, R, "ARRIVEE");
  Text(Q3, y, R, "[N R]" + arrivee + " m");
  y += h;
  official(y, "DIRECTEUR D'EPREUVE", "Nom_directeur_epreuve", "Code_nation_directeur_epreuve");
  Text(M, y, R, "DENIVELEE");
  // The drop is start minus finish: 2100 and 1650 give 450 m. A blank altitude counts as 0.
  Text(Q3, y, R, FormatInt("[N R]%-ld m", std::atoi(depart) - std::atoi(arrivee)));
  y += h;
  Text(M, y, R, "HOMOLOGATION PISTE");
  Text(Q3, y, R, "[N R]" + Field("Pistes", national ? "Homologation_vsn" : "Homologation_fis"));
  y += h;
  Text(M, y, R, "HOMOLOGATION CHRONO");
  Text(Q3, y, R, "[N R]" + Field("Epreuve_Alpine", "Homologation_chrono"));
  y += h;
  Text(Q1, y, M, "1ère MANCHE"_w);
  if (runs > 1) Text(Q3, y, R, "2ème MANCHE"_w);
  y += h;
  Text(L, y, M, "TRACEUR");
  Text(Q1, y, M, FieldOf(run1, "Nom_traceur"));
  Text(Q1, y, M - 50, nation(FieldOf(run1, "Code_nation_traceur")));
  if (runs > 1) {
    Text(Q3, y, R, FieldOf(run2, "Nom_traceur"));
    Text(Q3, y, R, nation(FieldOf(run2, "Code_nation_traceur")));
  }
  y += h;
  const int f = y;
  Text(L, f, M, "OUVREUR(S)");
  // The five letters are printed even when fewer forerunners are known.
  for (int i = 0; i < 5; ++i) {
    const int yi = f + i * h;
    CString letter;
    letter.Format("[N R] - %c -", 'A' + i);
    Text(L, yi, Q1 - 50, letter);
    if (i < static_cast<int>(forerunners[0].size())) {
      Text(Q1, yi, M, forerunners[0][i].nom);
      Text(Q1, yi, M - 50, nation(forerunners[0][i].nation));
    }
    // The right half holds the second run's forerunners. A downhill in one run continues the first
    // run's list there instead: i = 0 shows index 5 under F and i = 4 shows index 9 under J. Other
    // races in one run leave it empty.
    const std::vector<Forerunner>* right = nullptr;
    int index = i;
    char first = 'A';
    if (runs > 1) {
      right = &forerunners[1];
    } else if (discipline == "DH") {
      right = &forerunners[0];
      index = i + 5;
      first = 'F';
    }
    if (right) {
      letter.Format("[N R]- %c -", first + i);
      Text(M, yi, Q3 - 50, letter);
      if (index < static_cast<int>(right->size())) {
        Text(Q3, yi, R, (*right)[index].nom);
        Text(Q3, yi, R, nation((*right)[index].nation));
      }
    }
  }
  // Five forerunner lines and a blank one.
  y = f + 6 * h;
  Text(L, y, M, "NB DE PORTES");
  Text(Q1, y, M, FieldOf(run1, "Nombre_de_portes"));
  if (runs > 1) Text(Q3, y, R, FieldOf(run2, "Nombre_de_portes"));
  // The line exists for these two disciplines alone, so the block's height varies and what follows
  // is placed from y.
  if (discipline == "GS" || discipline == "SG") {
    y += h;
    Text(L, y, M, "NB DE CHANG. DE DIRECTION");
    Text(Q1, y, M, FieldOf(run1, "Changement_de_directions"));
    if (runs > 1) Text(Q3, y, R, FieldOf(run2, "Changement_de_directions"));
  }
  y += h;
  Text(L, y, M, "HEURE DE DEPART");
  Text(Q1, y, M, FieldOf(run1, "Heure_depart"));
  if (runs > 1) Text(Q3, y, R, FieldOf(run2, "Heure_depart"));
  int w = y + h;
  // A start list has no weather line, and the block closes up by that height.
  if (m_name.Find("_DEPART_") < 0) {
    Text(L, w, M, "TEMPS : " + Field("Epreuve_Alpine", "Meteo_course"));
    Text(L + (R - L) / 3, w, Q3, "NEIGE : " + Field("Epreuve_Alpine", "Neige_course"));
    Text(L + 2 * (R - L) / 3, w, R,
         "TEMPERATURE D:" + Field("Epreuve_Alpine", "Temperature_neige_depart") + "°C A: "_w +
             Field("Epreuve_Alpine", "Temperature_neige_arrivee") + "°C "_w);
    w += h;
  }
  m_doc->Line(L, w, R, w);
  CString penalty = " ";
  CSqlTable* race = m_base->GetTable("Epreuve");
  // The penalty stays blank on a document with DEPART in its name and while the column is absent
  // or null.
  if (m_name.Find("DEPART") < 0 && race && race->GetRecord().Find("Penalite_appliquee") >= 0 &&
      !race->GetRecord().IsNullAt(race->GetRecord().Find("Penalite_appliquee")))
    penalty = FormatDouble("%6.2lf", race->GetRecord().GetDouble("Penalite_appliquee"));
  Text(L, w, R, "PENALITE DE L'EPREUVE : " + penalty + "    (Liste Points N°"_w + Field("Evenement", "Code_liste") + ")");
  Text(Q3, w, R, "[N R]F = " + Field("Discipline", "Facteur_f"));
  w += h;
  m_doc->Line(L, w, R, w);
  SetY(w + m_rowHeight);
}

void CReportAlpin::PrintTrailer() {
  if (!m_doc || !m_base || m_piedPage == 0) return;
  const int y0 = Resolve(BOTTOMMARGIN);
  // Shrinks this page's bottom margin so that five trailer heights fit below y0: a page of 2970
  // with y0 = 2700 and a height of 40 leaves 70.
  m_doc->SetPageBottomMargin(m_doc->GetPageHeight() - y0 - 5 * m_trailerHeight, m_doc->GetInsertPage());
  const int L = Resolve(LEFTMARGIN), R = Resolve(RIGHTMARGIN);
  // Written without any text, to set the font for the footer lines, which bring none of their own.
  Text(L, y0, R, m_fntTrailer);
  CString place = Field("Epreuve", "Date_epreuve") + " / " + Field("Evenement", "Station") + " (";
  for (const char* column : {"Code_nation", "Code_comite", "Code_club"}) {
    const CString part = Field("Evenement", column);
    if (part.IsEmpty()) continue;
    // A closing "(" means that no code has been added yet. Codes A, empty and C give (A-C),
    // without a doubled hyphen.
    if (place.Right(1) != "(") place += "-";
    place += part;
  }
  place += ") / " + Field("Evenement", "Organisateur");
  Text(L, y0, R, place);
  CString right = "[N R] " + Field("Epreuve", Field("Epreuve", "Code_entite") == "FIS" ? "Fichier_transfert_int"
                                                                                        : "Fichier_transfert");
  const CString liste = Field("Evenement", "Code_liste");
  if (!liste.IsEmpty()) right += " (Liste N° "_w + liste + ")";
  right += "   " + FormatInt("Page n°%-ld"_w, m_doc->GetInsertPage());
  Text(L, y0, R, right);
  const int y1 = y0 + m_trailerHeight;
  m_doc->Line(L, y1, R, y1);
  Text(L, y1, R, CString("VSN-Ski Version ") + kNivaloVersion + " (nivalo, pour la fédération VSN et les écoles de ski KLE)"_w);
  Text(L, y1 + m_trailerHeight, R, Field("Evenement", "Commentaire"));
}

void CReportAlpin::PrintLastRow() {
  if (!m_base || m_name.Find("RESULTAT_COURSE_OFFICIEL") < 0 || m_base->GetCodeEntite() == "KLE") return;
  // Two blank rows and two lines are reserved together, so that a page change does not part the
  // delegate's title from the name.
  NeedHeight(4 * m_rowHeight);
  SetY(GetY() + 2 * m_rowHeight);
  const int L = Resolve(LEFTMARGIN);
  DocWrite(m_doc, L, GetY(), FREE, -m_rowHeight, m_fntEveryRow + "Le Délégué Technique"_w);
  // The delegate's fields are read from the record loaded here, that of the base's current race.
  m_base->LoadEpreuveAlpine(m_base->GetCodeEvenement(), m_base->GetCodeEpreuve());
  DocWrite(m_doc, L, GetY(), FREE, -m_rowHeight,
           m_fntEveryRow + Field("Epreuve_Alpine", "Nom_dt") + " (" + Field("Epreuve_Alpine", "Code_dt") + " - " +
               Field("Epreuve_Alpine", "Code_Nation_dt") + " )");
}

/*
 * Prints the header, jury block, footer and closing block of a Nordic race, reading most values
 * from the current records of the shared database object. The keeper copies those records before
 * the constructor loads anything and puts them back at destruction. On page one PrintHeader picks
 * the race row, then loads the Nordic and discipline records that belong to it; PrintJury reads
 * its fields from these, so that order matters. Later pages get only the logos, the background
 * picture and the column titles.
 */
#include "documents/ReportNordique.h"

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlRecord.h"
#include "ui/dialogs/MyDialog.h"

// The present flag tells a table that did not exist at the start from one whose record was saved,
// so the destructor writes back only what was really taken.
struct NordicRecordsKeeper::Saved {
  struct Kept {
    const char* table;
    bool present = false;
    CSqlRecord record;
  };
  Kept kept[4] = {{"Epreuve", false, {}}, {"Discipline", false, {}}, {"Epreuve_Nordique", false, {}}, {"Epreuve_Transfert", false, {}}};
  int event = -1;
  int manche = 1;
};

// With a null base m_kept stays empty, and the destructor uses that as its sign to do nothing.
NordicRecordsKeeper::NordicRecordsKeeper(CBase* base) : m_keptBase(base) {
  if (!base) return;
  m_kept = std::make_unique<Saved>();
  m_kept->event = base->GetCodeEvenement();
  m_kept->manche = base->GetManche();
  for (Saved::Kept& k : m_kept->kept)
    if (CSqlTable* t = base->GetTable(k.table)) {
      k.present = true;
      k.record = t->GetRecord();
    }
}

// The order counts: the race list is reloaded first, since a reload after the records were put
// back could replace the current one. It is skipped when the database object has moved to another
// event. The run is set last, so it is the value that remains.
NordicRecordsKeeper::~NordicRecordsKeeper() {
  if (!m_kept) return;
  // The races of the event the document began on, then the records.
  if (m_kept->event >= 0 && m_keptBase->GetCodeEvenement() == m_kept->event) m_keptBase->LoadEpreuves(m_kept->event);
  for (Saved::Kept& k : m_kept->kept)
    if (k.present)
      if (CSqlTable* t = m_keptBase->GetTable(k.table)) t->GetRecord() = k.record;
  m_keptBase->GetNombreManches();
  m_keptBase->SetManche(m_kept->manche);
}

// Cells of -600 to -799, -499 to -1 and 0 count only as registered. For 95000, -500, -800, -600
// and null the result is 5 registered, 1 ranked, 1 retired, 1 disqualified and 3 starters. Without
// a "Tps" column only the registered figure is filled.
NordicFigures NordicFigures::Of(const CSqlTable& results) {
  NordicFigures f;
  f.registered = results.GetNbRows();
  const int tps = results.FindColumn("Tps");
  if (tps < 0) return f;
  for (int r = 0; r < results.GetNbRows(); ++r) {
    if (results.IsNullAt(tps, r)) continue;
    const long t = results.GetLongAt(tps, r);
    if (t >= 1)
      ++f.ranked;
    else if (t >= -599 && t <= -500)
      ++f.retired;
    else if (t <= -800)
      ++f.disqualified;
    else
      continue;
    ++f.starters;
  }
  return f;
}

// The brackets are printed even when nation and committee are both empty, giving "Lieu () /
// Organiser".
CString CReportNordique::FooterPlace(const CString& lieu, const CString& nation, const CString& comite,
                                     const CString& organisateur) {
  CString place = lieu + " (";
  if (!nation.IsEmpty()) place += nation;
  if (!comite.IsEmpty()) {
    // A place still ending in "(" has received no nation, so the hyphen is left out: "Lieu (MB)"
    // instead of "Lieu (-MB)".
    if (place.Right(1) != "(") place += "-";
    place += comite;
  }
  return place + ") / " + organisateur;
}

// The keeper comes first among the bases, so the Nordic record is saved before the load in the
// body replaces it.
CReportNordique::CReportNordique(bool show, CBase* base, const CString& name, const CString& title,
                                 CSqlTableChrono* results, CWnd* parent, ReportRunOptions* options,
                                 bool computeTotal)
    : NordicRecordsKeeper(base), CReportSki(parent, name, title, results, base, show, options, computeTotal) {
  if (!m_base) return;
  // Remembered here because PrintHeader may make another race current, after which the database
  // object no longer tells which one the document began on.
  m_race = m_base->GetCodeEpreuve();
  m_base->LoadEpreuveNordique(m_base->GetCodeEvenement(), m_race);
}

CReportNordique::~CReportNordique() = default;

void CReportNordique::Text(int x1, int y, int x2, const CString& text) { DocWrite(m_doc, x1, y, x2, FREE, text); }

// Gives -1 when there is no database object, no event table or no "Code" column.
int CReportNordique::EventCode() const {
  CSqlTable* t = m_base ? m_base->GetTable("Evenement") : nullptr;
  return t && t->GetRecord().Find("Code") >= 0 ? t->GetRecord().GetLong("Code") : -1;
}

void CReportNordique::PrintHeader() {
  if (!m_doc) return;
  PrintPageLogos(m_doc);
  if (!m_image.IsEmpty()) {
    // The picture fit is a setting of the whole document, so the former value is put back for
    // whatever is drawn next. The cursor then returns to the top margin, and the header text
    // prints over the picture.
    const int fit = m_doc->Context().m_pictureFit;
    m_doc->SetPictureFit(2);
    DocPicture(m_doc, LEFTMARGIN, TOPMARGIN, RIGHTMARGIN, BOTTOMMARGIN, m_image);
    m_doc->SetPictureFit(fit);
    SetY(Resolve(TOPMARGIN));
  }
  const int L = Resolve(LEFTMARGIN), R = Resolve(RIGHTMARGIN);
  Text(L, GetY(), R, m_fntHeader);
  if (m_doc->GetInsertPage() > 1 || !m_base) {
    PrintColumnTitles();
    return;
  }
  CSqlTable* epreuve = m_base->GetTable("Epreuve");
  m_raceFound = false;
  if (m_results && !m_results->m_categ.IsEmpty() && epreuve) {
    m_base->LoadEpreuves(EventCode());
    // Falls back to row 0 when the race is not in the list. On an empty table that row does not
    // exist, which is why the callers compare it with the row count.
    auto own = [&] {
      for (int r = 0; r < epreuve->GetNbRows(); ++r)
        if (!epreuve->IsNull("Code_epreuve", r) && epreuve->GetLong("Code_epreuve", r) == m_race) return r;
      return 0;
    };
    // The document's own race when it is of the category; another race of
    // the same category, sex and distance is not it.
    auto fits = [&](int r) {
      return epreuve->GetString("Code_categorie", r) == m_results->m_categ &&
             epreuve->GetString("Sexe", r) == m_results->m_sexe &&
             epreuve->GetString("Distance", r) == m_results->m_distance;
    };
    const int mine = own();
    // The pass k = -1 tries the document's own row before the others. With own row 2 of three
    // races the order is 2, 0, 1, 2, and the loop ends at the first match.
    for (int k = -1; k < epreuve->GetNbRows() && !m_raceFound; ++k) {
      const int r = k < 0 ? mine : k;
      if (r < epreuve->GetNbRows() && fits(r)) {
        epreuve->LoadRow(r);
        m_raceFound = true;
      }
    }
    // Without a match the own race becomes current, but m_raceFound stays false, so the jury block
    // below prints only if the settings were changed.
    if (!m_raceFound && mine < epreuve->GetNbRows()) epreuve->LoadRow(mine);
    m_base->LoadEpreuveNordique(EventCode(), m_base->GetCodeEpreuve());
  }
  Text(L, GetY(), R, "[N CE]" + Translate(Field("Evenement", "Nom")));
  // The discipline is looked up from the current race record, so this has to follow the choice of
  // row above. Its label is used here and its factor in PrintJury.
  if (epreuve) m_base->LoadDisciplineEpreuve(epreuve->GetRecord());
  CString discipline = Field("Discipline", "Libelle");
  if (m_results && !m_results->m_libelleCateg.IsEmpty()) discipline += " " + m_results->m_libelleCateg;
  // Mid(1) drops the first character of the font string, because this text opens its own bracket
  // before it.
  Text(L, GetY(), R, "[N CE " + m_fntHeader.Mid(1) + Translate(discipline));
  Text(L, GetY(), R, "[N CE]" + Translate(m_title));
  SetY(GetY() + m_rowHeight);
  if (m_entetePlus && (m_raceFound || m_settingsChanged)) PrintJury();
  PrintColumnTitles();
}

// Parameters nom and nation are column names of "Epreuve_Nordique", not values. The nation's right
// edge lies 50 short of A, which keeps it clear of the next block.
void CReportNordique::Official(int y, int L, int M, int A, const CString& label, const char* nom,
                               const char* nation) {
  Text(L, y, A, label);
  Text(M, y, A, Field("Epreuve_Nordique", nom));
  Text(M, y, A - 50, "[N R](" + Field("Epreuve_Nordique", nation) + ")");
}

// Every line is placed from y0 and not from the cursor, so the three blocks stay level and an
// unused line in one does not shift the others.
void CReportNordique::PrintJury() {
  if (!m_doc || !m_base) return;
  const int L = Resolve(LEFTMARGIN), R = Resolve(RIGHTMARGIN);
  // A and B are the left edges of the second and third blocks; M, V and Q are where the values
  // begin. With L = 100 and R = 2000: A = 950, M = 525, B = 1600, V = 1275, W = 1550, Q = 1800.
  const int A = L + 850, M = (L + A) / 2, B = A + 650, V = (A + B) / 2, W = A + 600, Q = (R + B) / 2;
  const int h = m_headerPlusHeight;
  const int y0 = GetY();
  // The titles stand at y0 and row(1) is two heights lower, leaving one line empty between. With h
  // = 40, row(1) is y0 + 80 and row(8) is y0 + 360.
  auto row = [&](int k) { return y0 + (k + 1) * h; };
  const bool fis = m_base->GetCodeEntite() == "FIS";
  const CString activite = m_base->GetCodeActivite();
  const bool biathlon = activite == "BIATH";
  const bool startList = IsStartList();
  auto course = [&](int k, const CString& label, const CString& value) {
    Text(A, row(k), B, label);
    Text(V, row(k), W, "[N R]" + value);
  };
  auto info = [&](int k, const CString& label, const CString& value) {
    Text(B, row(k), R, label);
    Text(Q, row(k), R, "[N R]" + value);
  };
  // Without a result table the figures are all 0 and still print.
  const NordicFigures figures = m_results ? NordicFigures::Of(*m_results) : NordicFigures();
  auto count = [](long n) { return FormatInt("%-ld", n); };

  Text(L, y0, A, m_fntHeaderPlus);
  Text(L, y0, A, "JURY DE COMPETITION");
  Text(A, y0, B, "CARACTERISTIQUES DE LA PISTE");
  Text(B, y0, R, "RENSEIGNEMENTS");

  Official(row(1), L, M, A, fis ? "Délégué technique FIS"_w : "Délégué technique:"_w, "Nom_dt", "Code_Nation_dt");
  Text(A, row(1), B, "Nom de la piste:");
  Text(A, row(1), W, "[N R]" + Field("Epreuve_Nordique", "Piste"));
  Text(B, row(1), R, "Lieu:");
  Text(B, row(1), R, "[N R]" + Field("Epreuve_Nordique", "Lieu"));

  Official(row(2), L, M, A, fis ? "Assistant D.T. FIS" : "D.T. Adjoint :", "Nom_assistant",
           "Code_nation_assistant");
  course(2, "Distance de l'épreuve:"_w, Field("Epreuve", "Distance") + " Km");
  Text(B, row(2), R, "Catégorie:"_w);
  Text(B, row(2), R, "[N R]" + (m_results ? m_results->m_categ : CString()));

  Official(row(3), L, M, A, fis ? "Directeur d'Epreuve" : "Directeur d'Epreuve :", "Nom_directeur_epreuve",
           "Code_nation_directeur_epreuve");
  course(3, "Point le plus haut:", Field("Epreuve", "Point_haut") + " m");
  // Ski jumping prints neither style nor coefficient, so the third line of its right-hand block
  // stays empty.
  if (activite != "SAUT") {
    Text(B, row(3), R, "Style:  " + GetStyleLibelle(Field("Epreuve_Nordique", "Style")));
    const CString f = Field("Discipline", "Facteur_f");
    CSqlTable* discipline = m_base->GetTable("Discipline");
    Text(Q, row(3), R,
         f.IsEmpty() || !discipline ? CString("[N R]Coeff :")
                                    : FormatInt("[N R]Coeff :%4ld", discipline->GetRecord().GetLong("Facteur_f")));
  }

  // Biathlon is tested before FIS, so a FIS biathlon shows the jury member here; a race that is
  // neither leaves the line empty.
  if (biathlon)
    Official(row(4), L, M, A, "Membre du Jury :", "JugeB", "Code_nation_jugeB");
  else if (fis)
    Official(row(4), L, M, A, "Chef de Piste", "Nom_equipe1", "Code_nation_equipe1");
  course(4, "Point le plus bas:", Field("Epreuve", "Point_bas") + " m");
  info(4, "Inscrits ", count(figures.registered));

  course(5, "Montée totale:"_w, Field("Epreuve", "Montee_tot") + " m");
  // A start list shows only the number registered; starters, retired, disqualified and ranked are
  // left out.
  if (!startList) info(5, "Partants:", count(figures.starters));

  if (fis) Official(row(6), L, M, A, "Représentant FIS"_w, "Nom_equipe2", "Code_nation_equipe2");
  course(6, "Montée maximale:"_w, Field("Epreuve", "Montee_maxi") + " m");
  if (!startList) info(6, "Abandons:", count(figures.retired));

  if (biathlon)
    Official(row(7), L, M, A, "Chef de pas de tir:", "JugeA", "Code_nation_jugeA");
  else if (Field("Discipline", "Code") == "FP")
    Official(row(7), L, M, A, "Responsable Médical:"_w, "Nom_medecin", "Code_nation_medecin");
  // The FIS label names the homologation, in the same style as the value.
  if (fis) {
    Text(A, row(7), B, "[N B S 12]Homologation:");
    Text(V, row(7), W, "[N R B S 12]" + Field("Epreuve_Nordique", "Homologation"));
  } else {
    course(7, "Homologation:", Field("Epreuve_Nordique", "Homologation"));
  }
  if (!startList) info(7, "Disqualifiés:"_w, count(figures.disqualified));

  if (biathlon) {
    Text(L, row(8), A, "Type de Tirs:");
    Text(M, row(8), A, Field("Epreuve", "Tir") + " (" + Field("Epreuve", "Penalite_tir") + "s)");
  }
  if (!startList) info(8, "Classés:"_w, count(figures.ranked));

  // The line directly below row(8). It holds the penalty band of a result list or the start time
  // of a start document.
  const int y9 = y0 + 10 * h;
  if (!startList && m_name.Find("RESULTAT") >= 0 && m_results && !m_results->m_categ.IsEmpty()) {
    m_doc->Line(L, y9, R, y9);
    m_doc->Line(L, y9 + h, R, y9 + h);
    CString penalty = "PENALITE DE L'EPREUVE: ";
    CSqlTable* epreuve = m_base->GetTable("Epreuve");
    // An empty penalty field leaves the number out, so that a penalty not yet applied does not
    // read as 0.00; the list number prints either way.
    if (epreuve && !Field("Epreuve", "Penalite_appliquee").IsEmpty())
      penalty += FormatDouble("%-.2lf ", epreuve->GetRecord().GetDouble("Penalite_appliquee"));
    penalty += "Liste N°"_w + Field("Evenement", "Code_liste");
    Text(L, y9, B, penalty);
    CString f = "[N R]F=";
    CSqlTable* discipline = m_base->GetTable("Discipline");
    if (discipline && !Field("Discipline", "Facteur_f").IsEmpty())
      f += FormatInt("%-ld", discipline->GetRecord().GetLong("Facteur_f"));
    Text(Q, y9, R, f);
  }
  // The numbers given to Left here and below are the lengths of the names compared, 12 and 29.
  // Change a name and its number together, or the test can no longer match.
  if (Field("Epreuve_Nordique", "Depart") == "L" && m_name.Left(12) != "NOR_RESULTAT" && m_results &&
      !m_results->IsTeamRace()) {
    // The format is set on the record before Field reads the start time from it on the line after.
    if (CSqlTable* epreuve = m_base->GetTable("Epreuve"))
      if (epreuve->GetRecord().Find("Heure_depart") >= 0) epreuve->GetRecord().SetHeureDepartFormat();
    Text(A, y9, B, "Heure de Départ : "_w + Field("Epreuve", "Heure_depart"));
  }
  // For a pursuit with more than one run the time shown is the second start time of the first row.
  // With no rows or no such column the label prints alone.
  if (m_base->GetNbManches() > 1 && m_name.Left(29) == "NOR_DEPART_OFFICIEL_POURSUITE") {
    CString start = "Heure de Départ : "_w;
    if (m_results && m_results->GetNbRows() > 0 && m_results->FindColumn("Heure_depart2") >= 0)
      start += m_results->GetString("Heure_depart2", 0);
    Text(A, y9, B, start);
  }
  // The cursor is set from y9 whether or not that line was used, so the column titles start at the
  // same height in each case.
  SetY(y9 + h + m_rowHeight);
}

void CReportNordique::PrintTrailer() {
  if (!m_doc || m_piedPage == 0) return;
  const int t = m_trailerHeight;
  int y = Resolve(BOTTOMMARGIN);
  // Leaves room for five footer lines below y on this page. With a page height of 2970, y = 2700
  // and t = 40 the margin becomes 2970 - 2700 - 200 = 70.
  m_doc->SetPageBottomMargin(m_doc->GetPageHeight() - y - 5 * t, m_doc->GetInsertPage());
  const int L = Resolve(LEFTMARGIN), R = Resolve(RIGHTMARGIN);
  Text(L, y, R, m_fntTrailer);
  Text(L, y, R,
       Field("Epreuve", "Date_epreuve") + " / " +
           FooterPlace(Field("Epreuve_Nordique", "Lieu"), Field("Evenement", "Code_nation"),
                       Field("Evenement", "Code_comite"), Field("Evenement", "Organisateur")));
  Text(L, y, R,
       "[N R]" + Field("Epreuve", "Fichier_transfert") + " Liste N° "_w + Field("Evenement", "Code_liste") +
           FormatInt("  Page n°%-ld"_w, m_doc->GetInsertPage()));
  y += t;
  m_doc->Line(L, y, R, y);
  Text(L, y, R, CString("VSN-Ski Version ") + kNivaloVersion + " (nivalo, pour la fédération VSN)"_w);
  Text(L, y + t, R, Field("Evenement", "Commentaire"));
}

// Prints only for documents with "_OFFICIEL" in their name.
void CReportNordique::PrintLastRow() {
  if (m_name.Find("_OFFICIEL") < 0 || !m_base) return;
  const int r = m_rowHeight;
  // Three rows are asked for before the cursor moves: the two of the gap and the one of the
  // signature title.
  NeedHeight(3 * r);
  SetY(GetY() + 2 * r);
  const int L = Resolve(LEFTMARGIN);
  DocWrite(m_doc, L, GetY(), FREE, FREE, Translate("Le Délégué Technique"_w));
  // Reloaded for the current race, because the delegate's name, code and nation below are read
  // from this record.
  m_base->LoadEpreuveNordique(m_base->GetCodeEvenement(), m_base->GetCodeEpreuve());
  DocWrite(m_doc, L, GetY(), FREE, FREE,
           Field("Epreuve_Nordique", "Nom_dt") + " (" + Field("Epreuve_Nordique", "Code_dt") + " - " +
               Field("Epreuve_Nordique", "Code_Nation_dt") + " )");
  m_base->LoadEpreuveTransfert(m_base->GetCodeEvenement(), m_base->GetCodeEpreuve());
  if (Field("Epreuve_Transfert", "Reserve") != "PRINT") return;
  CString comment = Field("Epreuve_Transfert", "Commentaire");
  // Trimmed before the test, so a comment made only of blanks prints no box.
  comment.Trim();
  if (comment.IsEmpty()) return;
  AdvanceHeight(r);
  NeedHeight(4 * r);
  DocWriteBox(m_doc, L, GetY(), RIGHTMARGIN, FREE, m_fntEveryRow + comment);
}

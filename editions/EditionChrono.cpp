/*
 * Prints one list of the chronometry from a CSqlTableChrono, driven by the keys of a section of
 * the menu file. BeforeRun reworks the table in place (fixing, computing, sorting, filtering) and
 * loads the side tables that the bands read; EveryRow then prints the rows with their group or
 * status headings, and Finish drops temporary tables. The bands get their text through
 * ExpandVariables, which depends on m_currentRow: a valid index reads that row, another value
 * reads the table's current record. The steps of BeforeRun build on one another, so their order is
 * part of the result.
 */
#include "editions/EditionChrono.h"

#include <ctime>
#include <memory>

#include "documents/SkiercrossTableau.h"
#include "editionfiles/EditionFileName.h"
#include "editionfiles/EditionType.h"
#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/WinApp.h"
#include "platform/cp1252.h"
#include "points/Ouvreurs.h"
#include "results/WriteBack.h"
#include "results/ComputedColumns.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlChrono.h"
#include "sql/SqlDate.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"

namespace {

// The static is built at the first call, so a maker can be set whatever the order in which the
// program's files are initialised. Until one is set it tests false, and the callers check that
// before using it.
SprintQualifDialogMaker& SprintMaker() {
  static SprintQualifDialogMaker maker;
  return maker;
}
JumpFilterDialogMaker& JumpMaker() {
  static JumpFilterDialogMaker maker;
  return maker;
}

// Searching backwards from position 0 can match at the start alone, so a long text is not scanned
// to its end as find would do.
bool StartsWith(const CString& text, const char* prefix) { return text.str().rfind(prefix, 0) == 0; }

CString RunText(CBase* base) { return FormatInt("%-d", base ? base->GetManche() : 1); }

// The status text of a row cut before its first "-" (not the first character).
CString StatusGroupText(const CString& text) {
  const int dash = text.Find('-');
  return dash > 0 ? text.Left(dash) : text;
}

// The whole group text is compared, without regard to case: "abd" gives "ABANDONS" and "EL3" gives
// "ELIMINES TOUR N°3". "EL13", an empty text and unknown words fall through to "NON TRAITES".
CString StatusTitle(const CString& group) {
  static const char* const kTitles[][2] = {
      {"NQ", "NON QUALIFIES"},        {"ABD", "ABANDONS"},           {"ABS", "ABSENTS"},
      {"DSQ", "DISQUALIFIES"},        {"DNS", "D.N.S."},             {"DNF", "D.N.F."},
      {"IPD1", "INTERDIT DEPART M1"}, {"IPD2", "INTERDIT DEPART M2"}, {"IPD", "INTERDIT DEPART"},
      {"NPS1", "INTERDIT DEPART M1"}, {"NPS2", "INTERDIT DEPART M2"}, {"NPS", "INTERDIT DEPART"},
  };
  for (const auto& t : kTitles)
    if (group.CompareNoCase(t[0]) == 0) return t[1];
  for (int n = 1; n <= 12; ++n)
    if (group.CompareNoCase(FormatInt("EL%-d", n)) == 0) return "ELIMINES TOUR N°"_w + FormatInt("%-d", n);
  return "NON TRAITES";
}

}  // namespace

void SetSprintQualifDialogMaker(SprintQualifDialogMaker maker) { SprintMaker() = std::move(maker); }
void SetJumpFilterDialogMaker(JumpFilterDialogMaker maker) { JumpMaker() = std::move(maker); }

// False tells the caller not to go on. A null table gives false without a message; a failed fixing
// shows the table's own error text first.
bool FixOfficielOrSay(CSqlTableChrono* table) {
  if (!table) return false;
  if (table->FixOfficiel()) return true;
  ShowMessageBox(table->GetFixError(), "Information Fixation", MB_OK | MB_ICONERROR);
  return false;
}

CString FormatLocalTime(const char* pattern, time_t when) {
  if (!pattern || !*pattern) return CString();
  std::tm local{};
  if (!localtime_r(&when, &local)) return CString();
  char buffer[128];
  const size_t n = std::strftime(buffer, sizeof buffer, pattern, &local);
  // strftime returns 0 when the text does not fit in the 128 bytes, and the buffer's contents are
  // then undefined, so it must not be read.
  return n == 0 ? CString() : CString(buffer);
}

CEditionChrono::CEditionChrono(const char* section, CBase* base, const char* fileName, int menuType,
                               CSqlTableChrono* table)
    : CEditionInterface(base), m_table(table), m_menuType(menuType) {
  m_name = "CEditionChrono";
  Load(fileName, section);
  // Load has to come first, because KeyInt reads the section it loads. The run is added to the
  // title when the event has several: for run 2 the title ends in " Manche n°2".
  if (KeyInt("NeedActiveRun", 0) != 0 && base && base->GetNbManches() > 1)
    m_title += FormatInt(" Manche n°%-ld"_w, base->GetManche());
  // No row yet: CurrentRow returns -1 and the variables are expanded from the table's current
  // record.
  m_currentRow = -1;
}

CEditionChrono::~CEditionChrono() = default;

// ------------------------------------------------------------ files

CString CEditionChrono::TypeFileName(bool withEventTypes) {
  return GetAppFolder() + "Edition\\" + GetEditionType(m_base, withEventTypes) + ".INI";
}

// For menu type 3 the main file's CONTEXT/FILENAME decides: "THIS" is that file itself, another
// plain name is a file of the Edition folder, and "_AUTO_" or an empty value goes through the menu
// file of the competition's type.
CString CEditionChrono::GetContextFileName() {
  if (m_menuType != 3) return CEditionInterface::GetContextFileName();
  const CString edition = GetAppFolder() + "Edition\\";
  const CString value = m_main.GetStore().GetValue("CONTEXT", "FILENAME", "");
  if (!value.IsEmpty() && value != "_AUTO_") {
    if (value.CompareNoCase("THIS") == 0) return m_main.GetFileName();
    return edition + value + ".INI";
  }
  // "_AUTO_" leaves the event types out, an empty value counts them. For a race typed SKIERCROSS
  // with them and ALPIN without, "_AUTO_" reads ALPIN.INI and an empty value SKIERCROSS.INI. When
  // no type is found without them, "_AUTO_" falls through to the second lookup.
  if (value == "_AUTO_" && !GetEditionType(m_base, false).IsEmpty()) {
    CSqlIniFile type(TypeFileName(false));
    const CString name = type.GetValue("CONTEXT", "FILENAME", "");
    // An empty name would be the file ".INI", which never exists.
    return name.IsEmpty() ? GetDefaultContextFileName() : edition + name + ".INI";
  }
  CSqlIniFile type(TypeFileName(true));
  const CString name = type.GetValue("CONTEXT", "FILENAME", "");
  return name.IsEmpty() ? GetDefaultContextFileName() : edition + name + ".INI";
}

CString CEditionChrono::FileKey(const char* key) {
  // A missing key and an empty one differ: the missing key gives the type's menu file, while the
  // empty one gives an empty name, which ResolveEditionFileName returns as it is.
  if (!m_main.HasKey(key)) return TypeFileName(true);
  const CString value = Key(key);
  return value.CompareNoCase("THIS") == 0 ? m_main.GetFileName() : ResolveEditionFileName(value);
}

CString CEditionChrono::GetHeaderFileName() {
  return m_menuType == 3 ? FileKey("HeaderFileName") : CEditionInterface::GetHeaderFileName();
}
CString CEditionChrono::GetFirstHeaderFileName() {
  return m_menuType == 3 ? FileKey("FirstHeaderFileName") : CEditionInterface::GetFirstHeaderFileName();
}
CString CEditionChrono::GetTrailerFileName() {
  return m_menuType == 3 ? FileKey("TrailerFileName") : CEditionInterface::GetTrailerFileName();
}

// ------------------------------------------------------------ run

bool CEditionChrono::Prepare(CLytReportEnv* env) {
  // A list without this key needs no question and goes ahead. With it, a missing parent, table or
  // dialog maker, or a dialog that returns false, gives false before the table is touched.
  if (KeyInt("MancheSprint", 0) == 0) return true;
  if (!env || !env->m_parent || !m_table) return false;
  if (!SprintMaker()) return false;
  SprintQualifValues values;
  if (!SprintMaker()(env->m_parent, values)) return false;
  m_table->ComputeMancheSprint(values.run1, values.run2, values.total, values.runsFirst, values.fixCritere);
  return true;
}

void CEditionChrono::RemoveNotTimed() {
  const int column = m_table->FindColumn("Tps");
  // The index moves on only past a row that is kept, because a removal brings the next row to the
  // same index. A null time counts as 0 and goes too; without a "Tps" column the list is emptied.
  for (int r = 0; r < m_table->GetNbRows();) {
    if (column < 0 || m_table->GetLongAt(column, r, 0) == 0)
      m_table->RemoveRows(r);
    else
      ++r;
  }
}

void CEditionChrono::FillEmptyBibs() {
  m_table->Sort("Dossard");
  const int bib = m_table->FindColumn("Dossard");
  if (bib < 0) return;
  CSqlRecord& record = m_table->GetRecord();
  // One missing bib is inserted per turn, and the next turn compares the same following bib with
  // the row just added. With bibs 3 and 6: 6 > 3 + 1 inserts 4 at index 1, then 6 > 4 + 1 inserts
  // 5 at index 2, then 6 follows 5 and nothing is added. Numbers below the first bib are not
  // filled in. The first null bib ends the walk, and the bound on i limits the rows that a huge
  // bib number can create.
  for (int i = 1; i < m_table->GetNbRows() && i <= 50001; ++i) {
    if (m_table->IsNullAt(bib, i)) break;
    const int b = m_table->GetLongAt(bib, i);
    const int p = m_table->GetLongAt(bib, i - 1, 0);
    if (b > p + 1) {
      // The table's current record is reused for the inserted rows, so it is cleared first;
      // otherwise the values of an earlier row would be printed beside the "....".
      record.SetNullAll();
      record.SetLong("Dossard", p + 1);
      record.SetString("Identite", "....");
      record.SetString("Nom", "....");
      m_table->AddRow(&record, i);
    }
  }
}

void CEditionChrono::BuildStatChrono() {
  if (!m_base) return;
  // Removed first, so that a second run replaces the counts instead of adding a table of the same
  // name.
  m_base->RemoveTable("StatChrono");
  auto* stat = new CSqlTable("StatChrono");
  static const char* const kColumns[] = {"Total", "Partant", "Abandon", "Disqualifie", "Absent", "Classe"};
  for (const char* name : kColumns) stat->AddColumn(new CSqlField(new CSqlLong, name));
  int starters = 0, dnf = 0, dsq = 0, finished = 0;
  const int total = m_table ? m_table->GetNbRows() : 0;
  if (m_table) m_table->CountByStatus(starters, dnf, dsq, finished);
  CSqlRecord& r = stat->GetRecord();
  r.SetLong("Total", total);
  r.SetLong("Partant", starters);
  r.SetLong("Abandon", dnf);
  r.SetLong("Disqualifie", dsq);
  // Absent is what is left: 40 rows with 37 starters give 3. With no table the counts stay at 0,
  // and a band that reads StatChrono still finds its columns.
  r.SetLong("Absent", total - starters);
  r.SetLong("Classe", finished);
  m_base->AddTable(stat);
}

void CEditionChrono::AddComputedColumns() {
  CSqlTable& cells = m_main.m_cells;
  for (int c = 0; c < cells.GetNbRows(); ++c) {
    const CString ref = cells.GetString("Ref", c);
    if (!StartsWith(ref, "@")) continue;
    // The column is prepared in the table and the cell is redirected to the name it must be read
    // by. With an empty answer the cell keeps its reference, which is left to ExpandVariables.
    const CString readAs = PrepareComputedField(*m_table, ref);
    if (!readAs.IsEmpty() && readAs != ref) cells.SetString("Ref", c, readAs);
  }
}

// Does its work for the HANDI category grid alone. Times are weighted, then the rows are sorted,
// then ranked, so that the ranks follow the weighted times and not the measured ones.
void CEditionChrono::ComputeHandiCourseTime() {
  if (!m_base || m_base->GetCodeGrilleCategorie() != "HANDI") return;
  if (m_table->FindColumn("Tps_calcul") < 0)
    m_table->AddColumn(new CSqlField(new CSqlChrono, "Tps_calcul", m_table->GetFormat("Tps1")));
  const int chrono = m_table->FindColumn("Tps_chrono");
  const bool biathlon = m_base->GetCodeActivite() == "BIATH";
  for (int r = 0; r < m_table->GetNbRows(); ++r) {
    const int tps = chrono >= 0 ? m_table->GetLongAt(chrono, r, 0) : 0;
    if (tps <= 0) continue;
    // Point is a percentage: 95 on a time of 100000 gives 95000, with the fraction cut off. Rows
    // without a measured time are skipped above and keep the Tps they had.
    int t = static_cast<int>(m_table->GetDouble("Point", r) * tps / 100);
    m_table->SetLong("Tps_calcul", r, t);
    // The biathlon penalty goes into Tps but not into Tps_calcul, which was stored just before and
    // keeps the weighted time alone.
    if (biathlon) t += m_table->GetPenalite(r, 1);
    m_table->SetLong("Tps", r, t);
  }
  m_table->SortByTps(-1);
  const int clt = m_table->FindColumn("Clt"), tpsColumn = m_table->FindColumn("Tps");
  if (clt >= 0 && tpsColumn >= 0) m_table->RankColumn(clt, tpsColumn, "", "", false);
}

void CEditionChrono::ApplyOrderBy() {
  const CString orderBy = Key("OrderBy");
  // Without an OrderBy the rows keep their order, and the handicap times are not computed either.
  if (orderBy.IsEmpty()) return;
  ComputeHandiCourseTime();
  const CString run = RunText(m_base);
  CString text = orderBy;
  if (text != "@MANCHE" && text != "@COURSE") {
    // The macro's own name gives the column: for run 2, "@CLT_MANCHE" loses its "@", is cut at "_"
    // to "CLT", becomes "Clt" and ends as "Clt2". "@MANCHE" and "@COURSE" are passed on whole for
    // PrepareOrderBy to deal with.
    for (const char* macro : {"@RANG_MANCHE", "@CLT_MANCHE", "@CLTC_MANCHE", "@PTS_MANCHE"}) {
      if (!StartsWith(text, macro)) continue;
      CString column = CString(macro).Mid(1);
      column = column.Left(column.Find('_'));
      column = column.Left(1) + column.Mid(1).MakeLower();
      if (column == "Cltc") column = "Cltc";
      text.Replace(macro, column + run);
    }
    text.Replace("@TPS_MANCHE", "Tps" + run);
  }
  PrepareOrderBy(*m_table, text);
}

void CEditionChrono::ResolveStatusColumn() {
  const CString orderBy = Key("OrderBy");
  // A status column makes EveryRow print status headings in place of the group breaks, so it is
  // not set when the section has a GroupBy. The comparisons below use the key as written in the
  // file, not the text expanded by ApplyOrderBy, and they are exact: another spacing in the
  // FINAL_CLT order would not match.
  if (!Key("GroupBy").IsEmpty() || !StartsWith(orderBy, "@")) return;
  if (orderBy == "@COURSE")
    m_statusColumn = "Tps";
  else if (orderBy == "@FINAL_CLT, @FINAL_TPS, Dossard DESC")
    m_statusColumn = "@QUALIF_TPS";
  else if (orderBy == "@MANCHE")
    m_statusColumn = "Tps" + RunText(m_base);
  else if (orderBy == "@BEST_TIME" || orderBy == "@BEST_2TIME" || orderBy == "@BEST_3TIME")
    m_statusColumn = orderBy;
  else {
    if (orderBy.Find("OrderCateg") >= 0) m_table->AddOrderCateg();
    if (orderBy.Find("OrderCategSexe") >= 0) m_table->AddOrderCategSexe();
  }
}

void CEditionChrono::BeforeRun() {
  CEditionInterface::BeforeRun();
  const CString language = GetProfileString("PC", "LANGUAGE_EDITION", "FRA");
  // For "FRA" no language is set here, and Translate then leaves the source labels as they are.
  if (language != "FRA") m_translation.SetLanguage(language);
  if (!m_table || !m_base) return;
  // Variables used outside the rows, in a page header for instance, read the current record, so it
  // takes the first row's values.
  if (m_table->GetNbRows() > 0) m_table->GetRow(0)->CopyTo(m_table->GetRecord());

  const CString section = m_main.m_section;
  const bool officiel = section.Find("_OFFICIEL") >= 0;
  const CString activite = m_base->GetCodeActivite();
  const CString discipline = m_base->GetCodeDiscipline();
  const int evenement = m_base->GetCodeEvenement();
  const int runs = m_base->GetNbManches();

  // A fixing that wrote nothing stops the edition: what it would print is not what is stored.
  const auto fix = [this] {
    if (FixOfficielOrSay(m_table)) return true;
    // Returning from BeforeRun would not be enough by itself to stop the printing, so the engine
    // is switched off as well.
    if (m_engine) m_engine->m_active = false;
    return false;
  };
  // Bit 0 of the key or "_OFFICIEL" in the section name asks for the fixing. It precedes the steps
  // that remove untimed rows or insert placeholder ones, so that it works on the list before those
  // changes.
  if (((KeyInt("FixationOfficiel", 0) & 1) || officiel) && !fix()) return;
  // The removal has to come before the filling: the placeholder rows carry no time and would be
  // removed at once. With both keys, an untimed bib lying between two timed ones comes back as a
  // "...." row.
  if (KeyInt("RemoveNT", 0)) RemoveNotTimed();
  if (KeyInt("EmptyBib", 0)) FillEmptyBibs();
  if (KeyInt("InitInter", 0)) {
    for (int run = 1; run <= runs; ++run) m_table->InitInter(run);
    m_table->ComputeVitesses();
  }
  if (KeyInt("QualifFinal", 0)) {
    // The slalom parallel and "KO-2" disciplines skip the duels and the bracket and go straight to
    // the final ranking below.
    if (!IsDisciplineSlalomParallele(discipline, activite) && discipline != "KO-2") {
      m_table->ComputeDuels();
      // Not shown: the bracket writes the criteria the list then ranks by.
      CWinApp* app = AfxGetApp();
      PrintSkiercrossTableau("", m_table, m_base, app ? app->GetHostWnd() : nullptr, "", "", false);
    }
    m_table->ComputeQualifFinal(true);
    // An official list is fixed again after this computing, because the first fixing took place
    // before the ranking was changed. The two blocks below follow the same rule.
    if (officiel && !fix()) return;
  }
  if (KeyInt("ResultatNotation", 0)) {
    m_table->ComputeNotation();
    if (officiel && !fix()) return;
  }
  if (KeyInt("ResultatBosse", 0)) {
    m_table->ComputeBosse();
    if (officiel && !fix()) return;
  }
  if (KeyInt("ClubLicence", 0)) m_table->SetClubFromLicence();
  if (KeyInt("SautM2", 0) && m_engine && JumpMaker()) {
    // The dialog starts from this value and may change it. When it returns false no row is
    // dropped, and without an engine or a maker the question is not asked.
    CString value = "9999";
    if (JumpMaker()(m_engine->GetWindow(), value)) m_table->KeepBestClt1(atoi(value));
  }
  if (KeyInt("MancheQualifOuvreur", 0)) m_table->ComputeOuvreurQualif(m_base->GetManche());
  if (KeyInt("MancheQualifOuvreurSnowboard", 0)) m_table->ComputeOuvreurQualifSnowboard(m_base->GetManche());
  if (!Key("Agg_GroupBy").IsEmpty()) m_table->ComputeAggGroupBy(m_main.GetStore(), section);
  if (KeyInt("Handisport", 0)) m_table->ComputeHandiTime();
  if (Key("Clt_Challenge") == "1") m_table->ChallengeClassement();
  if (Key("Bilan_Challenge") == "1") m_table->ChallengeParticipants(Key("Delete_Doublon") == "1");
  if (Key("Absent_Challenge") == "1") m_table->ChallengeAbsences();
  if (Key("Amende_Challenge") == "1") m_table->ChallengeAmendes();
  const CString ouvreur = Key("Ouvreur_Challenge");
  RunOuvreurChallengeMode(*m_table, ouvreur, ouvreur == "1" && Key("OrderBy") == "Code");
  if (ouvreur == "1" && KeyInt("FiltreOuvreurOk", 0)) {
    const int handicap = m_table->FindColumn("Handicap");
    for (int r = 0; r < m_table->GetNbRows();) {
      // Forerunners with no handicap are dropped along with the high ones: 8.00 stays and 8.01
      // goes.
      if (handicap < 0 || m_table->IsNullAt(handicap, r) || m_table->GetDoubleAt(handicap, r) >= 8.01)
        m_table->RemoveRows(r);
      else
        ++r;
    }
  }

  if (CSqlTable* epreuve = m_base->GetTable("Epreuve")) {
    m_base->SetNombreManchesDefaut(epreuve->GetRecord().GetLong("Code_evenement"));
    m_base->LoadDisciplineEpreuve(epreuve->GetRecord());
  }
  if (activite == "BIATH" && !Key("Facteur_f").IsEmpty()) {
    // Written after LoadDisciplineEpreuve above, so that the section's factor replaces the one
    // loaded with the discipline. The points are then computed again for the runs and, with -1,
    // for the whole race.
    if (CSqlTable* d = m_base->GetTable("Discipline")) d->GetRecord().SetLong("Facteur_f", atoi(Key("Facteur_f")));
    for (int n = 1; n <= runs; ++n) {
      const CString s = FormatInt("%-d", n);
      m_table->ComputePts("Tps" + s, "Pts" + s, "Clt" + s, "PtsClt" + s, "Medaille" + s, n);
    }
    m_table->ComputePts("Tps", "Pts", "Clt", "PtsClt", "Medaille", -1);
  }
  // Counted here, the figures include the effect of the removals and fillings above, but not that
  // of Filter_Ext, which is applied further down.
  BuildStatChrono();

  if (activite == "ALP" || activite == "TM" || activite == "SB" || activite == "FS") {
    const int race = m_base->GetCodeEpreuve();
    m_base->LoadEpreuveAlpine(evenement, race);
    m_base->LoadEpreuveAlpineManches(evenement, race);
    CSqlTable* manches = m_base->GetTable("Epreuve_Alpine_Manche");
    if (manches) {
      // The current record of Epreuve_Alpine_Manche holds the first run, and that of the "_2"
      // table the second, so a band can print both side by side.
      if (manches->GetNbRows() > 0) manches->GetRow(0)->CopyTo(manches->GetRecord());
      CSqlRecord run1(manches->GetRecord());
      m_base->RemoveTable("Epreuve_Alpine_Manche_2");
      auto* second = manches->CloneStructure();
      second->SetName("Epreuve_Alpine_Manche_2");
      if (manches->GetNbRows() >= 2)
        manches->GetRow(1)->CopyTo(second->GetRecord());
      else
        second->GetRecord().SetNullAll();
      m_base->AddTable(second);
      m_base->LoadPiste("ALP", run1.GetLong("Code_piste"));
    }
    if (CSqlTable* ouvreurs = m_base->GetTable("Epreuve_Alpine_Manche_Ouvreur")) {
      m_base->RemoveTable("Epreuve_Alpine_Manche_Ouvreur_2");
      auto* second = ouvreurs->CloneStructure();
      second->SetName("Epreuve_Alpine_Manche_Ouvreur_2");
      if (runs >= 2) {
        // One table serves both runs: it is loaded with run 2, its rows are copied to the "_2"
        // table, and it is loaded with run 1 again. The run 1 load must stay last, since that is
        // what the table has to hold during the printing.
        m_base->LoadOuvreursManche(evenement, race, 2);
        ouvreurs->CopyRowsTo(*second, 0);
      }
      m_base->AddTable(second);
      m_base->LoadOuvreursManche(evenement, race, 1);
    }
  }
  if (activite == "KLE") {
    m_base->LoadMedailles(discipline, m_base->GetCodeSaison());
    int run = m_base->GetManche();
    // A list that is not tied to the active run names its own in Manche_Pistara_Autonome, or
    // passes -1 when the key is missing.
    if (KeyInt("NeedActiveRun", 0) == 0) run = KeyInt("Manche_Pistara_Autonome", -1);
    m_base->LoadOuvreursManche(evenement, -1, run);
    if (CSqlTable* ouvreurs = m_base->GetTable("Epreuve_Alpine_Manche_Ouvreur")) {
      const int tps = ouvreurs->FindColumn("Tps");
      for (int r = 0; r < ouvreurs->GetNbRows();) {
        // A forerunner without a time is taken out before the sort on Base.
        if (tps < 0 || ouvreurs->GetLongAt(tps, r, 0) == 0)
          ouvreurs->RemoveRows(r);
        else
          ++r;
      }
      ouvreurs->Sort("Base");
    }
    // "SAUT" is used here as a section of the translation file, so it replaces the language taken
    // from the profile: labels come from that section or stay untranslated.
    if (discipline == "SAUT") m_translation.SetLanguage("SAUT");
  }
  if (activite == "FOND" || activite == "BIATH" || activite == "SAUT" || activite == "ROL" || activite == "CN")
    m_base->LoadEpreuveNordique(evenement, m_base->GetCodeEpreuve());
  if (activite == "SS") {
    m_base->LoadEpreuveNordique(evenement, m_base->GetCodeEpreuve());
    m_table->ComputeRunOk();
  }
  if (activite == "CHA-CMB") {
    m_base->LoadEvenementChallenge(evenement);
    m_base->LoadEpreuvesEvenementChallenge(evenement);
    m_table->ComputeChallengeCombine();
  }
  // The columns that the cells need are added before the sort. The filter below comes after these
  // steps, so the ranks and points computed so far still take account of the rows it drops.
  AddComputedColumns();
  ApplyOrderBy();
  ResolveStatusColumn();

  CString filter = Key("Filter_Ext");
  filter.TrimLeft();
  if (!filter.IsEmpty()) {
    // Select hands back a separate table, freed at the end of this block. Its rows are copied back
    // because the rest of the edition goes on using m_table. A null result leaves the list whole,
    // while a filter that matches nothing empties it.
    std::unique_ptr<CSqlTable> kept(m_table->Select(filter));
    if (kept) {
      m_table->RemoveAllRows();
      kept->CopyRowsTo(*m_table, 0);
    }
  }
  // Copied a second time, since the sort and the filter may have put another row first.
  if (m_table->GetNbRows() > 0) m_table->GetRow(0)->CopyTo(m_table->GetRecord());
  // ExpandCount notices a change in the number of rows but not a new order or new values, so its
  // counts are dropped here. -1 cannot equal a row count, which forces a new count.
  m_valueCounts.clear();
  m_valueCountRows = -1;
}

void CEditionChrono::Finish() {
  CEditionInterface::Finish();
  if (m_table && KeyInt("UNSS", 0)) m_table->CreateUnssTeamRace();
  if (m_base) {
    m_base->RemoveTable("StatChrono");
    m_base->RemoveTable("Epreuve_Alpine_Manche_2");
  }
}

// ------------------------------------------------------------ the rows

bool CEditionChrono::WriteFixations() {
  // Bit 0 of a key turns its fixation on. True also means that there was nothing to write: no key
  // set, no table or base, or no Code_coureur column to find the competitors by.
  const bool clt = KeyInt("FixationClt", 0) & 1;
  const bool ordre = KeyInt("FixationOrdreNiveau", 0) & 1;
  const bool best = KeyInt("FixationBestTimeToTotal", 0) & 1;
  if (!m_table || !m_base || !(clt || ordre || best)) return true;
  const int code = m_table->FindColumn("Code_coureur");
  if (code < 0) return true;
  const CString condition = "Code_evenement = " + FormatInt("%-d", m_base->GetCodeEvenement());
  CompetitorUpdate ranks("Resultat", {"Clt"}, condition);
  CompetitorUpdate orders("Resultat", {"Ordre_niveau"}, condition);
  CompetitorUpdate bests("Resultat", {"Clt", "Cltc", "Tps", "Pts"}, condition);
  // A column that the list does not have is written as the SQL word null, so the stored value is
  // cleared rather than left from an earlier list.
  auto cell = [this](const char* column, int row) {
    const int c = m_table->FindColumn(column);
    return c < 0 ? CString("null") : SqlValueOrNull(m_table->GetValueAt(c, row)->StorageText());
  };
  for (int r = 0; r < m_table->GetNbRows(); ++r) {
    const CString who = m_table->GetStringAt(code, r);
    // The rank is the row's place in the printed order: the third row gets 3, even when its time
    // equals the second's. The table must therefore be sorted and filtered before this runs.
    if (clt) ranks.Add(who, {FormatInt("%-d", r + 1)});
    if (ordre) orders.Add(who, {FormatInt("%-d", r + 1)});
    if (best)
      bests.Add(who, {cell("@BEST_TIME_CLT", r), cell("@BEST_TIME_CLTC", r), cell("@BEST_TIME", r),
                      cell("@BEST_TIME_PTS", r)});
  }
  // The three updates are joined into one batch, so that ranks, orders and best times are stored
  // together or not at all.
  std::vector<CString> statements;
  for (const CompetitorUpdate* u : {&ranks, &orders, &bests})
    for (const CString& s : u->Statements()) statements.push_back(s);
  if (statements.empty()) return true;
  CString reason;
  if (ExecuteAllOrNothing(m_base->GetEngine(), statements, &reason)) return true;
  AfxMessageBox("Les classements de la liste n'ont pas été enregistrés, rien n'a été écrit : "_w + reason, MB_OK);
  return false;
}

void CEditionChrono::EveryRow() {
  if (!m_table) return;
  Check();
  m_engine->RestoreContext("EVERYROW");
  // Done before the loop: the ranks come from the row indexes, not from what is printed.
  WriteFixations();
  const bool alternate = KeyInt("Alternate", 0) & 1;
  const CString even = Key("contextEven"), odd = Key("contextOdd");
  const int rows = m_table->GetNbRows();
  for (int i = 0; i < rows; ++i) {
    m_currentRow = i;
    // The two kinds of heading exclude each other. With group breaks, the first call closes the
    // groups that have ended, which cannot be the case before row 0, and the second opens the new
    // ones.
    if (m_statusColumn.IsEmpty()) {
      CheckRuptures(0, i != 0);
      CheckRuptures(1, true);
    } else {
      PrintStatusGroupHeading();
    }
    Check();
    m_engine->RestoreContext("EVERYROW");
    // The height depends on this row's texts, so the band is laid out again for it, and the room
    // is asked for before anything is drawn.
    LayoutBand(m_main);
    const int h = GetBandHeight(m_main);
    Need(h);
    if (alternate)
      WriteStyle(0, 0, LYT_MARGIN, h, "",
                 "EVERYROW", i % 2 ? "BORDER TO BC LTGRAY PS 1 PC LTGRAY " : "BORDER TO BC WHITE PS 1 PC WHITE ");
    CStringArray manual;
    const bool changed = HighlightManualNames(manual);
    if (changed) LayoutBand(m_main);
    if (even.IsEmpty() && odd.IsEmpty()) {
      DrawBand(m_main);
    } else {
      Check();
      m_engine->RestoreContext("EVERYROW");
      // The row's style is added to a copy of the EVERYROW context, which is put back after the
      // drawing. Without that the even and odd styles would pile up from row to row.
      const CLytContext saved(m_engine->Context());
      m_engine->SetStyle(m_main.GetStyleText() + " " + (i % 2 ? even : odd));
      m_engine->SaveContext("EVERYROW");
      DrawBand(m_main);
      m_engine->SetContext(saved);
      m_engine->SaveContext("EVERYROW");
    }
    // The cells belong to the band and not to the row, so the next row would keep the highlight if
    // they were not restored.
    if (changed) RestoreManualNames(manual);
    NewLine(h, true);
    // No later row will reveal the end of the last groups, so they are closed here, below the row
    // just printed.
    if (m_statusColumn.IsEmpty() && i == rows - 1) CheckRuptures(0, true);
    Check();
    // Row 50 of 200 gives 25 and the last one 99. The division is reached only when there is at
    // least one row.
    m_engine->SetProgress(i * 100 / rows);
  }
  // Past the end, CurrentRow returns -1 and later bands read the current record.
  m_currentRow = rows;
}

void CEditionChrono::PrintStatusGroupHeading() {
  const int row = CurrentRow();
  if (row < 0) return;
  const int column = m_table->FindColumn(m_statusColumn);
  if (column < 0) return;
  // A chrono value above 0 is a real time; the others carry a status, whose text gives the group.
  if (m_table->GetLongAt(column, row, 0) > 0) return;
  const CString group = StatusGroupText(m_table->GetStringAt(column, row));
  // A heading opens a run of neighbouring rows, and the count below stops at the first row of
  // another group. The order must therefore keep equal statuses together: "Abd", "Abd", "Abs"
  // print "ABANDONS (2) " and then "ABSENTS (1) ".
  if (group == m_statusGroup) return;
  m_statusGroup = group;
  CString title = StatusTitle(group);
  // Translated before the count is added, because the translation file is searched for the bare
  // title.
  m_translation.Translate(title);
  int count = 1;
  for (int r = row + 1; r < m_table->GetNbRows(); ++r) {
    if (StatusGroupText(m_table->GetStringAt(column, r)) != group) break;
    ++count;
  }
  const CString heading = title + FormatInt(" (%-d) ", count);
  Check();
  const CLytContext saved(m_engine->Context());
  // The first heading builds the style and saves it under this name; later ones take it from
  // there. The context of the rows is put back at the end.
  if (!m_engine->RestoreContext("RUPTURE_TPS")) {
    m_engine->SetStyle(m_context.GetRuptureFont());
    m_engine->SaveContext("RUPTURE_TPS");
  }
  const int h = m_engine->GetTextHeight(heading);
  Need(h);
  WriteStyle(0, 0, LYT_MARGIN, h, heading, "RUPTURE", "");
  NewLine(h, true);
  m_engine->SetContext(saved);
}

// Marks the name cells of a row flagged "D" whose competitor code begins with "VSN", outside the
// KLE activity. The contexts it replaces are returned in cell order, and true tells the caller to
// hand them to RestoreManualNames after drawing.
bool CEditionChrono::HighlightManualNames(CStringArray& contexts) {
  contexts.RemoveAll();
  const int row = CurrentRow();
  if (row < 0 || m_table->FindColumn("Modif_manuel") < 0) return false;
  if (m_table->GetString("Modif_manuel", row) != "D") return false;
  if (!m_base || m_base->GetCodeActivite() == "KLE") return false;
  if (!StartsWith(m_table->GetString("Code_coureur", row), "VSN")) return false;
  CSqlTable& cells = m_main.m_cells;
  for (int c = 0; c < cells.GetNbRows(); ++c) {
    const CString ref = cells.GetString("Ref", c);
    if (ref != "Nom" && ref != "Prenom" && ref != "Identite") continue;
    const CString context = cells.GetString("Context", c);
    contexts.Add(context);
    cells.SetString("Context", c, context + " N B I ");
  }
  return contexts.GetSize() > 0;
}

void CEditionChrono::RestoreManualNames(CStringArray& contexts) {
  CSqlTable& cells = m_main.m_cells;
  // Applies the same test on Ref in the same order as HighlightManualNames, so the first saved
  // context belongs to the first cell found. The references must not change between the two calls.
  for (int c = 0; c < cells.GetNbRows() && contexts.GetSize() > 0; ++c) {
    const CString ref = cells.GetString("Ref", c);
    if (ref != "Nom" && ref != "Prenom" && ref != "Identite") continue;
    cells.SetString("Context", c, contexts[0]);
    contexts.RemoveAt(0);
  }
}

void CEditionChrono::PrintRupture(EditionRupture& band) {
  if (band.m_before) {
    CEditionInterface::PrintRupture(band);
    return;
  }
  // A footer shows the last row of the group that has just ended.
  const int row = m_currentRow;
  // When a new group starts at row 5, the footer of the one before it reads row 4. The index is
  // put back afterwards, because row 5 is still to be printed.
  if (m_currentRow > 0) --m_currentRow;
  if (KeyInt("Rupture_lastrow", 0)) LastRow();
  CEditionInterface::PrintRupture(band);
  m_currentRow = row;
}

void CEditionChrono::LastRow() {
  // PrintRupture can call this for each footer when Rupture_lastrow is set, so the delegate's
  // lines below may be printed several times in one list.
  PrintBand(m_last, "LAST_ROW", true);
  if (KeyInt("LastRowDT", 0) == 0 || !m_base) return;
  Check();
  if (m_engine->GetPageCount() < 1) return;
  const CString activite = m_base->GetCodeActivite();
  const int evenement = m_base->GetCodeEvenement();
  CString delegate;
  const int race = m_base->GetCodeEpreuve();
  if (IsActiviteNordique(activite)) {
    m_base->LoadEpreuveNordique(evenement, race);
    CSqlTable* nordique = m_base->GetTable("Epreuve_Nordique");
    const CSqlRecord* r = nordique ? &nordique->GetRecord() : nullptr;
    // SAUT and CN name the assistant here. The other Nordic activities name the DT, and leave the
    // line out when that name is empty.
    if (r && (activite == "SAUT" || activite == "CN"))
      delegate = r->GetString("Nom_assistant") + " (" + r->GetString("Code_assistant") + " - " +
                 r->GetString("Code_nation_assistant") + " )";
    else if (r && !r->GetString("Nom_dt").IsEmpty())
      delegate = r->GetString("Nom_dt") + " (" + r->GetString("Code_dt") + " - " + r->GetString("Code_Nation_dt") + " )";
  } else {
    m_base->LoadEpreuveAlpine(evenement, race);
    CSqlTable* alpine = m_base->GetTable("Epreuve_Alpine");
    if (alpine) {
      const CSqlRecord& r = alpine->GetRecord();
      delegate = r.GetString("Nom_dt") + " (" + r.GetString("Code_dt") + " - " + r.GetString("Code_Nation_dt") + " )";
    }
  }
  const CLytContext saved(m_engine->Context());
  m_engine->RestoreContext("HEADER");
  // The translated title is printed even when no delegate was found; the name's line is then
  // skipped.
  CString title = "Le Délégué Technique"_w;
  m_translation.Translate(title);
  WriteStyle(0, 100, LYT_MARGIN, LYT_MARGIN, title, m_last.m_section, " TOP ");
  NewLine(200, true);
  if (!delegate.IsEmpty()) WriteStyle(0, 100, LYT_MARGIN, LYT_MARGIN, delegate, m_last.m_section, " TOP ");
  if (m_base->LoadEpreuveTransfert(evenement, race)) {
    CSqlTable* transfert = m_base->GetTable("Epreuve_Transfert");
    // The comment is printed only when Reserve holds exactly "PRINT" and some text remains after
    // trimming.
    if (transfert && transfert->GetRecord().GetString("Reserve") == "PRINT") {
      CString comment = transfert->GetRecord().GetString("Commentaire");
      comment.Trim();
      if (!comment.IsEmpty()) WriteStyle(0, 200, LYT_MARGIN, LYT_MARGIN, comment, m_last.m_section, " TOP ");
    }
  }
  m_engine->SetContext(saved);
}

// ------------------------------------------------------------ variables

int CEditionChrono::CurrentRow() const {
  // The one test of whether m_currentRow can be read: -1 before the loop, after it, and when the
  // rows have become fewer.
  return m_table && m_currentRow >= 0 && m_currentRow < m_table->GetNbRows() ? m_currentRow : -1;
}

// The caller must have checked that m_table is not null, as ExpandVariables does.
CString CEditionChrono::RowText(const char* column) const {
  const int row = CurrentRow();
  return row >= 0 ? m_table->GetString(column, row) : m_table->GetRecord().GetString(column);
}

bool CEditionChrono::ExpandColumn(const CString& name, const CString& cellFormat, CString& output) {
  if (!m_table) return false;
  CString column = name, format = cellFormat;
  const int bracket = name.Find('[');
  // A format in brackets overrides the cell's own: "Point[%.2lf]" reads column "Point" with
  // "%.2lf". A bracket in first place is not taken for a format.
  if (bracket > 0) {
    format = name.Mid(bracket + 1);
    format.Replace("]", "");
    column = name.Left(bracket);
  }
  const int c = m_table->FindColumn(column);
  if (c < 0) return false;
  const int row = CurrentRow();
  CString text;
  if (row >= 0) {
    // Read in place: a cell's own value object would stay with the table.
    if (format.IsEmpty())
      text = m_table->GetStringAt(c, row);
    else if (const CSqlData* value = m_table->ViewAt(c, row))
      text = value->Text(format.GetString());
    // Below 1 a chrono cell shows a status and not a time, so its text is a word that may have a
    // translation.
    if (m_table->GetTypeNameAt(c) == "chrono" && !m_table->IsNullAt(c, row) && m_table->GetLongAt(c, row) < 1)
      m_translation.Translate(text);
  } else {
    if (const CSqlData* value = m_table->GetRecord().GetValueAt(c))
      text = value->Text(format.IsEmpty() ? nullptr : format.GetString());
    m_translation.Translate(text);
  }
  // For a disqualified run the reason is added: "Tps2" takes it from "Dsq2" and prints it in
  // brackets after the status. The total "Tps" has no run number and is left out, and the list
  // must be one with status headings on a Tps column.
  if (row >= 0 && StartsWith(column, "Tps") && column != "Tps" && text.CompareNoCase("Dsq") == 0 &&
      StartsWith(m_statusColumn, "Tps")) {
    const CString detail = m_table->GetString("Dsq" + column.Mid(3), row);
    if (!detail.IsEmpty()) text += " (" + detail + ")";
  }
  output = text;
  return true;
}

bool CEditionChrono::ExpandCltCat(const CString& name, CString& output) {
  static const char* const kFixed[][2] = {
      {"TOTAL", "Cltc"},
      {"BEST_TIME", "@BEST_TIME_CLTC"},
      {"BEST_2TIME", "@BEST_2TIME_CLTC"},
      {"BEST_3TIME", "@BEST_3TIME_CLTC"},
      {"CN_FOND_TIME", "@CN_FOND_TIME_CLTC"},
      {"CN_SAUT_TIME", "@CN_SAUT_TIME_CLTC"},
  };
  const bool small = StartsWith(name, "@CLTCATSMALL");
  CString column;
  for (const auto& f : kFixed)
    if (name == CString("@CLTCAT_") + f[0] || name == CString("@CLTCATSMALL_") + f[0]) column = f[1];
  if (name == "@CLTCAT_MANCHE" || name == "@CLTCATSMALL_MANCHE") column = "Cltc" + RunText(m_base);
  // The rest of the name follows the prefix of 12 or 7 characters: "@CLTCAT1" and "@CLTCATSMALL1"
  // both read "Cltc1". The named forms, such as "_TOTAL" or "_MANCHE", have been settled above.
  if (column.IsEmpty()) column = "Cltc" + name.Mid(small ? 12 : 7);
  const int c = m_table->FindColumn(column);
  if (c < 0) return false;
  const int row = CurrentRow();
  const CString rank = row >= 0 ? m_table->GetStringAt(c, row) : m_table->GetRecord().GetValueAt(c)->Text();
  // Rank 3 in category SEN for sex M gives "3/SEN-M", and "3/SEN" in the small form.
  output = rank + "/" + RowText("Categ");
  if (!small) output += "-" + RowText("Sexe");
  return true;
}

bool CEditionChrono::ExpandCount(const CString& name, CString& output) {
  const int row = CurrentRow();
  if (row < 0) return false;
  const CString target = name.Mid(7);
  const int c = m_table->FindColumn(target);
  if (c < 0) return false;
  // The group the heading opens: its value under the values of the groups
  // around it (the break band's columns up to this one), so that an inner
  // heading counts its own group and not every row of that value.
  std::vector<int> columns;
  for (const auto& band : m_ruptures) {
    const CStringArray& group = band->m_groupColumns;
    for (int i = 0; i < group.GetSize() && columns.empty(); ++i) {
      if (group[i].CompareNoCase(target) != 0) continue;
      // For "@COUNT_Sexe" under a break on Categ then Sexe, both columns form the key, so the
      // women of one category are counted apart from those of another. A column outside the breaks
      // is counted by its own value.
      for (int k = 0; k <= i; ++k)
        if (const int column = m_table->FindColumn(group[k]); column >= 0) columns.push_back(column);
    }
    if (!columns.empty()) break;
  }
  if (columns.empty()) columns.push_back(c);
  auto key = [&](int r) {
    std::string text;
    // The separator keeps neighbouring values apart: "A" with "BC" and "AB" with "C" would
    // otherwise give the same key.
    for (int column : columns) text += m_table->GetStringAt(column, r).str() + '\x1f';
    return text;
  };
  // Every group heading asks for its count: the groups are counted once for
  // the rows as they are, not once per heading.
  if (m_valueCountRows != m_table->GetNbRows()) {
    m_valueCounts.clear();
    m_valueCountRows = m_table->GetNbRows();
  }
  // Counts are kept by target column, so the table is walked once for each column asked for; later
  // headings just look their key up.
  auto [counts, added] = m_valueCounts.try_emplace(c);
  if (added)
    for (int r = 0; r < m_table->GetNbRows(); ++r) ++counts->second[key(r)];
  output = FormatInt("(%-d)", counts->second[key(row)]);
  return true;
}

int CEditionChrono::ForerunnersBaseTime() {
  CSqlTable* ouvreurs = m_base ? m_base->GetTable("Epreuve_Alpine_Manche_Ouvreur") : nullptr;
  // 0 stands for no base time; @TEMPS_DE_BASE then prints nothing.
  if (!ouvreurs) return 0;
  int best = -1;
  return m_base->ComputeHandicaps(*ouvreurs, m_base->IsDistanceNonEuro(), best);
}

bool CEditionChrono::ExpandVariables(const CString& reference, const CString& format, EditionDefinition& band,
                                     CString& output) {
  // The base class goes first, so a name it knows is not reinterpreted here. After that the order
  // of the tests matters, and an "@" name that none of them takes is tried as a column, which is
  // how computed columns such as "@BEST_TIME" are read.
  if (CEditionInterface::ExpandVariables(reference, format, band, output)) return true;
  output = reference;
  if (!m_table) return false;
  const CString& name = reference;
  if (!StartsWith(name, "@")) return ExpandColumn(name, format, output);
  if (name.Find("@CLTCAT") >= 0) return ExpandCltCat(name, output);
  if (name.Find("@ROWID") >= 0) {
    const int row = CurrentRow();
    output = row >= 0 ? FormatInt("%-d", row + 1) : CString("0");
    return true;
  }
  if (StartsWith(name, "@COUNT_")) return ExpandCount(name, output);
  auto translated = [this, &output](const CString& text) {
    output = text;
    m_translation.Translate(output);
    return true;
  };
  if (name == "@MANCHE") {
    output = RunText(m_base);
    return true;
  }
  if (name == "@FILTER_TITLE") return translated(m_table->m_libelleCateg);
  if (name == "@FILTER_CATEG") return translated(m_table->m_categ);
  if (name == "@FILTER_SEXE") return translated(m_table->m_sexe);
  if (name == "@FILTER_SEXE_LABEL")
    return translated(m_table->m_sexe == "M" ? "HOMMES" : (m_table->m_sexe == "F" ? "DAMES" : ""));
  if (name == "@FILTER_DISTANCE") return translated(m_table->m_distance);
  if (name == "@TEMPS_DE_BASE" || StartsWith(name, "@TEMPS_MEDAILLE") || StartsWith(name, "@TEMPS_ZDOR")) {
    const int base = ForerunnersBaseTime();
    CSqlTable* ouvreurs = m_base->GetTable("Epreuve_Alpine_Manche_Ouvreur");
    const CString timeFormat = ouvreurs ? ouvreurs->GetFormat("Base") : CString();
    auto time = [&timeFormat](int ms) {
      CSqlChrono c(ms);
      return c.Text(timeFormat.IsEmpty() ? nullptr : timeFormat.GetString());
    };
    if (name == "@TEMPS_DE_BASE") {
      output = base > 0 ? time(base) : CString();
      return true;
    }
    if (StartsWith(name, "@TEMPS_MEDAILLE")) {
      // The number after the prefix is a row of the Medaille table counted from 0; without digits,
      // row 0 is used. A row that does not exist makes the variable fail.
      const int n = atoi(name.Mid(15));
      CSqlTable* medailles = m_base->GetTable("Medaille");
      if (!medailles || n < 0 || n >= medailles->GetNbRows()) return false;
      const double p = medailles->GetDouble("Borne_sup", n);
      const double factor = m_base->GetCodeDiscipline() == "SAUT" ? 1 - p / 100 : 1 + p / 100;
      // The limit widens the base time, or shortens it for SAUT, and the last digit is dropped: a
      // base of 62340 with 15 gives 71690, or 52980 for SAUT.
      const int t = static_cast<int>(factor * base) / 10 * 10;
      output = time(t);
      return true;
    }
    m_base->LoadMedaillesZdor();
    CSqlTable* medailles = m_base->GetTable("Medaille");
    if (!medailles || medailles->GetRecord().Find("Borne_sup") < 0 ||
        medailles->GetRecord().GetValue("Borne_sup")->IsNull()) {
      output.Empty();
      return true;
    }
    // Here the last digit is kept, unlike in the medal times above.
    output = time(static_cast<int>((medailles->GetRecord().GetDouble("Borne_sup") / 100 + 1) * base));
    return true;
  }
  if (StartsWith(name, "@MEDAILLE_ZDOR") || StartsWith(name, "@POURCENTAGE_ZDOR")) {
    m_base->LoadMedaillesZdor();
    CSqlTable* medailles = m_base->GetTable("Medaille");
    if (!medailles) return false;
    const CSqlRecord& r = medailles->GetRecord();
    if (StartsWith(name, "@MEDAILLE_ZDOR")) return translated(r.GetString("Libelle"));
    const CSqlData* v = r.GetValue("Borne_sup");
    output = v && !v->IsNull() ? FormatDouble("%-.2lf%%", r.GetDouble("Borne_sup")) : CString();
    return true;
  }
  if (name == "@LABEL1_ZENDRA" || name == "@LABEL2_ZENDRA" || name == "@LABEL3_ZENDRA") {
    CSqlIniFile zendra(GetAppFolder() + "Edition\\Zendra.ini");
    // The character at index 6 is the label's number, so "@LABEL2_ZENDRA" reads "Label2" in the
    // section named after the discipline.
    return translated(zendra.GetValue(m_base->GetCodeDiscipline(), "Label" + name.Mid(6, 1), ""));
  }
  if (StartsWith(name, "@JOIN_Resultat")) {
    CString rest = name.Mid(6);
    int run = -1;
    // A second "@" carries the run: "@JOIN_Resultat@2" loads "Resultat" for run 2, and without it
    // -1 is passed. The variable prints nothing: its use is the table it loads for the current
    // row's competitor.
    const int at = rest.Find('@');
    if (at > 0) {
      run = atoi(rest.Mid(at + 1));
      rest = rest.Left(at);
    }
    m_base->LoadTableCoureur(RowText("Code_coureur"), rest, atoi(RowText("Code_evenement")), run);
    output.Empty();
    return true;
  }
  if (StartsWith(name, "@JOIN_EpreuveEvenement_Challenge")) {
    // The number written after the 32 characters of the prefix is passed on, 0 when there is none.
    // Like the join above, this loads data and prints nothing.
    m_base->LoadEpreuveEvenementChallenge(atoi(RowText("Code_evenement")), atoi(name.Mid(32)));
    output.Empty();
    return true;
  }
  if (StartsWith(name, "@EVENEMENTPARAMETRE")) {
    CString rest = name.Mid(19);
    rest.Replace('(', ' ');
    rest.Replace(')', ' ');
    rest.Trim();
    CStringArray pieces;
    SplitString(rest, pieces, ',', true);
    // Written as "@EVENEMENTPARAMETRE(a,b)", it needs exactly two pieces; another count or a
    // trailing comma prints nothing.
    output = pieces.GetSize() == 2 && rest.Right(1) != "," ? m_base->GetParametre(pieces[0], pieces[1]) : CString();
    return true;
  }
  if (name == "@LASTROW") {
    output = m_currentRow == m_table->GetNbRows() - 1 ? "1" : "0";
    return true;
  }
  if (name == "@DATE") {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, hence the two corrections.
    CSqlDate today(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    output = today.Text(format.IsEmpty() ? "%2D/%2M/%4Y" : format.GetString());
    return true;
  }
  if (name == "@TIME") {
    output = FormatLocalTime("%Hh%M:%S", std::time(nullptr));
    return true;
  }
  if (name == "@LABELPISTARACATEG") {
    if (CurrentRow() < 0) {
      output.Empty();
      return true;
    }
    const CString categ = RowText("Categ"), sexe = RowText("Sexe");
    // POU and BEN have a word for each sex; another sex code falls back to the general form, as in
    // "SEN - M".
    if (categ == "POU") output = sexe == "M" ? "Poussin" : (sexe == "F" ? "Poussine" : categ + " - " + sexe);
    else if (categ == "BEN") output = sexe == "M" ? "Benjamin" : (sexe == "F" ? "Benjamine" : categ + " - " + sexe);
    else output = categ + " - " + sexe;
    return true;
  }
  return ExpandColumn(name, format, output);
}

CString CEditionChrono::GetLabelText(const CString& reference) {
  if (reference == "@LABELCATEG") return "Catégorie"_w;
  if (m_table) {
    // The label given by the list's own column goes before the one the base class would find.
    const int c = m_table->FindColumn(reference);
    if (c >= 0) return m_table->GetLabelAt(c);
  }
  return CEditionInterface::GetLabelText(reference);
}

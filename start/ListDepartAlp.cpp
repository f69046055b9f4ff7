/*
 * Builds the start order of one run from the results of another and stores it as Rang in
 * Resultat_Manche. OnTraitement asks, reads the controls, sets m_condition and m_raceCodes, then
 * calls PrepareBibo or PrepareByBib. Both make a working table and hand RunPass a function that
 * turns its rows into pairs of competitor code and rank; RunPass opens the transaction, reads the
 * selection and writes. The ranks of a group are numbered from 1 and shifted by what came before,
 * and m_firstPass decides whether a pass replaces the stored order or continues it.
 */
#include "start/ListDepartAlp.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Controls.h"
#include "results/WriteBack.h"
#include "results/SqlTableChrono.h"
#include "sources/Filtrage.h"
#include "start/StartOrderCommon.h"
#include "sql/SqlChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlTable.h"
#include "sql/SqlText.h"
#include "sql/registry/SqlDriver.h"

IMPLEMENT_DYNAMIC(CListDepartAlp, CResizingDialog)

using start_order::ReadRows;
using start_order::WaitCursor;

namespace {

// Default of m_lastBib and m_borne. At this value or above, a limit counts as not chosen by the
// person, and RunPass says how many competitors it leaves out.
constexpr int kNoBound = 9999;
// Status values held in Tps_chrono in place of a time. They are negative, so a test for a time
// above 0 drops them along with the rows without a result.
constexpr int kAbd = -500;
constexpr int kAbs = -600;
constexpr int kDsq = -800;

DialogTemplate ListDepartAlpTemplate() {
  DialogTemplate t;
  t.id = IDD_LIST_DEPART_ALP;
  t.caption = "Préparation Liste de Départ ..."_w;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 300;
  t.cy = 262;
  const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER | ES_RIGHT;
  const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
  auto value = [&](int id, const char* label, int x, int y, int width) {
    t.controls.push_back({-1, "Static", label, 0, x, y + 2, width, 10});
    t.controls.push_back({id, "Edit", "", edit, x + width + 4, y, 36, 12});
  };
  value(IDC_ALP_MANCHE, "Création Liste de Départ pour la Manche"_w, 8, 8, 200);
  value(IDC_ALP_REFERENCE, "Manche de Référence"_w, 8, 24, 200);
  // DDX_Radio stores the position of the checked button within its group, so the order of these
  // three gives m_mode: 0 for BIBO, 1 for bibs kept, 2 for bibs inverted.
  t.controls.push_back({static_cast<int>(IDC_ALP_MODE_BIBO), "Button", "Liste de départ avec BIBO"_w,
                        BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 8, 44, 140, 10});
  t.controls.push_back({static_cast<int>(IDC_ALP_MODE_CONSERVE), "Button", "En conservant l'ordre des dossards",
                        BS_AUTORADIOBUTTON, 8, 58, 160, 10});
  t.controls.push_back({static_cast<int>(IDC_ALP_MODE_INVERSE), "Button", "En inversant l'ordre des dossards",
                        BS_AUTORADIOBUTTON, 8, 72, 160, 10});
  t.controls.push_back({-1, "Static", "Valeur du BIBO", WS_GROUP, 176, 46, 70, 10});
  t.controls.push_back({static_cast<int>(IDC_ALP_BIBO), "Edit", "", edit, 250, 44, 36, 12});
  value(IDC_ALP_BORNE, "Elimination des classés supérieurs à"_w, 8, 90, 200);
  t.controls.push_back({static_cast<int>(IDC_ALP_ELIM_ABS), "Button", "Elimination des Concurrents Abs", check, 8, 108,
                        200, 10});
  t.controls.push_back({static_cast<int>(IDC_ALP_ELIM_ABD), "Button", "Elimination des Concurrents Abd et Dsq", check,
                        8, 122, 200, 10});
  t.controls.push_back({-1, "Static", "du dossard", 0, 8, 142, 50, 10});
  t.controls.push_back({static_cast<int>(IDC_ALP_DOSSARD_DEBUT), "Edit", "", edit, 60, 140, 36, 12});
  t.controls.push_back({-1, "Static", "au dossard", 0, 110, 142, 50, 10});
  t.controls.push_back({static_cast<int>(IDC_ALP_DOSSARD_FIN), "Edit", "", edit, 162, 140, 36, 12});
  t.controls.push_back({static_cast<int>(IDC_ALP_PAIRS), "Button", "Prise en compte des dossards Pairs", check, 8, 158,
                        200, 10});
  t.controls.push_back({static_cast<int>(IDC_ALP_IMPAIRS), "Button", "Prise en compte des dossards Impairs", check, 8,
                        172, 200, 10});
  t.controls.push_back({static_cast<int>(IDC_ALP_FILTRAGE), "Button", "Filtrage Supplémentaire"_w, check, 8, 186, 200,
                        10});
  t.controls.push_back({-1, "Button", "Message", BS_GROUPBOX, 4, 200, 292, 30});
  t.controls.push_back({static_cast<int>(IDC_ALP_MESSAGE), "Static", "", 0, 10, 212, 280, 12});
  t.controls.push_back(
      {static_cast<int>(IDC_ALP_TRAITEMENT), "Button", "Traitement (@F2@)", WS_TABSTOP, 8, 240, 90, 16});
  t.controls.push_back({static_cast<int>(IDC_ALP_SORTIE), "Button", "Sortie (@Esc@)", WS_TABSTOP, 202, 240, 90, 16});
  return t;
}
const DialogTemplateRegistration kListDepartAlpReg(ListDepartAlpTemplate());

CString Long(int32_t value) { return FormatInt("%-ld", value); }

// The reference-run columns that an order uses, of those the database has:
// BIBO's times and penalties, bib order's times and ranks. The rest of the
// row is never used: reading it cost the selection more than its join.
std::vector<CString> RunColumns(const CSqlTable* cached, bool byBib) {
  // WorkingTable and SelectionQuery both take their columns from here, so the table and the Select
  // list agree. Without a cached table the list is empty, which also keeps WorkingTable from
  // reading through a null pointer.
  static const std::vector<const char*> kBibo = {"Code_coureur", "Tps_chrono", "Tps", "Penalite"};
  static const std::vector<const char*> kByBib = {"Code_coureur", "Tps_chrono", "Clt_chrono"};
  std::vector<CString> names;
  for (const char* name : byBib ? kByBib : kBibo)
    if (cached && cached->FindColumn(name) >= 0) names.emplace_back(name);
  return names;
}

// A reference-run time as the order reads it: 0 for none.
int32_t ChronoAt(const CSqlTable& table, int column, int row) {
  return column < 0 || table.IsNullAt(column, row) ? 0 : table.GetLongAt(column, row);
}

// The working rows of the competitors whose codes the filter kept.
void KeepCodes(CSqlTable& working, int code, const std::unordered_set<std::string>& kept) {
  std::vector<bool> keep(working.GetNbRows());
  for (int r = 0; r < working.GetNbRows(); ++r) keep[r] = kept.count(working.GetStringAt(code, r).str()) > 0;
  working.GetRows().Keep(keep);
}

}  // namespace

// Timed rows whose tie begins at place `bibo` or better form the group and get descending ranks;
// the other timed rows get their place. With bibo 3 and times 10, 11, 12, 12, 13 the loop gives 3,
// 2, 1, 0 and 5, then the lift of 4 - 3 = 1 makes the group 4, 3, 2, 1 and leaves the 5. `time`
// must ascend over the timed rows, and both vectors must have the same length.
std::vector<int> BiboRanks(const std::vector<int32_t>& chrono, const std::vector<int32_t>& time, int bibo,
                           int bound) {
  const int rows = static_cast<int>(chrono.size());
  std::vector<int> ranks(rows, 0);
  std::vector<int> group;
  int timed = 0, tie = 0;
  int32_t last = 0;
  // Rows from `bound` on keep rank 0, which PrepareBibo takes as no place.
  for (int i = 0; i < rows && i < bound; ++i) {
    // A row without a time takes its own position, which carries on the count only when such rows
    // come after the timed ones.
    if (chrono[i] <= 0) {
      ranks[i] = i + 1;
      continue;
    }
    // `tie` is the place at which the current time first appeared, so equal times share it and
    // fall on the same side of the BIBO value. The comparison uses `time`, which may differ from
    // `chrono` by penalties.
    if (time[i] > last) {
      tie = timed + 1;
      last = time[i];
    }
    if (tie > bibo) {
      ranks[i] = timed + 1;
    } else {
      ranks[i] = bibo - timed;
      group.push_back(i);
    }
    ++timed;
  }
  // The group holds the ranks 1 to its size whether the tie grew it past
  // the BIBO value or too few finished to fill it.
  const int lift = static_cast<int>(group.size()) - bibo;
  // With too few finishers the lift is negative: for bibo 15 and two times, the loop gives 15 and
  // 14, and 2 - 15 = -13 makes them 2 and 1.
  for (int i : group) ranks[i] += lift;
  return ranks;
}

// Takes two characters at a time and trims between them, so "0510" and "05 10" both give 15. A
// single character left at the end is not counted.
int TelemarkPenaltyPoints(const CString& text) {
  CString rest(text);
  rest.Trim();
  int sum = 0;
  while (rest.GetLength() >= 2) {
    sum += std::atoi(rest.Left(2));
    rest = rest.Mid(2);
    rest.Trim();
  }
  return sum;
}

// The defaults depend on the entity and the activity, the later test winning: an SS activity gets
// a BIBO of 10 even under FIS. KLE starts with both eliminations off, VSN with only m_elimAbs on.
// They are starting values, which the controls replace when they are read.
CListDepartAlp::CListDepartAlp(CWnd* parent, CBase* base) : CResizingDialog(IDD_LIST_DEPART_ALP, parent), m_base(base) {
  const CString entite = base ? base->GetCodeEntite() : CString();
  if (entite == "FIS") m_bibo = 30;
  if (base && base->GetCodeActivite() == "SS") m_bibo = 10;
  m_elimAbs = entite == "KLE" ? 0 : 1;
  m_elimAbd = entite == "KLE" || entite == "VSN" ? 0 : 1;
  m_anchors.Add(MakeAnchor(IDC_ALP_TRAITEMENT, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDC_ALP_SORTIE, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CListDepartAlp::OnTraitement));
}

BOOL CListDepartAlp::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  if (CWnd* bibo = GetDlgItem(IDC_ALP_BIBO)) bibo->EnableWindow(TRUE);
  SetMessage("");
  return TRUE;
}

void CListDepartAlp::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_ALP_TRAITEMENT, m_btnTraitement);
  DDX_Control(dx, IDC_ALP_SORTIE, m_btnSortie);
  DDX_Text(dx, IDC_ALP_MANCHE, m_manche);
  DDX_Text(dx, IDC_ALP_REFERENCE, m_reference);
  DDX_Radio(dx, IDC_ALP_MODE_BIBO, m_mode);
  DDX_Text(dx, IDC_ALP_BIBO, m_bibo);
  DDX_Text(dx, IDC_ALP_BORNE, m_borne);
  DDX_Check(dx, IDC_ALP_ELIM_ABS, m_elimAbs);
  DDX_Check(dx, IDC_ALP_ELIM_ABD, m_elimAbd);
  DDX_Text(dx, IDC_ALP_DOSSARD_DEBUT, m_firstBib);
  DDX_Text(dx, IDC_ALP_DOSSARD_FIN, m_lastBib);
  DDX_Check(dx, IDC_ALP_PAIRS, m_pairs);
  DDX_Check(dx, IDC_ALP_IMPAIRS, m_impairs);
  DDX_Check(dx, IDC_ALP_FILTRAGE, m_filtrage);
}

BOOL CListDepartAlp::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_ALP_TRAITEMENT: OnTraitement(); return TRUE;
      case IDC_ALP_SORTIE: OnCancel(); return TRUE;
      case IDC_ALP_MODE_BIBO: OnBiboMode(); break;
      case IDC_ALP_MODE_CONSERVE:
      case IDC_ALP_MODE_INVERSE: OnBibOrderMode(); break;
      default: break;
    }
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

void CListDepartAlp::OnBiboMode() {
  if (CWnd* bibo = GetDlgItem(IDC_ALP_BIBO)) bibo->EnableWindow(TRUE);
}

// PrepareByBib does not read m_bibo, so its box is greyed while a bib order is chosen.
void CListDepartAlp::OnBibOrderMode() {
  if (CWnd* bibo = GetDlgItem(IDC_ALP_BIBO)) bibo->EnableWindow(FALSE);
}

void CListDepartAlp::SetMessage(const CString& text) {
  if (CWnd* message = GetDlgItem(IDC_ALP_MESSAGE)) message->SetWindowText(text);
}

// The event of the current Epreuve record goes first; the base's own code serves when that table,
// its column or its value is missing. Without a base the text is -1.
CString CListDepartAlp::EventCode() const {
  CSqlTable* epreuve = m_base ? m_base->GetTable("Epreuve") : nullptr;
  if (epreuve && epreuve->FindColumn("Code_evenement") >= 0 && !epreuve->GetRecord().GetValue("Code_evenement")->IsNull())
    return Long(epreuve->GetRecord().GetLong("Code_evenement"));
  return Long(m_base ? m_base->GetCodeEvenement() : -1);
}

void CListDepartAlp::OnTraitement() {
  if (ShowMessageBox("Confirmation Preparation de la liste de départ ?"_w, "Information",
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  if (!ExchangeData(TRUE)) return;
  // Emptied before the filter is asked, so a pass without a filter does not inherit the condition
  // of the one before.
  m_condition.Empty();
  m_base->LoadTableEvenement("Resultat", m_base->GetCodeEvenement());
  if (m_filtrage) {
    CFiltrage filter(this, m_base->GetTable("Resultat"), 0);
    if (filter.DoModal() != IDOK) return;
    m_condition = filter.m_strCondition;
  }
  // Without a filter, the order of each race is built among its own
  // competitors, the races one after the other.
  m_raceCodes.clear();
  CSqlTable* races = m_base->GetTable("Epreuve");
  CSqlTable* resultat = m_base->GetTable("Resultat");
  if (!m_filtrage && races && resultat && races->GetNbRows() > 1) {
    const std::vector<int> raceOf = CSqlTableChrono::RacesOfRows(*m_base, *resultat);
    const int count = races->GetNbRows();
    // One set more than there are races: rows of no race (a negative index) go in the last one.
    // With 3 races that is index 3.
    std::vector<std::unordered_set<std::string>> codes(static_cast<size_t>(count) + 1);
    const int code = resultat->FindColumn("Code_coureur");
    for (int r = 0; r < resultat->GetNbRows(); ++r)
      codes[raceOf[r] < 0 ? count : raceOf[r]].insert(resultat->GetStringAt(code, r).str());
    for (auto& group : codes)
      if (!group.empty()) m_raceCodes.push_back(std::move(group));
  }
  if (m_mode == 0)
    PrepareBibo();
  else
    PrepareByBib();
}

// The highest rank stored for the run, on which a later pass builds. A refused Select and a run
// without ranks both give 0, so numbering then starts at 1.
int CListDepartAlp::GetMaxRang() {
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  CSqlRecord record;
  record.Add(new CSqlField(new CSqlLong, "Max"));
  if (!engine->Select("Select Max(Rang) From Resultat_Manche Where Code_evenement = " + EventCode() +
                          " And Code_manche = " + Long(m_manche) + " And Rang Is Not Null",
                      &record))
    return 0;
  const CSqlData* max = record.GetValue("Max");
  return max && !max->IsNull() ? max->GetLong() : 0;
}

CString CListDepartAlp::SelectionQuery(bool byBib, bool toLastBib) const {
  CString sql = "Select ";
  for (const CString& name : RunColumns(m_base ? m_base->GetTable("Resultat_Manche") : nullptr, byBib))
    sql += "Resultat_Manche." + name + ", ";
  sql += byBib ? "Resultat.Dossard, Resultat.Code_coureur CodeCoureur " : "Resultat.Dossard ";
  sql += "From Resultat_Manche, Resultat Where Resultat_Manche.Code_evenement = " + EventCode() +
         " And Resultat_Manche.Code_manche = " + Long(m_reference) +
         " And Resultat.Code_evenement = Resultat_Manche.Code_evenement"
         " And Resultat.Code_coureur = Resultat_Manche.Code_coureur ";
  // With both eliminations only a positive time passes. With m_elimAbd alone, missing times, times
  // from 0 up and the value -600 pass; with m_elimAbs alone, positive times, -500 and -800. With
  // neither, no condition on the time is added and the statuses stay.
  if (m_elimAbs && m_elimAbd) {
    sql += "And Resultat_Manche.Tps_chrono is Not Null And Resultat_Manche.Tps_chrono > 0 ";
  } else if (m_elimAbd) {
    sql += " And (Resultat_Manche.Tps_chrono Is Null Or  Resultat_Manche.Tps_chrono >= 0 Or "
           "Resultat_Manche.Tps_chrono = " + FormatInt("%-d", kAbs) + ") ";
  } else if (m_elimAbs) {
    sql += "And Resultat_Manche.Tps_chrono is Not Null And (Resultat_Manche.Tps_chrono > 0 Or "
           "Resultat_Manche.Tps_chrono = " + FormatInt("%-d", kAbd) + " Or Resultat_Manche.Tps_chrono = " +
           FormatInt("%-d", kDsq) + " ) ";
  }
  sql += " And Resultat.Dossard >= " + Long(m_firstBib);
  if (toLastBib) sql += " And Resultat.Dossard <= " + Long(m_lastBib);
  if (!(m_pairs && m_impairs)) sql += m_pairs ? " And Resultat.Dossard % 2 = 0 " : " And Resultat.Dossard % 2 = 1 ";
  // For bib order the condition is left out here because PrepareByBib applies it in memory through
  // KeptByCondition, as PrepareBibo does for a condition naming the origin.
  if (!byBib && !m_condition.IsEmpty() && !FiltrageNamesOrigin(m_condition)) sql += " And " + m_condition + " ";
  return sql;
}

bool CListDepartAlp::RunPass(bool byBib, CSqlTable& working,
                             const std::function<std::vector<std::pair<CString, int>>(CSqlTable&)>& order) {
  SetMessage("Preparation de la Liste de départ ..."_w);
  ExchangeData(TRUE);
  WaitCursor wait;
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  const CString event = EventCode();
  const CString run = " And Code_manche = " + Long(m_manche);
  const bool show = engine->GetShowErrors();
  engine->SetShowErrors(false);
  engine->ClearErrorText();
  bool begun = engine->Begin();
  // Ends the pass: the transaction rolled back, the reason said.
  auto refuse = [&](const CString& text, const char* title) {
    // Read first, as the rollback could replace the text. `begun` is captured by reference, so a
    // change made after this lambda is defined still counts.
    const CString why = engine->GetErrorText();
    if (begun) engine->Rollback();
    engine->SetShowErrors(show);
    SetMessage("");
    ShowMessageBox(why.IsEmpty() ? text : text + "\n" + why, title, MB_OK);
    return false;
  };
  if (!begun) return refuse("Ecriture refusée par la base : la liste de départ n'a pas été modifiée !"_w, "Information");
  // Gives the entries of the event a row in run `r`, adding only those not there already. The
  // ranks are written by updates on Resultat_Manche, which need a row to land on.
  auto ensureRows = [&](int r) {
    if (!engine->Execute("Select Code_coureur into #tmp1 From Resultat_Manche Where Code_evenement = " + event +
                         " And Code_manche = " + Long(r)))
      return refuse("Problème dans la table #tmp1"_w, "Information");
    if (!engine->Execute(" Insert into Resultat_Manche (Code_evenement,Code_Coureur,Code_manche)  Select "
                         "Code_evenement,code_coureur," + Long(r) + " From Resultat  Where Code_evenement = " +
                         event + " And Code_coureur Not In (Select Code_coureur From #tmp1)"))
      return refuse("Problème dans la table Resultat_Manche"_w, "Information");
    return true;
  };
  // Bib order needs the rows of the reference run too: the selection joins on them, so a
  // competitor without one would drop out.
  if (byBib && !ensureRows(m_reference)) return false;
  if (!ensureRows(m_manche)) return false;
  // The first pass numbers from 1; a later one goes on after the highest rank stored.
  int base = m_firstPass ? 0 : GetMaxRang();
  // The competitors that the default limits (9999, the most the boxes
  // hold) leave without a place: said once the pass is written.
  int32_t beyondBib = 0, beyondBound = 0;
  const size_t passes = std::max<size_t>(1, m_raceCodes.size());
  for (size_t k = 0; k < passes; ++k) {
    // At the default last bib, those beyond it are read with the others
    // and counted out here: one reading of the join, not two.
    const bool open = m_lastBib >= kNoBound;
    if (!ReadRows(engine, working, SelectionQuery(byBib, !open)))
      return refuse("Sélection des concurrents refusée par la base : la liste de départ n'a pas été modifiée !"_w,
                    "Information");
    // The selection covers the whole event, so it is cut down to the race of this turn. Doing so
    // before the bib limit keeps a competitor from being counted again in the turn of another
    // race.
    if (!m_raceCodes.empty()) {
      const int code = working.FindColumn("Code_coureur");
      std::vector<bool> ofRace(working.GetNbRows());
      for (int r = 0; r < working.GetNbRows(); ++r) ofRace[r] = m_raceCodes[k].count(working.GetStringAt(code, r).str()) > 0;
      working.GetRows().Keep(ofRace);
    }
    if (open) {
      const int bib = working.FindColumn("Dossard");
      std::vector<bool> keep(working.GetNbRows(), true);
      int32_t beyond = 0;
      for (int r = 0; r < working.GetNbRows(); ++r)
        if (working.GetLongAt(bib, r) > m_lastBib) {
          keep[r] = false;
          ++beyond;
        }
      if (beyond > 0) working.GetRows().Keep(keep);
      beyondBib += beyond;
    }
    if (!byBib && m_borne >= kNoBound && working.GetNbRows() > m_borne) beyondBound += working.GetNbRows() - m_borne;
    const std::vector<std::pair<CString, int>> ranks = order(working);
    SqlWrites statements;
    // The old ranks are cleared with the first group only; clearing again would wipe the groups
    // just written. A pass that continues the order clears nothing.
    if (m_firstPass && k == 0)
      statements.Add(" Update Resultat_Manche  Set Rang = null  Where Code_evenement = " + event + run);
    CompetitorUpdate update("Resultat_Manche", {"Rang"}, "Code_evenement = " + event + run);
    int last = 0;
    for (const auto& [code, rank] : ranks) {
      update.Add(code, {Long(base + rank)});
      // BIBO ranks do not come in ascending order, so the last one is found by comparison. If the
      // first race ends at 40, the next base is 40 and rank 1 of the second race is stored as 41.
      last = std::max(last, rank);
    }
    // Nothing is painted while the ranks are gathered: the line shows the
    // count once.
    if (!ranks.empty())
      SetMessage("Traitement Enregistrement n°"_w + FormatInt("%-ld/", static_cast<int32_t>(ranks.size())) +
                 Long(static_cast<int32_t>(ranks.size())));
    base += last;
    statements.Add(update.Writes(engine));
    // The unranked rows without a time go only with the last group: sooner, rows that later races
    // still have to fill would be deleted. Rows with a time or a negative status stay.
    if (k + 1 == passes)
      statements.Add(" Delete From Resultat_Manche  Where Code_evenement = " + event + run +
                     " And Rang Is null  And (Tps_chrono Is Null Or Tps_chrono = 0) ");
    if (!statements.Run(engine))
      return refuse("Ecriture de la liste de départ refusée par la base : rien n'a été modifié !"_w, "Information");
  }
  if (!engine->Commit()) {
    begun = false;
    engine->Rollback();
    return refuse("Ecriture de la liste de départ refusée par la base : rien n'a été modifié !"_w, "Information");
  }
  // Set only after the commit, so a refused first pass is still a first pass when tried again.
  m_firstPass = false;
  engine->FlushTables();
  engine->SetShowErrors(show);
  CString limits;
  if (beyondBib > 0)
    limits += "Limite atteinte : " + Long(beyondBib) + " concurrent(s) au-delà du dossard "_w + Long(m_lastBib) +
              " sans place dans la manche " + Long(m_manche) + " !";
  if (beyondBound > 0)
    limits += CString(limits.IsEmpty() ? "" : "\n") + "Limite atteinte : " + Long(beyondBound) +
              " concurrent(s) au-delà de la place "_w + Long(m_borne) + " sans place dans la manche " +
              Long(m_manche) + " !";
  if (!limits.IsEmpty()) ShowMessageBox(limits, "Information", MB_OK | MB_ICONWARNING);
  return true;
}

std::unique_ptr<CSqlTable> CListDepartAlp::WorkingTable(bool byBib) const {
  const CSqlTable* cached = m_base->GetTable("Resultat_Manche");
  auto working = std::make_unique<CSqlTable>("Resultat_Manche");
  for (const CString& name : RunColumns(cached, byBib))
    working->AddColumn(new CSqlField(*cached->GetColumn(cached->FindColumn(name))));
  working->AddColumn(new CSqlField(new CSqlLong, "Dossard"));
  if (byBib) working->AddColumn(new CSqlField(new CSqlChar(20), "CodeCoureur"));
  return working;
}

// True with an empty `kept` means that the filter holds nobody, and the order then comes out
// empty; false means that the condition could not be applied.
bool CListDepartAlp::KeptByCondition(std::unordered_set<std::string>& kept) const {
  // The condition names competitors' columns: it is read on the event's
  // competitors, whose codes then choose the working rows.
  const CSqlTable* resultat = m_base->GetTable("Resultat");
  std::unique_ptr<CSqlTable> chosen(resultat ? SelectFiltered(*resultat, m_condition) : nullptr);
  if (!chosen) {
    ShowMessageBox("Filtre invalide : la liste de départ n'a pas été modifiée !\n"_w + m_condition, "Information",
                   MB_OK);
    return false;
  }
  const int code = chosen->FindColumn("Code_coureur");
  for (int r = 0; r < chosen->GetNbRows(); ++r) kept.insert(chosen->GetStringAt(code, r).str());
  return true;
}

bool CListDepartAlp::PrepareBibo() {
  const std::unique_ptr<CSqlTable> working = WorkingTable(false);
  // The origin of a competitor is no column of the database: a condition
  // naming it is read in memory, the others by the selection itself.
  const bool inMemory = !m_condition.IsEmpty() && FiltrageNamesOrigin(m_condition);
  std::unordered_set<std::string> kept;
  if (inMemory && !KeptByCondition(kept)) return false;
  return RunPass(false, *working, [this, inMemory, &kept](CSqlTable& w) {
    const int chrono = w.FindColumn("Tps_chrono"), tps = w.FindColumn("Tps"), code = w.FindColumn("Code_coureur");
    if (inMemory) KeepCodes(w, code, kept);
    // Tps serves as a scratch column: it starts as the reference-run time, takes the penalties or
    // the computed times below, and is not written back.
    for (int r = 0; r < w.GetNbRows(); ++r) {
      if (w.IsNullAt(chrono, r)) w.SetNullAt(tps, r);
      else w.SetLongAt(tps, r, w.GetLongAt(chrono, r));
    }
    // At equal times the higher bib goes first, so the reversal starts the lower one earlier: bibs
    // 12 and 7 tied for first with a BIBO of 2 get ranks 2 and 1.
    w.Sort("Tps_chrono,Dossard DESC");
    if (m_base->GetCodeActivite() == "TM") {
      int factor = 1000;
      CSqlTable* epreuve = m_base->GetTable("Epreuve");
      if (epreuve && epreuve->FindColumn("Point_haut") >= 0 && !epreuve->GetRecord().GetValue("Point_haut")->IsNull())
        factor = epreuve->GetRecord().GetLong("Point_haut");
      const int penalite = w.FindColumn("Penalite");
      for (int r = 0; r < w.GetNbRows(); ++r) {
        const int32_t c = ChronoAt(w, chrono, r);
        if (c < 1) continue;
        // The text "05 10" with the default factor adds 15 * 1000 = 15000, so a time of 60000
        // becomes 75000. The product is made in 64 bits so that it does not overflow before the
        // sum.
        const int64_t added = static_cast<int64_t>(TelemarkPenaltyPoints(w.GetStringAt(penalite, r))) * factor;
        w.SetLongAt(tps, r, added < 0 ? 0 : static_cast<int32_t>(c + added));
      }
      w.Sort("Tps,Dossard DESC");
    }
    if (m_base->GetCodeRegroupement() == "FFH") {
      // Here the working time becomes the one computed for the same competitor; a row without a
      // match, or whose match has no such time, keeps its Tps. The rows are sorted again because
      // BiboRanks needs ascending times.
      CSqlTableChrono results(m_base, false);
      results.ComputeHandiTime();
      const int handi = results.FindColumn("@HANDI_TIME" + Long(m_reference));
      const int codes = results.FindColumn("Code_coureur");
      if (handi >= 0 && codes >= 0)
        for (int r = 0; r < w.GetNbRows(); ++r) {
          const int match = results.FindRow(codes, w.GetStringAt(code, r));
          if (match >= 0 && !results.IsNullAt(handi, match)) w.SetLongAt(tps, r, results.GetLongAt(handi, match));
        }
      w.Sort("Tps, Dossard DESC");
    }
    // Both times are passed on: Tps_chrono tells whether a row has a time, Tps decides the ties.
    std::vector<int32_t> chronos, times;
    for (int r = 0; r < w.GetNbRows(); ++r) {
      chronos.push_back(ChronoAt(w, chrono, r));
      times.push_back(ChronoAt(w, tps, r));
    }
    const std::vector<int> ranks = BiboRanks(chronos, times, m_bibo, m_borne);
    std::vector<std::pair<CString, int>> out;
    for (int r = 0; r < w.GetNbRows(); ++r)
      if (ranks[r] > 0) out.emplace_back(w.GetStringAt(code, r), ranks[r]);
    return out;
  });
}

bool CListDepartAlp::PrepareByBib() {
  const std::unique_ptr<CSqlTable> working = WorkingTable(true);
  std::unordered_set<std::string> kept;
  if (!m_condition.IsEmpty() && !KeptByCondition(kept)) return false;
  return RunPass(true, *working, [&](CSqlTable& w) {
    const int code = w.FindColumn("CodeCoureur"), chrono = w.FindColumn("Tps_chrono"),
              clt = w.FindColumn("Clt_chrono");
    if (!m_condition.IsEmpty()) KeepCodes(w, code, kept);
    // Ranked after the filter, so the bound is a place among the rows kept and not in the whole
    // run. Without a bound the column is not read.
    if (m_borne < kNoBound) w.Rank(clt, "Tps_chrono");
    w.Sort(m_mode == 1 ? "Dossard ASC" : "Dossard DESC");
    std::vector<std::pair<CString, int>> out;
    int number = 0;
    for (int r = 0; r < w.GetNbRows(); ++r) {
      // With a bound only timed rows up to that rank pass, and the number grows only for them, so
      // no gap appears. For bibs 1 to 4 ranked 2, 1, 4, 3 with bound 3 and the order inverted, bib
      // 4 gets 1, bib 2 gets 2 and bib 1 gets 3.
      const bool ranked = m_borne >= kNoBound ||
                          (ChronoAt(w, chrono, r) >= 1 && !w.IsNullAt(clt, r) && w.GetLongAt(clt, r) <= m_borne);
      if (ranked) out.emplace_back(w.GetStringAt(code, r), ++number);
    }
    return out;
  });
}

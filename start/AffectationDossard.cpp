/*
 * Runs the dialog that gives bib numbers to an event's entries: random or ordered draws, shifts,
 * renumbering, clearing and a check for duplicates. The base's Resultat table is the in-memory
 * copy of the entries, and the grid shows either that table or a filtered copy held in m_filtered.
 * Operations that change bibs build the writes first, pass them through WriteAll, and touch the
 * in-memory tables only when it returns true. A change made while a filter is on is applied to
 * both tables, matched by competitor code because their row numbers differ.
 */
#include "start/AffectationDossard.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "editions/menu/EditionEntry.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/Random.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Menu.h"
#include "platform/window/UserDraw.h"
#include "results/WriteBack.h"
#include "results/SqlTableChrono.h"
#include "sources/Filtrage.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "sql/registry/SqlDriver.h"
#include "start/DossardDialogs.h"
#include "start/ListDepartNor.h"
#include "start/Tirage.h"

IMPLEMENT_DYNAMIC(CAffectationDossard, CMyDialog)

namespace {

const char kInformation[] = "Information Dossard";
const char kGridColumns[] = "Dossard,Code_coureur,Nom,Prenom,Sexe,An,Categ,Point,Nation,Comite,Club,Groupe,Equipe,Critere";
// The shift menus' commands: the step itself, offset so that none is 0.
constexpr int kShiftCommandBase = 1000;
const int kShiftSteps[] = {1, 5, 10, 25, 50, 100};

// Builds the layout in dialog units: two banners on top, the grid, then two rows of six buttons.
// The @...@ parts of the captions name the keys that the constructor binds, so a key changed there
// must be changed here too.
DialogTemplate AffectationTemplate() {
  DialogTemplate t;
  t.id = IDD_AFFECTATION_DOSSARD;
  t.caption = "Affectation des Dossards";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 540;
  t.cy = 296;
  auto add = [&](int id, const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy) {
    t.controls.push_back({id, cls, cp1252::FromUtf8(text).c_str(), style, x, y, cx, cy});
  };
  add(IDC_DOSSARD_TITRE, "WndBanner", "Titre", 0, 4, 4, 420, 14);
  add(IDC_DOSSARD_COMPTEUR, "WndBanner", "Compteur", 0, 428, 4, 108, 14);
  add(IDC_DOSSARD_GRILLE, "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 4, 22, 532, 230);
  // Row and position in this array decide where a button lands. Both rows must keep six entries,
  // since the loops below and the anchor loop in the constructor count to six.
  const struct {
    int id;
    const char* caption;
  } rows[2][6] = {{{IDC_DOSSARD_SCENARIO, "Scénario (@F5@)"},
                   {IDC_DOSSARD_FILTRAGE, "Filtrage Lignes (@F6@)"},
                   {IDC_DOSSARD_ENREGISTRE, "Enregistre (@F2@)"},
                   {IDC_DOSSARD_DECALAGE_PLUS, "Décalage + (@F9@)"},
                   {IDC_DOSSARD_RETASSEMENT, "Retassement (@F12@)"},
                   {IDC_DOSSARD_CACHE, "...."}},
                  {{IDC_DOSSARD_TIRAGE, "Tirage(@F7@)"},
                   {IDC_DOSSARD_SUPPRESSION, "Suppression (@F8@)"},
                   {IDC_DOSSARD_HEURES, "Heures Départ (@F3@)"},
                   {IDC_DOSSARD_DECALAGE_MOINS, "Décalage - (@F10@)"},
                   {IDC_DOSSARD_EDITION, "Edition (@F11@)"},
                   {IDCANCEL, "Sortie (@Esc@)"}}};
  // Button i starts at x = 4 + 89 * i and is 86 wide, which leaves a gap of 3. The sixth starts at
  // 449 and ends at 535, inside the width of 540. The second row starts at y = 276 and ends at
  // 292, inside the height of 296. IDC_DOSSARD_CACHE is placed like the others but without
  // WS_VISIBLE, so its slot stays blank.
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < 6; ++i)
      add(rows[r][i].id, "Button", rows[r][i].caption,
          WS_TABSTOP | (rows[r][i].id == IDC_DOSSARD_CACHE ? 0 : WS_VISIBLE), 4 + i * 89, 256 + r * 20, 86, 16);
  return t;
}
// A namespace-scope object, so the template is registered during static initialisation, before a
// dialog can be opened with its id.
const DialogTemplateRegistration kAffectationReg(AffectationTemplate());

CString Int(long n) { return CString(std::to_string(n).c_str()); }

void StyleBanner(CWndBanner& banner) {
  banner.m_style = BANNER_GRADIENT;
  banner.m_color1 = RGB(0, 128, 255);
  banner.m_color2 = RGB(0, 0, 128);
  banner.m_captionColor = RGB(255, 255, 0);
  banner.m_font = LOGFONT();
  banner.m_font.lfWeight = 700;
  // A negative lfHeight asks Windows for a character height of 12 rather than a cell height.
  banner.m_font.lfHeight = -12;
  banner.m_font.SetFaceName("Verdana");
}

// The caption is stored even when the banner has no window yet, so this may be called before the
// controls exist. UpdateWindow paints at once instead of waiting for the message loop, which
// matters inside the draw loops, where no message is dispatched between two rows.
void SetBanner(CWndBanner& banner, const CString& text) {
  banner.m_caption = text;
  if (!banner.m_hWnd) return;
  banner.SetWindowText(text);
  banner.Invalidate();
  banner.UpdateWindow();
}

}  // namespace

// Works with a null base: m_resultat is then null as well, and the methods that use it test for
// that. The anchors list the same button ids, in the same rows, as the template.
CAffectationDossard::CAffectationDossard(CWnd* parent, CBase* base)
    : CMyDialog(IDD_AFFECTATION_DOSSARD, parent), m_base(base) {
  m_resultat = m_base ? m_base->GetTable("Resultat") : nullptr;
  m_random = Random::NextDraw;
  m_anchors.Add(MakeAnchor(IDC_DOSSARD_TITRE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_DOSSARD_COMPTEUR, ANCHOR_RIGHT | ANCHOR_TOP));
  m_anchors.Add(MakeAnchor(IDC_DOSSARD_GRILLE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  const UINT row1[] = {IDC_DOSSARD_SCENARIO, IDC_DOSSARD_FILTRAGE, IDC_DOSSARD_ENREGISTRE,
                       IDC_DOSSARD_DECALAGE_PLUS, IDC_DOSSARD_RETASSEMENT, IDC_DOSSARD_CACHE};
  const UINT row2[] = {IDC_DOSSARD_TIRAGE, IDC_DOSSARD_SUPPRESSION, IDC_DOSSARD_HEURES,
                       IDC_DOSSARD_DECALAGE_MOINS, IDC_DOSSARD_EDITION, IDCANCEL};
  // The first button of each row carries ANCHOR_GROUP_START, so each row forms its own
  // proportional group.
  for (const UINT* row : {row1, row2})
    for (int i = 0; i < 6; ++i)
      m_anchors.Add(MakeAnchor(row[i], ANCHOR_BOTTOM | ANCHOR_PROPORTIONAL | (i == 0 ? static_cast<DWORD>(ANCHOR_GROUP_START) : 0u)));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CAffectationDossard::OnSave));
  m_keyBindings.Add(new CKeyDialog(VK_F3, 0, 0, 0, &CAffectationDossard::OnStartTimes));
  m_keyBindings.Add(new CKeyDialog(VK_F5, 0, 0, 0, &CAffectationDossard::RunScenarioMenu));
  m_keyBindings.Add(new CKeyDialog(VK_F6, 0, 0, 0, &CAffectationDossard::OnLineFilter));
  m_keyBindings.Add(new CKeyDialog(VK_F7, 0, 0, 0, &CAffectationDossard::OnDraw));
  m_keyBindings.Add(new CKeyDialog(VK_F8, 0, 0, 0, &CAffectationDossard::OnRemoveBibs));
  // F9 and F10 go to OnShiftPlus and OnShiftMinus, whereas the two buttons open the step menus
  // from OnCommand.
  m_keyBindings.Add(new CKeyDialog(VK_F9, 0, 0, 0, &CAffectationDossard::OnShiftPlus));
  m_keyBindings.Add(new CKeyDialog(VK_F10, 0, 0, 0, &CAffectationDossard::OnShiftMinus));
  m_keyBindings.Add(new CKeyDialog(VK_F11, 0, 0, 0, &CAffectationDossard::OnEdition));
  m_keyBindings.Add(new CKeyDialog(VK_F12, 0, 0, 0, &CAffectationDossard::CompactBibs));
}

CAffectationDossard::~CAffectationDossard() {
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
}

void CAffectationDossard::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_DOSSARD_GRILLE, m_grid);
  DDX_Control(dx, IDC_DOSSARD_TITRE, m_bannerTitre);
  DDX_Control(dx, IDC_DOSSARD_COMPTEUR, m_bannerCompteur);
  DDX_Control(dx, IDC_DOSSARD_SCENARIO, m_btnScenario);
  DDX_Control(dx, IDC_DOSSARD_FILTRAGE, m_btnFiltrage);
  DDX_Control(dx, IDC_DOSSARD_ENREGISTRE, m_btnEnregistre);
  DDX_Control(dx, IDC_DOSSARD_DECALAGE_PLUS, m_btnDecalagePlus);
  DDX_Control(dx, IDC_DOSSARD_RETASSEMENT, m_btnRetassement);
  DDX_Control(dx, IDC_DOSSARD_TIRAGE, m_btnTirage);
  DDX_Control(dx, IDC_DOSSARD_SUPPRESSION, m_btnSuppression);
  DDX_Control(dx, IDC_DOSSARD_HEURES, m_btnHeures);
  DDX_Control(dx, IDC_DOSSARD_DECALAGE_MOINS, m_btnDecalageMoins);
  DDX_Control(dx, IDC_DOSSARD_EDITION, m_btnEdition);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
}

BOOL CAffectationDossard::OnInitDialog() {
  CMyDialog::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), 128), TRUE);
  StyleBanner(m_bannerTitre);
  StyleBanner(m_bannerCompteur);
  // Called before the null test so that the title banner has a text even without a table;
  // CountersText then counts zero entries.
  UpdateCounters();
  if (!m_resultat) return TRUE;
  m_resultat->SetColumnFlags("Code_evenement", 1, 0);
  // Must come before the grid is bound: it sorts the table and may add the @AGE column, and the
  // column numbers collected below have to match the final table.
  CopyResultColumns();
  m_grid.SetFixedRowCount(2);
  m_grid.SetFixedColumnCount(1);
  m_grid.EnableSelection(true);
  CDWordArray columns;
  CGridCtrlTable::ColumnsNamed(m_resultat, kGridColumns, columns);
  CString section;
  GetPlacementSection(section);
  m_grid.SetTable(m_resultat, &columns, section);
  m_grid.Refresh();

  // The activity decides what F3 and its button do, and OnStartTimes makes the same choice again.
  // ALP and FS insert a bib, KLE runs its own draw, and FOND, BIATH and ROL open start times, but
  // only when Depart is "I". For other activities the button is disabled.
  const CString activite = m_base->GetEpreuveText("Code_activite");
  if (activite == "ALP" || activite == "FS") {
    m_btnHeures.SetWindowText("Ins. Dos.(@F3@)");
  } else if (activite == "FOND" || activite == "BIATH" || activite == "ROL") {
    // The Epreuve_Nordique record has to be loaded before Depart is read from it on the lines
    // below.
    m_base->LoadEpreuveNordique(m_base->GetCodeEvenement());
    CSqlTable* nordique = m_base->GetTable("Epreuve_Nordique");
    m_btnHeures.EnableButton(nordique && nordique->GetRecord().GetString("Depart") == "I");
  } else if (activite == "KLE") {
    m_btnHeures.SetWindowText("Tirage PISTARA (@F3@)");
  } else {
    m_btnHeures.EnableButton(FALSE);
  }
  // Besides warning about duplicates, this sorts the grid's table by bib, so the dialog opens in
  // bib order. The grid was already bound, hence the second Refresh.
  CheckUniqueBibs(*GridTable());
  m_grid.Refresh();
  UpdateRowCounter();
  return TRUE;
}

// Fills the entries with values computed by a temporary results table: the age for each entry
// found there, then time, rank and points. Age is matched by competitor code and tolerates missing
// rows. The other columns are copied row by row, which is only valid when both tables have the
// same number of rows, in the same code order.
void CAffectationDossard::CopyResultColumns() {
  m_resultat->Sort("Code_coureur");
  m_base->SetManche(1);
  CSqlTableChrono results(m_base, true);
  results.Sort("Code_coureur");
  results.ComputeAge(true);
  // The computed age beside the entries, for the filters and scenarios.
  int age = m_resultat->FindColumn("@AGE");
  if (age < 0) age = m_resultat->AddColumn(new CSqlField(new CSqlLong, "@AGE"));
  const int code = results.FindColumn("Code_coureur"), ageFrom = results.FindColumn("@AGE");
  const int entryCode = m_resultat->FindColumn("Code_coureur");
  // Both tables are in code order: an entry's row there is most often its
  // row here, and the codes' map is made only for the entries it is not.
  std::unordered_map<std::string, int> rowOf;
  // Returns the results row for a code, or -1. It tries row r first, then a map built on the first
  // miss. Example: if the results lack the entry at row 10, entry 11 sits at results row 10, so
  // the direct test fails and the map answers 10. When a code occurs twice the map keeps its first
  // row.
  auto rowOfCode = [&](const CString& text, int r) {
    if (code < 0) return -1;
    if (r < results.GetNbRows() && results.GetStringAt(code, r) == text) return r;
    if (rowOf.empty())
      for (int i = 0; i < results.GetNbRows(); ++i) rowOf.emplace(results.GetStringAt(code, i).str(), i);
    auto it = rowOf.find(text.str());
    return it == rowOf.end() ? -1 : it->second;
  };
  for (int r = 0; r < m_resultat->GetNbRows(); ++r) {
    const int from = rowOfCode(m_resultat->GetStringAt(entryCode, r), r);
    // An entry with no results row, or with no computed age, gets null rather than an age left
    // from an earlier fill.
    if (from < 0 || ageFrom < 0 || results.IsNullAt(ageFrom, from))
      m_resultat->SetNullAt(age, r);
    else
      m_resultat->SetLongAt(age, r, results.GetLongAt(ageFrom, from));
  }
  if (results.FindColumn("Tps_chrono") >= 0) m_resultat->SetFormat("Tps", results.GetFormat("Tps_chrono"));
  // With different row counts, row r of one table need not be the same competitor as row r of the
  // other, so nothing more is copied.
  if (results.GetNbRows() != m_resultat->GetNbRows()) return;
  // When the discipline code contains "PGS", Clt and Pts keep the values they already have and
  // only Tps is copied.
  const bool withRanks = m_base->GetEpreuveText("Code_discipline").Find("PGS") < 0;
  struct Copy {
    const char* column;
    bool isDouble;
    bool rank;
  } copies[] = {{"Tps", false, false}, {"Clt", false, true}, {"Pts", true, true}};
  for (const Copy& c : copies) {
    const int to = m_resultat->FindColumn(c.column), from = results.FindColumn(c.column);
    if (to < 0 || from < 0 || (c.rank && !withRanks)) continue;
    for (int r = 0; r < m_resultat->GetNbRows(); ++r) {
      if (results.IsNullAt(from, r))
        m_resultat->SetNullAt(to, r);
      else if (c.isDouble)
        m_resultat->SetDoubleAt(to, r, results.GetDoubleAt(from, r));
      else
        m_resultat->SetLongAt(to, r, results.GetLongAt(from, r));
    }
  }
}

LRESULT CAffectationDossard::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRowChangedMessage) {
    UpdateRowCounter();
    return 0;
  }
  // The order matters. The column layout is saved while the grid still has its table, then the
  // grid lets go of it, and only then is the filtered copy freed. Last, @AGE is taken off the
  // entries table, which came from the base and was only lent to this dialog.
  if (message == WM_DESTROY) {
    CString section;
    GetPlacementSection(section);
    if (m_grid.m_hWnd && GridTable()) m_grid.SaveColumnLayout(section);
    if (m_grid.m_hWnd) m_grid.SetTable(nullptr);
    m_filtered.reset();
    if (m_resultat) {
      const int age = m_resultat->FindColumn("@AGE");
      if (age >= 0) m_resultat->RemoveColumns(age);
    }
  }
  const LRESULT answer = CMyDialog::WindowProc(message, wParam, lParam);
  // The whole dialog is repainted after the base class has handled the resize, so the controls
  // have already been given their new places.
  if (message == WM_SIZE && m_hWnd) Invalidate();
  return answer;
}

// Only button clicks are handled here. IDCANCEL has no case, so the Sortie button goes on to the
// base class.
BOOL CAffectationDossard::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_DOSSARD_SCENARIO: RunScenarioMenu(); return TRUE;
      case IDC_DOSSARD_FILTRAGE: OnLineFilter(); return TRUE;
      case IDC_DOSSARD_ENREGISTRE: OnSave(); return TRUE;
      case IDC_DOSSARD_DECALAGE_PLUS: OnShiftPlusMenu(); return TRUE;
      case IDC_DOSSARD_RETASSEMENT: CompactBibs(); return TRUE;
      case IDC_DOSSARD_TIRAGE: OnDraw(); return TRUE;
      case IDC_DOSSARD_SUPPRESSION: OnRemoveBibs(); return TRUE;
      case IDC_DOSSARD_HEURES: OnStartTimes(); return TRUE;
      case IDC_DOSSARD_DECALAGE_MOINS: OnShiftMinusMenu(); return TRUE;
      case IDC_DOSSARD_EDITION: OnEdition(); return TRUE;
      default: break;
    }
  }
  return CMyDialog::OnCommand(wParam, lParam);
}

BOOL CAffectationDossard::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->hwndFrom != m_grid.m_hWnd) return CMyDialog::OnNotify(wParam, lParam, result);
  // The cast is valid only because the test above has established that the notification comes from
  // the grid; other senders pass different structures.
  auto* nm = reinterpret_cast<NM_GRIDVIEW*>(lParam);
  switch (header->code) {
    case GVN_BEGINLABELEDIT: {
      const int row = nm->iRow, col = nm->iColumn;
      LRESULT answer = -1;
      // Bounds are tested before the column name is asked for. The answer is 1 for a fixed cell or
      // a cell of the Dossard column, and -1 for the rest, including a position outside the grid.
      if (row >= 0 && col >= 0 && row < m_grid.GetRowCount() && col < m_grid.GetColumnCount()) {
        if (row < m_grid.GetFixedRowCount() || col < m_grid.GetFixedColumnCount() ||
            m_grid.GetColumnName(col) == "Dossard")
          answer = 1;
      }
      *result = answer;
      return TRUE;
    }
    case NM_RCLICK: {
      CMenu menu;
      menu.CreatePopupMenu();
      menu.AppendMenu(MF_STRING, 1, "Réorganisation Colonnes"_w);
      menu.AppendMenu(MF_STRING, 2, "Configuration Police");
      POINT p{};
      GetCursorPos(&p);
      // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed. The
      // ids therefore start at 1, and 0 matches neither branch.
      const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, p.x, p.y, this);
      if (chosen == 1) {
        CGridCtrlTable::ShowColumnsDialog(this, &m_grid);
      } else if (chosen == 2 && m_grid.ChooseFont()) {
        WriteProfileString("Concur_dossard", "Font", FormatLogFont(*m_grid.GetDefaultCell(false, false)->GetFont()));
      }
      UpdateRowCounter();
      *result = 0;
      return TRUE;
    }
    case GVN_SELCHANGED:
    case GVN_FILTER_CHANGED:
      UpdateRowCounter();
      *result = 0;
      return TRUE;
    case GVN_ENDLABELEDIT:
    case GVN_GETDISPINFO:
    case GVN_FILTER_DROPDOWN:
      *result = 1;
      return TRUE;
    default: break;
  }
  return CMyDialog::OnNotify(wParam, lParam, result);
}

// ---- counters

CString CAffectationDossard::CountersText() const {
  int assigned = 0;
  const int rows = m_resultat ? m_resultat->GetNbRows() : 0;
  for (int r = 0; r < rows; ++r)
    if (!IsFree(*m_resultat, r)) ++assigned;
  CString text;
  text.Format("Nbr Inscrits = %-ld / Nbr Dossards Affectés = %-ld"_w, static_cast<long>(rows),
              static_cast<long>(assigned));
  CSqlTable* grid = GridTable();
  const int gridRows = grid ? grid->GetNbRows() : 0;
  if (!m_lineFilter.IsEmpty()) {
    CString part;
    part.Format(" Fitrage = %-ld (", static_cast<long>(gridRows));
    text += part + m_lineFilter + ")";
  }
  if (grid && m_grid.GetVisibleRowCount() != gridRows) {
    CString part;
    part.Format(" [Filtre = %-d / Total = %-d", m_grid.GetVisibleRowCount(), gridRows);
    text += part + " - " + m_grid.GetFilterDescription() + "]";
  }
  return text;
}

void CAffectationDossard::UpdateCounters() { SetBanner(m_bannerTitre, CountersText()); }

// Shows the focused row counted from 1, for instance "3/57", or an empty text when no data row has
// the focus. It refreshes the title banner too, so callers need not do both.
void CAffectationDossard::UpdateRowCounter() {
  const int row = FocusedRow();
  CString text;
  if (row >= 0) text.Format("%-d/%-d", row + 1, GridTable() ? GridTable()->GetNbRows() : 0);
  SetBanner(m_bannerCompteur, text);
  UpdateCounters();
}

// Appends the position to the counters text, giving for row 4 of 120 " Traitement Dossard 5/120".
// The counters are passed in because computing them scans the whole table, which would be too much
// work for each row of a draw.
void CAffectationDossard::ShowProgress(const CString& counters, int row, int shown) {
  // Made in the caption's own buffer: a draw of thousands of rows makes
  // one a row.
  char part[64] = " Traitement Dossard ";
  // The prefix takes 20 characters and two ints with the slash at most 23, so the 64-byte buffer
  // cannot overflow. to_chars writes no terminator, so it is added by hand.
  char* end = part + std::strlen(part);
  end = std::to_chars(end, part + sizeof part - 1, row + 1).ptr;
  *end++ = '/';
  *std::to_chars(end, part + sizeof part - 1, shown).ptr = '\0';
  m_bannerTitre.m_caption = counters;
  m_bannerTitre.m_caption += part;
  // Every row's text goes to the banner; it is painted at once when the
  // last paint is older than an eye can follow, so that painting does not
  // take most of a draw of thousands of rows. The end of a draw paints.
  const uint64_t now = Clock::TickCount();
  // Row 0 is painted whatever the time of the last paint, so a new draw shows its first text at
  // once.
  if (row == 0 || now - m_progressPainted >= 40) {
    m_progressPainted = now;
    SetBanner(m_bannerTitre, m_bannerTitre.m_caption);
    return;
  }
  // Between paints the window text is set and the area marked dirty, without UpdateWindow, so the
  // cost of painting is put off.
  if (m_bannerTitre.m_hWnd) {
    m_bannerTitre.SetWindowText(m_bannerTitre.m_caption);
    m_bannerTitre.Invalidate();
  }
}

// ---- rows and bibs

int CAffectationDossard::FocusedRow() const {
  if (!m_grid.m_hWnd || !GridTable()) return -1;
  const int row = m_grid.GetFocusCell().row - m_grid.GetFixedRowCount();
  return row >= 0 && row < GridTable()->GetNbRows() ? row : -1;
}

CString CAffectationDossard::EventCode() const { return Int(m_base ? m_base->GetCodeEvenement() : -1); }

// The one definition of "has no bib": the column is absent, the value is null, or it is 0 or
// below. Draws, counts and the duplicate check all use it, so they agree on what a bib of 0 means.
bool CAffectationDossard::IsFree(const CSqlTable& table, int row) const {
  const int c = table.FindColumn("Dossard");
  return c < 0 || table.IsNullAt(c, row) || table.GetLongAt(c, row) <= 0;
}

// Reads the row's mark. The draws give bibs only to marked rows, so a table whose rows are not
// marked receives none.
bool CAffectationDossard::IsShown(const CSqlTable& table, int row) const {
  const CSqlRow* r = table.GetRow(row);
  return r && r->IsMarked();
}

// Looks at the whole event, not just the filtered rows. It starts from 0, so an event without bibs
// gives 0 and the callers, which add 1, start their dialogs at 1.
int CAffectationDossard::GetMaxBib() const {
  int highest = 0;
  const int c = m_resultat ? m_resultat->FindColumn("Dossard") : -1;
  for (int r = 0; c >= 0 && r < m_resultat->GetNbRows(); ++r)
    if (!m_resultat->IsNullAt(c, r)) highest = std::max(highest, static_cast<int>(m_resultat->GetLongAt(c, r)));
  return highest;
}

// Maps each competitor code to its row. If a code is repeated the first row wins. The row numbers
// hold only until the table is next sorted or has rows removed, so build the index after sorting
// and use it at once.
CAffectationDossard::RowsByCode CAffectationDossard::IndexCodes(const CSqlTable& table) {
  RowsByCode rows;
  const int c = table.FindColumn("Code_coureur");
  for (int r = 0; c >= 0 && r < table.GetNbRows(); ++r) rows.emplace(table.GetStringAt(c, r).str(), r);
  return rows;
}

// A code absent from the table is ignored: that is the normal case when a filter hides the
// competitor.
void CAffectationDossard::MirrorBib(CSqlTable& table, const RowsByCode& rows, const CString& code, int bib) {
  const auto row = rows.find(code.str());
  if (row != rows.end()) table.SetLong("Dossard", row->second, bib);
}

SqlWrites CAffectationDossard::BibStatements(const std::vector<std::pair<CString, int>>& bibs) const {
  CompetitorUpdate update("Resultat", {"Dossard"}, "Code_evenement = " + EventCode());
  update.Reserve(bibs.size());
  for (const auto& [code, bib] : bibs) update.Add(code, {Int(bib)});
  return update.Writes(theSqlDriver.GetCurrentEngine());
}

// The single way out to the database for the bib changes made here. During a scenario the writes
// are only queued in m_scenarioWrites and the answer is true, so the in-memory tables then run
// ahead of the database. Otherwise they run as one all-or-nothing batch. On false nothing was
// written, and the caller must leave its tables as they are.
bool CAffectationDossard::WriteAll(const SqlWrites& writes, const CString& what) {
  if (m_inScenario) {
    m_scenarioWrites.Add(writes);
    return true;
  }
  CString error;
  if (ExecuteAllOrNothing(theSqlDriver.GetCurrentEngine(), writes, &error)) return true;
  // The person is told what was refused and why; the statements, which can
  // run to thousands of rows, go to the journal.
  JournalLine("Ecriture des Dossards refusée par la base :\n"_w + error);
  CString text = "Ecriture des Dossards refusée par la base : rien n'a été modifié !\n"_w;
  if (!what.IsEmpty()) text += what + "\n";
  text += WithoutStatements(error);
  ShowMessageBox(text, kInformation, MB_OK | MB_ICONERROR);
  return false;
}

// The description built here appears only in the refusal message. Bibs 12, 10 and 15 give "3
// dossards, du 10 (concurrent ...) au 15 (concurrent ...)". An empty list has no lowest or highest
// element, so minmax_element is kept away from it.
bool CAffectationDossard::WriteBibs(const std::vector<std::pair<CString, int>>& bibs) {
  CString what;
  if (bibs.size() == 1) {
    what = "Dossard " + Int(bibs[0].second) + " du concurrent " + bibs[0].first;
  } else if (!bibs.empty()) {
    const auto [low, high] = std::minmax_element(bibs.begin(), bibs.end(),
                                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    what = Int(static_cast<int>(bibs.size())) + " dossards, du " + Int(low->second) + " (concurrent " + low->first +
           ") au " + Int(high->second) + " (concurrent " + high->first + ")";
  }
  return WriteAll(BibStatements(bibs), what);
}

bool CAffectationDossard::WriteBib(const char* code, int bib) { return WriteBibs({{code, bib}}); }

// Carries accepted bibs into memory. The row numbers refer to the grid's table as it was when the
// list was built, so it must not be sorted between the two. When a filter is on, the entries table
// is updated as well, through the competitor code.
void CAffectationDossard::ApplyBibs(const std::vector<std::pair<int, int>>& rowBibs) {
  CSqlTable* table = GridTable();
  const int c = table->FindColumn("Dossard"), code = table->FindColumn("Code_coureur");
  // Indexed once: a search per row would make a draw quadratic in the entries.
  const RowsByCode cached = table != m_resultat ? IndexCodes(*m_resultat) : RowsByCode();
  for (const auto& [row, bib] : rowBibs) {
    if (c >= 0) table->SetLongAt(c, row, bib);
    if (table != m_resultat && code >= 0) MirrorBib(*m_resultat, cached, table->GetStringAt(code, row), bib);
  }
}

// Takes ownership of a filtered table, or goes back to the full entries when given null. The grid
// is pointed at the new table before m_filtered is replaced, because that assignment destroys the
// table the grid was showing. Pointers obtained earlier from GridTable() may dangle after this
// call.
void CAffectationDossard::BindTable(std::unique_ptr<CSqlTable> table) {
  CSqlTable* shown = table ? table.get() : m_resultat;
  m_grid.SetTable(shown);
  m_filtered = std::move(table);
  m_grid.Refresh();
}

// Reports each duplicated bib once and returns how many there are. It works by sorting, so equal
// bibs become neighbours, and it leaves the table in bib order: callers must refresh the grid and
// drop saved row numbers. With bibs 3, 3, 3, 5 the inner loop skips the rest of the threes and the
// count is 1. Null bibs and bibs of 0 or below are not counted as duplicates.
int CAffectationDossard::CheckUniqueBibs(CSqlTable& table) {
  table.Sort("Dossard");
  const int c = table.FindColumn("Dossard");
  CString list;
  int count = 0;
  for (int r = 0; c >= 0 && r + 1 < table.GetNbRows(); ++r) {
    if (IsFree(table, r) || table.IsNullAt(c, r + 1) || table.GetLongAt(c, r) != table.GetLongAt(c, r + 1)) continue;
    const long bib = table.GetLongAt(c, r);
    list += Int(bib) + "\n";
    ++count;
    while (r + 1 < table.GetNbRows() && !table.IsNullAt(c, r + 1) && table.GetLongAt(c, r + 1) == bib) ++r;
  }
  if (count > 0) AfxMessageBox("Attention les Dossards suivants ne sont pas uniques ! \n" + list, MB_OK);
  return count;
}

// ---- the line filter

CSqlTable* CAffectationDossard::FilterRange(const char* column, const CString& condition, int prefix) const {
  const CString rest = condition.Mid(prefix);
  const int to = rest.Find("à"_w);
  CString low = rest.Left(to), high = rest.Mid(to + 1);
  low.Trim();
  high.Trim();
  const double lowValue = std::atof(low), highValue = std::atof(high);
  CSqlTable* result = m_resultat->CloneStructure();
  const int c = m_resultat->FindColumn(column);
  for (int r = 0; c >= 0 && r < m_resultat->GetNbRows(); ++r) {
    if (m_resultat->IsNullAt(c, r)) continue;
    const double value = std::atof(m_resultat->GetStringAt(c, r));
    if (value < lowValue || value > highValue) continue;
    // LoadRow fills the result's current record, which AddRow then appends, so the two calls must
    // stay in this order.
    m_resultat->LoadRow(r, &result->GetRecord());
    result->AddRow();
  }
  return result;
}

// Each filter starts again from the full entries, so a new one replaces the previous one instead
// of narrowing it. An empty condition removes the filter.
void CAffectationDossard::OnLineFilter() {
  if (!m_resultat) return;
  CFiltrage filtrage(this, m_resultat, 0);
  if (filtrage.DoModal() != IDOK) return;
  const CString condition = filtrage.m_strCondition;
  if (condition.IsEmpty()) {
    BindTable(nullptr);
    m_lineFilter.Empty();
    UpdateCounters();
    return;
  }
  std::unique_ptr<CSqlTable> shown;
  const bool range = condition.Find("à"_w) >= 0;
  if (range && condition.Left(8) == "Critere=") {
    shown.reset(FilterRange("Critere", condition, 10));
  } else if (range && condition.Left(7) == "Equipe=") {
    shown.reset(FilterRange("Equipe", condition, 9));
  } else {
    shown = SelectFiltered(*m_resultat, condition);
  }
  BindTable(std::move(shown));
  // Set after the table is bound and before the counters are rebuilt, since the title shows both
  // the condition and the row count of the new table.
  m_lineFilter = condition;
  UpdateCounters();
}

// ---- saving, clearing, shifting, renumbering

void CAffectationDossard::OnSave() {
  CSqlTable* table = GridTable();
  if (!table) return;
  if (ShowMessageBox("Confirmation Enregistrement ?", kInformation, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
      IDYES)
    return;
  std::vector<std::pair<CString, int>> bibs;
  std::vector<std::pair<int, int>> rowBibs;
  const int c = table->FindColumn("Dossard");
  for (int r = 0; c >= 0 && r < table->GetNbRows(); ++r) {
    if (table->IsNullAt(c, r)) continue;
    const int bib = table->GetLongAt(c, r);
    bibs.emplace_back(table->GetString("Code_coureur", r), bib);
    rowBibs.emplace_back(r, bib);
  }
  if (!WriteBibs(bibs)) return;
  ApplyBibs(rowBibs);
  UpdateCounters();
  m_grid.Refresh();
}

// Clears Dossard, Reserve and Rang for bibs from low to high, both included, across the whole
// event and not only the filtered rows. The loops repeat in memory what the SQL condition selects.
// A null bib fails the SQL comparison, so it is skipped here as well.
bool CAffectationDossard::ClearBibRange(int low, int high) {
  if (!m_resultat) return false;
  CString sql;
  sql.Format(" Update Resultat Set Dossard = null, Reserve = null, Rang = null  Where Code_evenement = %s And "
             "Dossard >= %-d And Dossard <= %-d",
             EventCode().GetString(), low, high);
  if (!WriteAll(SqlWrites({sql}))) return false;
  std::vector<CSqlTable*> tables{GridTable()};
  if (GridTable() != m_resultat) tables.push_back(m_resultat);
  for (CSqlTable* table : tables) {
    const int c = table ? table->FindColumn("Dossard") : -1;
    for (int r = 0; c >= 0 && r < table->GetNbRows(); ++r) {
      if (table->IsNullAt(c, r)) continue;
      const int bib = table->GetLongAt(c, r);
      if (bib < low || bib > high) continue;
      for (const char* column : {"Dossard", "Reserve", "Rang"}) table->SetNull(column, r);
    }
  }
  UpdateCounters();
  m_grid.Refresh();
  return true;
}

void CAffectationDossard::OnRemoveBibs() {
  CRemoveDossard dialog(GetMaxBib() + 1, this);
  if (dialog.DoModal() != IDOK) return;
  ClearBibRange(dialog.m_first, dialog.m_last);
}

// Adds step to each bib of the event that is at or above the focused row's bib, filtered out or
// not. Moving up cannot create a collision, since everything above moves too. Moving down can, so
// it is tested first.
void CAffectationDossard::ShiftBibs(int step) {
  const int row = FocusedRow();
  if (row < 0) {
    ShowMessageBox("Aucune ligne sélectionnée !"_w, kInformation, MB_OK);
    return;
  }
  CSqlTable* table = GridTable();
  // A bib of 0 or below is none: shifting "from" it would move every bib.
  if (IsFree(*table, row)) {
    ShowMessageBox("La Ligne sélectionnée a un dossard Vide !"_w, kInformation, MB_OK);
    return;
  }
  const int from = table->GetLong("Dossard", row);
  // Only the bibs just below can be hit. From 20 with a step of -5, bibs 15 to 19 must be unused;
  // from 4 with -5 the result would be -1, so the shift is refused. Both tables are searched
  // because their bibs can differ.
  if (step < 0) {
    // Every bib of the event counts, hidden or filtered out: no two may meet.
    bool taken = from + step < 1;
    for (const CSqlTable* t : {static_cast<const CSqlTable*>(m_resultat), static_cast<const CSqlTable*>(table)}) {
      const int c = t->FindColumn("Dossard");
      for (int r = 0; !taken && c >= 0 && r < t->GetNbRows(); ++r) {
        if (t->IsNullAt(c, r)) continue;
        const int bib = t->GetLongAt(c, r);
        taken = bib >= from + step && bib <= from - 1;
      }
    }
    if (taken) {
      MessageBeep(MB_OK);
      return;
    }
  }
  CString sql;
  // A positive step needs an explicit plus sign to form "Dossard +5"; a negative one already
  // brings its minus.
  sql.Format(" Update Resultat Set Dossard = Dossard %s Where Code_evenement = %s And Dossard >= %-d",
             (step >= 1 ? "+" + Int(step) : Int(step)).GetString(), EventCode().GetString(), from);
  if (!WriteAll(SqlWrites({sql}))) return;
  const int c = m_resultat->FindColumn("Dossard");
  const RowsByCode shown = table != m_resultat ? IndexCodes(*table) : RowsByCode();
  // Repeats the SQL update in memory: the same threshold and step on the full entries, with each
  // new bib copied to the filtered table by code.
  for (int r = 0; r < m_resultat->GetNbRows(); ++r) {
    if (m_resultat->IsNullAt(c, r) || m_resultat->GetLongAt(c, r) < from) continue;
    const int bib = m_resultat->GetLongAt(c, r) + step;
    m_resultat->SetLongAt(c, r, bib);
    if (table != m_resultat) MirrorBib(*table, shown, m_resultat->GetString("Code_coureur", r), bib);
  }
  m_grid.Refresh();
  UpdateCounters();
}

void CAffectationDossard::OnShiftPlusMenu() {
  CMenu menu;
  menu.CreatePopupMenu();
  for (int s : kShiftSteps) menu.AppendMenu(MF_STRING, kShiftCommandBase + s, "+" + Int(s));
  POINT p{};
  GetCursorPos(&p);
  const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD, p.x, p.y, this);
  // Undoes the offset: command 1025 is a step of 25. A dismissed menu returns 0, which fails the
  // test, so nothing is shifted.
  if (chosen > static_cast<UINT>(kShiftCommandBase)) ShiftBibs(static_cast<int>(chosen) - kShiftCommandBase);
}

void CAffectationDossard::OnShiftMinusMenu() {
  CMenu menu;
  menu.CreatePopupMenu();
  for (int s : kShiftSteps) menu.AppendMenu(MF_STRING, kShiftCommandBase + s, Int(-s));
  POINT p{};
  GetCursorPos(&p);
  const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD, p.x, p.y, this);
  // The subtraction is reversed to get a negative step: command 1025 gives 1000 - 1025 = -25.
  if (chosen > static_cast<UINT>(kShiftCommandBase)) ShiftBibs(kShiftCommandBase - static_cast<int>(chosen));
}

// Renumbers the bibs from 1 without gaps, in their present order, which is why the table is sorted
// first. Rows without a bib stay without one.
void CAffectationDossard::CompactBibs() {
  CSqlTable* table = GridTable();
  if (!table) return;
  if (ShowMessageBox("Confirmation de la Suppression de tous les décalages de dossards ?"_w, kInformation,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  table->Sort("Dossard");
  std::vector<std::pair<CString, int>> bibs;
  std::vector<std::pair<int, int>> rowBibs;
  // Under a line filter the bibs of the competitors outside it stay theirs:
  // the rows shown are numbered on the bibs no other competitor holds.
  std::unordered_set<int> held;
  if (table != m_resultat) {
    const RowsByCode shown = IndexCodes(*table);
    const int code = m_resultat->FindColumn("Code_coureur");
    for (int r = 0; code >= 0 && r < m_resultat->GetNbRows(); ++r)
      if (!IsFree(*m_resultat, r) && shown.find(m_resultat->GetStringAt(code, r).str()) == shown.end())
        held.insert(m_resultat->GetLong("Dossard", r));
  }
  const int c = table->FindColumn("Dossard"), code = table->FindColumn("Code_coureur");
  int n = 0;
  for (int r = 0; c >= 0 && r < table->GetNbRows(); ++r) {
    // A bib of 0 or below is none: it gets none.
    if (IsFree(*table, r)) continue;
    // Moves on past numbers held outside the filter. With shown bibs 3, 7 and 9 and bib 2 held
    // elsewhere, the new bibs are 1, 3 and 4.
    do ++n;
    while (held.count(n) > 0);
    bibs.emplace_back(table->GetStringAt(code, r), n);
    rowBibs.emplace_back(r, n);
  }
  if (WriteBibs(bibs)) ApplyBibs(rowBibs);
  // Needed even when the write was refused, since the sort above has already changed the row order
  // under the grid.
  m_grid.Refresh();
  UpdateCounters();
}

// ---- the other keys

void CAffectationDossard::OnStartTimes() {
  const CString activite = m_base ? m_base->GetEpreuveText("Code_activite") : CString();
  if (activite == "ALP" || activite == "FS") {
    OnInsertBib();
  } else if (activite == "KLE") {
    RunPistaraLuaDraw();
  } else if (activite == "FOND" || activite == "BIATH" || activite == "ROL") {
    CSqlTable* nordique = m_base->GetTable("Epreuve_Nordique");
    // Tested again although the button is disabled in this case, because the F3 key reaches this
    // method without the button.
    if (nordique && nordique->GetRecord().GetString("Depart") == "I") {
      CListDepartNor times(this, m_base);
      times.DoModal();
    }
  }
}

void CAffectationDossard::OnInsertBib() {
  const int row = FocusedRow();
  if (row < 0) {
    ShowMessageBox("Aucune ligne sélectionnée !"_w, kInformation, MB_OK);
    return;
  }
  CInsertDossard dialog(m_base, this, GridTable(), row);
  if (dialog.DoModal() == IDOK) m_grid.Refresh();
}

void CAffectationDossard::OnEdition() {
  ShowEditionMenu("_DEPART", m_base, this);
}

// ---- closing

void CAffectationDossard::OnCancel() {
  if (m_resultat && CheckUniqueBibs(*m_resultat) > 0) {
    m_grid.Refresh();
    return;
  }
  if (GridTable() && GridTable() != m_resultat && CheckUniqueBibs(*GridTable()) > 0) {
    m_grid.Refresh();
    return;
  }
  EndDialog(IDCANCEL);
}

// Enter closes only as Escape does, once no bib is held twice.
void CAffectationDossard::OnOK() {
  if (m_resultat && CheckUniqueBibs(*m_resultat) > 0) {
    m_grid.Refresh();
    return;
  }
  if (GridTable() && GridTable() != m_resultat && CheckUniqueBibs(*GridTable()) > 0) {
    m_grid.Refresh();
    return;
  }
  EndDialog(IDOK);
}

// ---- the draws

void CAffectationDossard::OnDraw() {
  CTirage dialog(GetMaxBib() + 1, this);
  if (dialog.DoModal() != IDOK) return;
  if (dialog.m_mode == 0) {
    DrawBibsRandom(dialog.m_first);
  } else if (dialog.m_mode == 1) {
    // DrawBibsInOrder numbers rows as it meets them and compares only neighbours for ties, so the
    // points must be in order before it runs.
    if (GridTable()) GridTable()->Sort("Point ASC");
    DrawBibsInOrder(dialog.m_first, true);
  } else {
    DrawBibsInOrder(dialog.m_first, false);
  }
  UpdateCounters();
  m_grid.Refresh();
}

// Returns the numbers 0 to count - 1 in random order, each exactly once; a count of 0 or less
// gives an empty list. The generator's range must be at least as large as count, otherwise limit
// would be 0 and no value would be accepted.
std::vector<int> DrawRandomOrder(int count, const std::function<uint32_t()>& random) {
  std::vector<int> pool(static_cast<size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) pool[i] = i;
  std::vector<int> order;
  order.reserve(pool.size());
  while (!pool.empty()) {
    // Values at or above the pool's largest multiple are drawn again, so
    // that every offset left is as likely.
    const uint64_t size = pool.size();
    // If draws ran from 0 to 9 and the pool held 4, limit would be 10 / 4 * 4 = 8. Values 8 and 9
    // are drawn again; keeping them would make offsets 0 and 1 more likely than 2 and 3.
    const uint64_t limit = (uint64_t{Random::kDrawMax} + 1) / size * size;
    uint64_t value;
    do value = random();
    while (value >= limit);
    const size_t t = static_cast<size_t>(value % size);
    order.push_back(pool[t]);
    // Erasing the chosen entry keeps the rest in ascending order and rules out drawing it twice.
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(t));
  }
  return order;
}

// Deals a shuffled, gapless run of bibs starting at first. With first = 101 and three free rows,
// an order of 2, 0, 1 gives them 103, 101 and 102. Nothing is stored in the table until the
// database has accepted the whole list.
void CAffectationDossard::DrawBibsRandom(int first) {
  CSqlTable* table = GridTable();
  if (!table) return;
  const CString counters = CountersText();
  int shown = 0, free = 0;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    if (!IsShown(*table, r)) continue;
    ++shown;
    if (IsFree(*table, r)) ++free;
  }
  // Sized by the same two tests that the loop below applies. As no bib is set before ApplyBibs,
  // both passes select the same rows, and next cannot run past the end.
  const std::vector<int> order = DrawRandomOrder(free, m_random);
  std::vector<std::pair<CString, int>> bibs;
  std::vector<std::pair<int, int>> rowBibs;
  size_t next = 0;
  const int code = table->FindColumn("Code_coureur");
  for (int r = 0; r < table->GetNbRows(); ++r) {
    ShowProgress(counters, r, shown);
    if (!IsShown(*table, r) || !IsFree(*table, r)) continue;
    const int bib = order[next++] + first;
    bibs.emplace_back(table->GetStringAt(code, r), bib);
    rowBibs.emplace_back(r, bib);
  }
  SetBanner(m_bannerTitre, counters);
  if (WriteBibs(bibs)) ApplyBibs(rowBibs);
}

// Numbers the free, marked rows from first upwards in table order. When drawing by points, a row
// with null points gets no bib and uses up no number.
void CAffectationDossard::DrawBibsInOrder(int first, bool byPoints) {
  CSqlTable* table = GridTable();
  if (!table) return;
  const CString counters = CountersText();
  int shown = 0;
  for (int r = 0; r < table->GetNbRows(); ++r)
    if (IsShown(*table, r)) ++shown;
  const int point = table->FindColumn("Point");
  std::vector<std::pair<CString, int>> bibs;
  std::vector<std::pair<int, int>> rowBibs;
  int b = first;
  for (int u = 0; u < table->GetNbRows(); ++u) {
    ShowProgress(counters, u, shown);
    if (!IsShown(*table, u) || !IsFree(*table, u)) continue;
    if (byPoints && (point < 0 || table->IsNullAt(point, u))) continue;
    bibs.emplace_back(table->GetString("Code_coureur", u), b);
    rowBibs.emplace_back(u, b);
    ++b;
    // Leaving early when not drawing by points also avoids reading the Point column, whose index
    // may then be -1.
    if (!byPoints || u + 1 >= table->GetNbRows() || table->IsNullAt(point, u + 1)) continue;
    const double here = table->GetDoubleAt(point, u), next = table->GetDoubleAt(point, u + 1);
    // Points closer than half a hundredth count as equal, and the 1e-9 absorbs rounding in the
    // doubles. So 12.340 and 12.345 are a tie, while 12.34 and 12.35 are not. The message only
    // informs: table order still decides who gets the lower bib.
    if (std::fabs(here - next) > 0.005 + 1e-9) continue;
    CString points, bibsText;
    points.Format("%6.2lf", here);
    points.Trim();
    bibsText.Format("Attribution des Dossards %-ld et %-ld", static_cast<long>(b - 1), static_cast<long>(b));
    ShowMessageBox("Les coureurs " + table->GetString("Nom", u) + " " + table->GetString("Prenom", u) + " et " +
                       table->GetString("Nom", u + 1) + " " + table->GetString("Prenom", u + 1) +
                       " ont les mêmes points ("_w + points + ") \n" + bibsText,
                   "Information Tirage par Ordre de Point", MB_OK);
  }
  SetBanner(m_bannerTitre, counters);
  if (WriteBibs(bibs)) ApplyBibs(rowBibs);
  m_grid.Refresh();
}

// Narrows the grid to the n rows that come first by points and adds this to the current filter,
// unlike OnLineFilter, which starts from the full entries. A null, empty or non-numeric argument
// reads as 0 and opens the dialog. False means the grid kept its table, though it may already have
// been sorted by points.
bool CAffectationDossard::KeepBestPoints(const char* number) {
  CSqlTable* table = GridTable();
  if (!table) return false;
  int n = std::atoi(number ? number : "");
  if (n < 1) {
    CTirageXPointDlg dialog(this);
    if (dialog.DoModal() != IDOK) return false;
    n = std::atoi(dialog.m_strN);
  }
  const int rows = table->GetNbRows();
  if (rows < n) {
    CString text;
    text.Format("Prise des %-d meilleurs points impossible !\nIl n'y a que %-d concurrents dans le filtre !", n, rows);
    ShowMessageBox(text, "Attention", MB_OK);
    // Asking for more than there are is reported, then continues with all the rows.
    n = rows;
  }
  table->Sort("Point");
  auto best = std::make_unique<CSqlTable>(*table, true);
  if (n < rows) best->RemoveRows(n, rows - n);
  const int point = best->FindColumn("Point");
  // Each row kept must have points; a single null among them abandons the selection before the
  // grid is touched.
  for (int r = 0; r < n; ++r)
    if (point < 0 || best->IsNullAt(point, r)) {
      CString text;
      text.Format("Prise des %-d meilleurs points impossible !\nIl n'y a pas autant de concurrents avec des points "
                  "dans le filtre !",
                  n);
      ShowMessageBox(text, "Erreur", MB_OK);
      return false;
    }
  // Compares the last row kept with the first one cut, at indexes n - 1 and n. It reads the
  // original table because best no longer has row n. For n = 15 these are the 15th and 16th
  // competitors.
  if (n >= 1 && n < rows && !table->IsNull("Point", n) &&
      std::fabs(table->GetDouble("Point", n - 1) - table->GetDouble("Point", n)) <= 0.005 + 1e-9) {
    CString points;
    points.Format("%-.2lf", table->GetDouble("Point", n - 1));
    ShowMessageBox("Attention Les coureurs " + table->GetString("Nom", n - 1) + " " +
                       table->GetString("Prenom", n - 1) + " et " + table->GetString("Nom", n) + " " +
                       table->GetString("Prenom", n) + " ont les mêmes points ("_w + points + ") à la place "_w +
                       Int(n),
                   "Information Tirage par Ordre de Point", MB_OK);
  }
  // Replaces m_filtered, which table may point to, so table must not be used below this line.
  BindTable(std::move(best));
  m_lineFilter += " avec les " + Int(n) + "+meilleurs Points";
  UpdateCounters();
  return true;
}

/*
 * Brings competitors into line with the pupils registered on a club site, and opens a pupil's
 * results page there. A key made of simplified names, sex and year links both sides: one search is
 * sent for the chosen rows, then each competitor looks up its own key among the pupils returned.
 * When several pupils share a key, a modal grid lets the user pick one. The choices are gathered
 * first and written together, and the cached rows change only for those the database accepted. The
 * rest are listed in one message at the end.
 */
#include "competitors/entry/ClubKleHomonyme.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "competitors/CompetitorCodes.h"
#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurBatch.h"
#include "competitors/entry/ConcurSql.h"
#include "competitors/entry/ConcurWeb.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/Shell.h"
#include "platform/UserInterface.h"
#include "platform/WinApp.h"
#include "platform/cp1252.h"
#include "results/WriteBack.h"
#include "sources/ClubSiteSearch.h"
#include "sources/VirtualPistara.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"
#include "sql/SqlValues.h"
#include "sql/registry/SqlDriver.h"

IMPLEMENT_DYNAMIC(CClubKleHomonyme, CResizingDialog)

namespace {

using concur_sql::Int;
using concur_sql::Quoted;

// The literals of the file that hold accents are UTF-8, while windows and tables here work in code
// page 1252: a literal with an accent must pass through here before it is shown.
CString U(const char* utf8) { return CString(cp1252::FromUtf8(utf8).c_str()); }

DialogTemplate HomonymeTemplate() {
  DialogTemplate t;
  t.id = IDD_CLUB_KLE_HOMONYME;
  t.caption = "Choix des Homonymes";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 385;
  t.cy = 149;
  t.controls = {
      {static_cast<int>(IDC_CLUB_KLE_HOMONYME_GRID), "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 4, 4, 377, 120},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP, 4, 129, 90, 16},
      {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 291, 129, 90, 16},
  };
  return t;
}
const DialogTemplateRegistration kHomonymeReg(HomonymeTemplate());

}  // namespace

// ---------------------------------------------------------------- keys and candidates

CString ClubSiteKey(const CSqlTable& table, int row) {
  // One key serves three uses: it is sent as the search criterion, compared with the Key_Open of
  // the pupils, and put into the address of the results page. A change to its parts or to the
  // separator touches all three.
  return SimplifyNameKey(table.GetString("Nom", row)) + "|" + SimplifyNameKey(table.GetString("Prenom", row)) + "|" +
         table.GetString("Sexe", row) + "|" + table.GetString("An", row);
}

void FindKeyOpenRows(const CString& key, CDWordArray& rows, const CSqlTable& pupils) {
  rows.RemoveAll();
  // A table without the Key_Open column gives an empty list, as does a key nobody has.
  const int column = pupils.FindColumn("Key_Open");
  for (int r = 0; column >= 0 && r < pupils.GetNbRows(); ++r)
    if (pupils.GetStringAt(column, r) == key) rows.Add(static_cast<unsigned>(r));
}

void RemoveCandidateRows(CDWordArray& rows, CSqlTable& pupils) {
  // The rows are listed in ascending order, so removing from the end keeps the earlier numbers
  // valid: with rows 2 and 5, removing 2 first would move 5 to 4.
  for (int i = rows.GetSize() - 1; i >= 0; --i) pupils.RemoveRows(static_cast<int>(rows[i]));
  rows.RemoveAll();
}

CString LowerPoints(const CString& entry, const CString& pupil) {
  CString e(entry), s(pupil);
  e.Trim();
  s.Trim();
  if (e.IsEmpty()) return s;
  // Compared as numbers, returned as typed: "120.5" against "98" gives "98", though as text
  // "120.5" would sort first. Equal points keep the entry's own text, and when one side is empty
  // the other is returned.
  if (!s.IsEmpty() && std::atof(e) > std::atof(s)) return s;
  return e;
}

CString ClubPalmaresAddress(const CString& server, const CString& key) {
  CString base(server);
  base.Trim();
  if (base.Find("://") < 0) base = "http://" + base;
  if (base.Right(1) != "/") base += "/";
  CString encoded;
  // Read as unsigned, so that a byte above 127 gives two hexadecimal digits: 0xE9 becomes "%E9".
  // The "|" between the parts of the key becomes "%7C". The buffer holds the percent sign, two
  // digits and the closing zero.
  for (unsigned char c : key.str()) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      encoded += hex;
    }
  }
  return base + "resultat/palmares.php?key_open=" + encoded;
}

// ---------------------------------------------------------------- the window

CClubKleHomonyme::CClubKleHomonyme(CWnd* parent, CSqlTable* homonyms)
    : CResizingDialog(IDD_CLUB_KLE_HOMONYME, parent), m_table(homonyms) {
  m_anchors.Add(MakeAnchor(IDC_CLUB_KLE_HOMONYME_GRID, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
}

void CClubKleHomonyme::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_CLUB_KLE_HOMONYME_GRID, m_grid);
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
}

BOOL CClubKleHomonyme::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  if (m_table) {
    for (const auto& [name, label] : {std::pair<const char*, CString>{"Code_coureur", "Code"},
                                      {"Prenom", U("Prénom")}, {"Code_postal", "C.P."}})
      if (m_table->FindColumn(name) >= 0) m_table->SetLabel(name, label);
    const std::pair<const char*, int> widths[] = {{"Code_coureur", 12}, {"Nom", 16}, {"Prenom", 12}, {"Sexe", 4},
                                                  {"An", 4},            {"Naissance", 8}, {"Email", 12}, {"Code_postal", 5}};
    // Labels and widths go on the table's columns before the grid is bound to it, and only on
    // those the table has.
    for (const auto& [name, width] : widths)
      if (m_table->FindColumn(name) >= 0) m_table->GetColumn(m_table->FindColumn(name))->SetWidth(width);
    m_grid.SetFixedRowCount(1);
    m_grid.SetEditable(false);
    m_grid.EnableSelection(true);
    m_grid.SetTableColumnNames(m_table, "Code_coureur, Nom, Prenom, Sexe, An, Point, Naissance, Email, Code_postal, Ville",
                               this);
    m_grid.ResetSelectedRange();
    m_grid.Refresh();
  }
  UpdateValidate();
  CenterWindow(GetParent());
  return TRUE;
}

int CClubKleHomonyme::FocusedDataRow() const {
  // The grid counts its heading as a row: focus on grid row 3 is data row 2, and focus on the
  // heading, row 0, gives -1.
  const int row = m_grid.GetFocusCell().row - m_grid.GetFixedRowCount();
  return m_table && row >= 0 && row < m_table->GetNbRows() ? row : -1;
}

void CClubKleHomonyme::UpdateValidate() {
  if (!m_btnValider.m_hWnd) return;
  m_btnValider.EnableWindow(FocusedDataRow() >= 0);
  m_btnValider.Invalidate();
}

void CClubKleHomonyme::OnOK() {
  const int row = FocusedDataRow();
  if (row < 0) {
    ShowMessageBox(U("Aucune Ligne sélectionnée !"), "Information Course");
    return;
  }
  // The table's record is how the choice leaves the window: the caller reads the pupil's code from
  // it after DoModal returns.
  m_table->LoadRow(row);
  EndDialog(IDOK);
}

BOOL CClubKleHomonyme::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == 1622) {
    OnOK();
    return TRUE;
  }
  if (LOWORD(wParam) == 1624) {
    OnCancel();
    return TRUE;
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

BOOL CClubKleHomonyme::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == IDC_CLUB_KLE_HOMONYME_GRID) {
    if (header->code == GVN_SELCHANGED) {
      UpdateValidate();
      *result = 0;
      return TRUE;
    }
    // A double click counts as the OK button only while a data row has the focus; otherwise it
    // goes to the base class.
    if (header->code == NM_DBLCLK && FocusedDataRow() >= 0) {
      OnOK();
      *result = 0;
      return TRUE;
    }
  }
  return CResizingDialog::OnNotify(wParam, lParam, result);
}

// ---------------------------------------------------------------- the update

namespace {

int ChooseHomonym(CSqlTable& pupils, CConcur& dialog, const CDWordArray& candidates) {
  // A key with a single pupil needs no question.
  if (candidates.GetSize() == 1) return static_cast<int>(candidates[0]);
  CSqlTable homonyms(pupils, false);
  for (unsigned row : candidates) {
    // The window gets a copy with the candidates only, filled through the record of the copy,
    // which AddRow then turns into a row.
    pupils.GetRow(static_cast<int>(row))->CopyTo(homonyms.GetRecord());
    homonyms.AddRow();
  }
  CClubKleHomonyme choice(&dialog, &homonyms);
  if (choice.DoModal() != IDOK) return -1;
  // A position in the copy is not a row of the pupils, so the picked pupil is found again by code.
  // A cancelled window has already returned -1.
  const CString code = RecordText(homonyms.GetRecord(), "Code_coureur");
  for (unsigned row : candidates)
    if (pupils.GetString("Code_coureur", static_cast<int>(row)) == code) return static_cast<int>(row);
  return static_cast<int>(candidates[candidates.GetSize() - 1]);
}

// A competitor's chosen pupil: the code, identity and lower points it will
// take, read through the table's columns before anything is written.
struct PupilChoice {
  int row = -1;
  CString label;
  CString oldCode;
  CString newCode;
  std::vector<CString> values;  // SQL values of the columns of kIdentity the table has
  // The new texts of the cached row, held back until the database has accepted the change of code.
  std::unique_ptr<ConcurCellChanges> changes;
};

// The order matters: the SQL values of a choice and the column names of the update are both built
// by walking this list and skipping the columns the table lacks, so that they pair up by position.
const char* const kIdentity[] = {"Nom", "Prenom", "Sexe", "An", "Point"};

// False, with the reason, when the site's values do not fit the columns.
bool ChoosePupil(CSqlTable& entries, int row, const CSqlTable& pupils, int pupil, PupilChoice& choice,
                 CString& refusal) {
  choice.row = row;
  // The label is set before any check can fail, because the caller names the competitor by it in
  // the refusal.
  choice.label = CompetitorLabel(entries, row);
  choice.oldCode = entries.GetString("Code_coureur", row);
  choice.newCode = pupils.GetString("Code_coureur", pupil);
  choice.changes = std::make_unique<ConcurCellChanges>(&entries);
  const CString points = LowerPoints(entries.GetString("Point", row), pupils.GetString("Point", pupil));
  // A value the site does not give keeps the competitor's stored one.
  auto given = [&](const char* column) {
    CString text = pupils.FindColumn(column) >= 0 ? pupils.GetString(column, pupil) : CString();
    text.Trim();
    return text.IsEmpty() ? entries.GetString(column, row) : text;
  };
  for (const char* column : {"Nom", "Prenom", "Sexe", "An"})
    if (!choice.changes->SetText(row, column, given(column))) {
      refusal = U("valeur non valide reçue du site");
      return false;
    }
  if (!choice.changes->SetText(row, "Point", points)) {
    refusal = U("points non valides reçus du site");
    return false;
  }
  for (const char* column : kIdentity) {
    const int c = entries.FindColumn(column);
    if (c < 0) continue;
    // The comparison is made with a CString, so that it is the text that is compared and not two
    // pointers.
    CString text = column == CString("Point") ? points : given(column);
    text.Trim();
    CString sql("null");
    if (!text.IsEmpty()) {
      // A value of the column's own type parses the text and formats it, so quoting and number
      // form follow the column. An empty text, or one the type reads as null, is written as null.
      std::unique_ptr<CSqlData> value(entries.GetColumn(c)->GetValue()->New());
      value->Set(text.GetString());
      if (!value->IsNull()) value->FormatSql(sql);
    }
    choice.values.push_back(sql);
  }
  return true;
}

// Every chosen competitor takes its pupil's code (all its result rows
// follow, refused when another competitor of the event holds the code) and
// identity, in one transaction for them all: a few statements, not a rename
// and an update each. The refused are added to `refused`.
void WriteChosenPupils(CSqlTable& entries, std::vector<PupilChoice>& choices, CString& refused) {
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!engine || choices.empty()) return;
  // The rows come from one event's table, so the first choice gives the event for them all.
  const int event = entries.GetLong("Code_evenement", choices.front().row);
  std::vector<std::pair<CString, CString>> renames;
  // The renames keep the order of the choices: the accepted indices below and the results in
  // `done` point back to a choice by the same number.
  for (const PupilChoice& c : choices) renames.emplace_back(c.oldCode, c.newCode);
  std::vector<CString> columns;
  for (const char* column : kIdentity)
    if (entries.FindColumn(column) >= 0) columns.push_back(column);
  const std::vector<CodeRename> done =
      RenameCompetitorCodes(engine, event, renames, [&](const std::vector<size_t>& accepted) {
        CompetitorUpdate identities("Resultat", columns, "Code_evenement = " + Int(event));
        // The identity lines are built only for the accepted renames and are keyed by the new
        // code.
        for (size_t i : accepted) identities.Add(choices[i].newCode, choices[i].values);
        return identities.Writes(engine);
      });
  for (size_t i = 0; i < choices.size(); ++i) {
    PupilChoice& c = choices[i];
    if (done[i].outcome != CodeRename::Renamed) {
      // When old and new code are equal there was no rename to explain, so the message speaks of
      // the writing instead.
      refused += "\n" + c.label + " : " +
                 (c.oldCode == c.newCode ? U("écriture refusée") : done[i].Message(c.newCode));
      continue;
    }
    // The cached row is changed only now, once the database has taken the new values; a refused
    // competitor keeps its old row in the grid.
    c.changes->Apply();
    entries.SetString("Code_coureur", c.row, c.newCode);
  }
}

}  // namespace

void CConcur::UpdateFromClubSite(const CDWordArray& rows) {
  CSqlTable* table = Resultat();
  if (!table || !m_base) return;
  // Holds the entry being typed until the function ends, since the work below uses the table's
  // record.
  ConcurCommand command(*this);
  CSqlTable criteria("Criteres");
  criteria.AddColumn(new CSqlField(new CSqlString, "key_open"));
  for (unsigned row : rows) {
    criteria.GetRecord().SetString("key_open", ClubSiteKey(*table, static_cast<int>(row)));
    criteria.AddRow();
  }
  std::unique_ptr<CVirtualPistara> pupils(SearchClubSitePupils(this, m_base, criteria));
  if (pupils) {
    CString refused;
    CDWordArray candidates;
    std::vector<PupilChoice> choices;
    for (unsigned u : rows) {
      const int row = static_cast<int>(u);
      // The key is computed again from the cached row, which still gives the key that was searched
      // because no row is written before the loop ends.
      FindKeyOpenRows(ClubSiteKey(*table, row), candidates, *pupils);
      if (candidates.GetSize() == 0) continue;
      const int chosen = ChooseHomonym(*pupils, *this, candidates);
      if (chosen < 0) continue;
      CString why;
      PupilChoice choice;
      if (ChoosePupil(*table, row, *pupils, chosen, choice, why))
        choices.push_back(std::move(choice));
      else
        refused += "\n" + choice.label + " : " + why;
      // A pupil is used once: a second competitor with the same key finds these candidates gone
      // and is passed over. When the choice is cancelled the loop moves on before this line, and
      // the pupils stay available. The values were copied into the choice, so removing the rows
      // loses nothing.
      RemoveCandidateRows(candidates, *pupils);
    }
    WriteChosenPupils(*table, choices, refused);
    if (!refused.IsEmpty()) ShowMessageBox(U("Concurrents non mis à jour :") + refused, "Information Concurrent");
  }
  m_grid.Refresh();
}

void CConcur::OnClubSiteUpdateAll() {
  CSqlTable* table = Resultat();
  if (!table || table->GetNbRows() == 0) {
    ShowMessageBox("Aucun Concurrent", "Information");
    return;
  }
  CDWordArray rows;
  for (int r = 0; r < table->GetNbRows(); ++r) rows.Add(static_cast<unsigned>(r));
  CString question;
  question.Format((U("Confirmation de la mise à jour PISTARA à partir du site ") + concur_web::ClubSiteName() +
                   " pour les %-d concurrents ? ")
                      .GetString(),
                  rows.GetSize());
  // No is the default button, so a stray Enter does not start the update.
  if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2) == IDYES) UpdateFromClubSite(rows);
}

void CConcur::ClubSiteUpdateSelected() {
  CDWordArray rows;
  // Only rows that are both selected and let through by the grid's filter are taken.
  m_grid.GetSelectedVisibleRows(rows);
  if (rows.GetSize() == 0) {
    ShowMessageBox(U("Aucune ligne d'inscription sélectionnée !"), "Information Inscription");
    return;
  }
  CString question;
  question.Format((U("Confirmation de la mise à jour PISTARA à partir du site ") + concur_web::ClubSiteName() +
                   U(" pour les %-d concurrents sélectionnés ? "))
                      .GetString(),
                  rows.GetSize());
  if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2) == IDYES) UpdateFromClubSite(rows);
}

void CConcur::OpenClubPalmares() {
  CSqlTable* table = Resultat();
  if (!table) return;
  CDWordArray rows;
  m_grid.GetSelectedVisibleRows(rows);
  if (rows.GetSize() == 0) {
    ShowMessageBox(U("Aucune ligne sélectionnée !"), "Information");
    return;
  }
  // Each competitor opens a page of its own, so more than one is confirmed first.
  if (rows.GetSize() > 1) {
    CString question;
    question.Format(U("Confirmation du Palmarès CLUB pour les %-d concurrents sélectionnés ? ").GetString(),
                    rows.GetSize());
    if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  }
  const CString server = concur_web::ExchangeServer();
  if (server.IsEmpty()) {
    ShowMessageBox(U("Réglage [WEB] HOST_ECHANGE absent !"), "Erreur");
    return;
  }
  CWinApp* app = AfxGetApp();
  for (unsigned row : rows) {
    const CString address = ClubPalmaresAddress(server, ClubSiteKey(*table, static_cast<int>(row)));
    if (app)
      app->OpenDocument(address);
    else
      Shell::Open(address);
  }
}

#include "competitors/entry/ClubKleHomonyme.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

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
  return SimplifyNameKey(table.GetString("Nom", row)) + "|" + SimplifyNameKey(table.GetString("Prenom", row)) + "|" +
         table.GetString("Sexe", row) + "|" + table.GetString("An", row);
}

void FindKeyOpenRows(const CString& key, CDWordArray& rows, const CSqlTable& pupils) {
  rows.RemoveAll();
  const int column = pupils.FindColumn("Key_Open");
  for (int r = 0; column >= 0 && r < pupils.GetNbRows(); ++r)
    if (pupils.GetStringAt(column, r) == key) rows.Add(static_cast<unsigned>(r));
}

void RemoveCandidateRows(CDWordArray& rows, CSqlTable& pupils) {
  for (int i = rows.GetSize() - 1; i >= 0; --i) pupils.RemoveRows(static_cast<int>(rows[i]));
  rows.RemoveAll();
}

CString LowerPoints(const CString& entry, const CString& pupil) {
  CString e(entry), s(pupil);
  e.Trim();
  s.Trim();
  if (e.IsEmpty()) return s;
  if (!s.IsEmpty() && std::atof(e) > std::atof(s)) return s;
  return e;
}

CString ClubPalmaresAddress(const CString& server, const CString& key) {
  CString base(server);
  base.Trim();
  if (base.Find("://") < 0) base = "http://" + base;
  if (base.Right(1) != "/") base += "/";
  CString encoded;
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
  if (candidates.GetSize() == 1) return static_cast<int>(candidates[0]);
  CSqlTable homonyms(pupils, false);
  for (unsigned row : candidates) {
    pupils.GetRow(static_cast<int>(row))->CopyTo(homonyms.GetRecord());
    homonyms.AddRow();
  }
  CClubKleHomonyme choice(&dialog, &homonyms);
  if (choice.DoModal() != IDOK) return -1;
  const CString code = RecordText(homonyms.GetRecord(), "Code_coureur");
  for (unsigned row : candidates)
    if (pupils.GetString("Code_coureur", static_cast<int>(row)) == code) return static_cast<int>(row);
  return static_cast<int>(candidates[candidates.GetSize() - 1]);
}

// The competitor takes the pupil's code, identity and lower points: all its
// result rows follow a new code in one transaction, refused when another
// competitor of the event holds it. False, with the row as it was, when not
// written.
bool UpdateCompetitorFromPupil(CSqlTable& entries, int row, const CSqlTable& pupils, int pupil, CString& refusal) {
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!engine) return false;
  const CString oldCode = entries.GetString("Code_coureur", row);
  const CString newCode = pupils.GetString("Code_coureur", pupil);
  const int event = entries.GetLong("Code_evenement", row);
  ConcurCellChanges changes(&entries);
  for (const char* column : {"Nom", "Prenom", "Sexe", "An"})
    if (!changes.SetText(row, column, pupils.GetString(column, pupil))) {
      refusal = U("valeur non valide reçue du site");
      return false;
    }
  if (!changes.SetText(row, "Point", LowerPoints(entries.GetString("Point", row), pupils.GetString("Point", pupil)))) {
    refusal = U("points non valides reçus du site");
    return false;
  }
  // One update of the row's identity, under whichever code it ends with.
  CString set;
  for (const char* column : {"Nom", "Prenom", "Sexe", "An", "Point"}) {
    const int c = entries.FindColumn(column);
    if (c < 0) continue;
    CString text = column == CString("Point") ? LowerPoints(entries.GetString("Point", row), pupils.GetString("Point", pupil))
                                              : pupils.GetString(column, pupil);
    text.Trim();
    std::unique_ptr<CSqlData> value(entries.GetColumn(c)->GetValue()->New());
    if (text.IsEmpty()) value->SetNull(true);
    else value->Set(text.GetString());
    CString sql("null");
    if (!value->IsNull()) value->FormatSql(sql);
    set += CString(set.IsEmpty() ? "" : ", ") + column + " = " + sql;
  }
  if (oldCode != newCode) {
    const CString update = "Update Resultat Set Code_coureur = " + Quoted(newCode) + ", " + set +
                           " Where Code_evenement = " + Int(event) + " And Code_coureur = " + Quoted(oldCode);
    const CodeRename rename = RenameCompetitorCode(engine, event, oldCode, newCode, update);
    if (rename.outcome != CodeRename::Renamed) {
      refusal = rename.Message(newCode);
      return false;
    }
  } else if (!engine->Execute("Update Resultat Set " + set + " Where Code_evenement = " + Int(event) +
                              " And Code_coureur = " + Quoted(oldCode))) {
    refusal = U("écriture refusée");
    return false;
  }
  changes.Apply();
  entries.SetString("Code_coureur", row, newCode);
  return true;
}

}  // namespace

void CConcur::UpdateFromClubSite(const CDWordArray& rows) {
  CSqlTable* table = Resultat();
  if (!table || !m_base) return;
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
    for (unsigned u : rows) {
      const int row = static_cast<int>(u);
      FindKeyOpenRows(ClubSiteKey(*table, row), candidates, *pupils);
      if (candidates.GetSize() == 0) continue;
      const int chosen = ChooseHomonym(*pupils, *this, candidates);
      if (chosen < 0) continue;
      CString why;
      const CString label = CompetitorLabel(*table, row);
      if (!UpdateCompetitorFromPupil(*table, row, *pupils, chosen, why)) refused += "\n" + label + " : " + why;
      RemoveCandidateRows(candidates, *pupils);
    }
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
  if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2) == IDYES) UpdateFromClubSite(rows);
}

void CConcur::ClubSiteUpdateSelected() {
  CDWordArray rows;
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

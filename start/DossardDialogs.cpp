/*
 * Three small dialogs around bibs. CInsertDossard edits the rank and the Zendra value of one
 * competitor and writes them itself, first to the database, then to the shown list and the event's
 * cached rows. The other two write nothing: CRemoveDossard collects a first and a last bib, and
 * CStartDossard a first bib, a start time as text and a check box, which the caller reads after
 * IDOK.
 */
#include "start/DossardDialogs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "results/WriteBack.h"
#include "sql/SqlChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlTable.h"
#include "sql/registry/SqlDriver.h"

IMPLEMENT_DYNAMIC(CInsertDossard, CResizingDialog)
IMPLEMENT_DYNAMIC(CRemoveDossard, CResizingDialog)
IMPLEMENT_DYNAMIC(CStartDossard, CResizingDialog)

namespace {

const DWORD kEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

DialogTemplate InsertTemplate() {
  DialogTemplate t;
  t.id = IDD_INSERT_DOSSARD;
  t.caption = "Insertion Dossard";
  t.cx = 180;
  t.cy = 82;
  t.controls = {
      {-1, "Static", "Dossard ", 0, 10, 10, 70, 10},
      {static_cast<int>(IDC_INSERT_DOSSARD), "Edit", "", kEdit | ES_NUMBER | ES_READONLY, 90, 8, 50, 12},
      {-1, "Static", "Rang de Départ"_w, 0, 10, 26, 70, 10},
      {static_cast<int>(IDC_INSERT_RANG), "Edit", "", kEdit | ES_NUMBER, 90, 24, 50, 12},
      {-1, "Static", "Zendra", 0, 10, 42, 70, 10},
      {static_cast<int>(IDC_INSERT_ZENDRA), "Edit", "", kEdit | ES_NUMBER, 90, 40, 50, 12},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 60, 76, 16},
      {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 94, 60, 76, 16},
  };
  return t;
}
const DialogTemplateRegistration kInsertReg(InsertTemplate());

DialogTemplate RemoveTemplate() {
  DialogTemplate t;
  t.id = IDD_REMOVE_DOSSARD;
  t.caption = "Suppression Dossard";
  t.cx = 180;
  t.cy = 66;
  t.controls = {
      {-1, "Static", "Dossard Début "_w, 0, 10, 10, 70, 10},
      {static_cast<int>(IDC_REMOVE_DEBUT), "Edit", "", kEdit | ES_NUMBER, 90, 8, 50, 12},
      {-1, "Static", "Dossard Fin", 0, 10, 26, 70, 10},
      {static_cast<int>(IDC_REMOVE_FIN), "Edit", "", kEdit | ES_NUMBER, 90, 24, 50, 12},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 44, 76, 16},
      {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 94, 44, 76, 16},
  };
  return t;
}
const DialogTemplateRegistration kRemoveReg(RemoveTemplate());

DialogTemplate StartTemplate() {
  DialogTemplate t;
  t.id = IDD_START_DOSSARD;
  t.caption = "Prise Valeur Premier Dossard";
  t.cx = 230;
  t.cy = 80;
  t.controls = {
      {-1, "Static", "Valeur Premier Dossard", 0, 10, 10, 110, 10},
      {static_cast<int>(IDC_START_DOSSARD), "Edit", "", kEdit | ES_NUMBER, 130, 8, 60, 12},
      {-1, "Static", "Heure Premier Départ "_w, 0, 10, 26, 110, 10},
      {static_cast<int>(IDC_START_HEURE), "Edit", "", kEdit, 130, 24, 60, 12},
      {static_cast<int>(IDC_START_TRONQUER), "Button", "Tronquer le Temps de la manche 1 à  la seconde"_w,
       BS_AUTOCHECKBOX | WS_TABSTOP, 10, 42, 210, 10},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 58, 76, 16},
      {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 144, 58, 76, 16},
  };
  return t;
}
const DialogTemplateRegistration kStartReg(StartTemplate());

// An integer without anything around it.
bool ReadInteger(const CString& text, long& value) {
  // Needed because strtol on an empty text stops at its end and returns 0, which would pass the
  // test below as a valid number.
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old value would wrongly
  // refuse a good number.
  errno = 0;
  value = std::strtol(text, &end, 10);
  // "12a" stops at the letter and is refused. The range test matters where long is wider than int,
  // since the value is later stored as 32 bits.
  return end && *end == '\0' && errno == 0 && value >= INT_MIN && value <= INT_MAX;
}

}  // namespace

CInsertDossard::CInsertDossard(CBase* base, CWnd* parent, CSqlTable* table, int row)
    : CResizingDialog(IDD_INSERT_DOSSARD, parent), m_base(base), m_table(table), m_row(row) {
  m_sizeGripShown = false;
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
  // Without a table the fields keep their defaults and OnOK does nothing.
  if (!m_table) return;
  m_bib = m_table->IsNull("Dossard", row) ? 0 : m_table->GetLong("Dossard", row);
  // A competitor without a rank is offered the bib as rank, or 0 when there is no bib either.
  m_rang = m_table->IsNull("Rang", row) ? m_bib : m_table->GetLong("Rang", row);
  m_reserve = m_table->GetString("Reserve", row);
}

void CInsertDossard::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Text(dx, IDC_INSERT_DOSSARD, m_bib);
  DDX_Text(dx, IDC_INSERT_RANG, m_rang);
  DDX_Text(dx, IDC_INSERT_ZENDRA, m_reserve);
}

void CInsertDossard::OnOK() {
  // A field that cannot be read keeps the dialog open.
  if (!UpdateData(TRUE) || !m_table) return;
  CString reserve(m_reserve);
  reserve.Trim();
  long value = 0;
  // Checked as a number before it is placed in the statement, where it stands without quotes. An
  // empty field is allowed and stores null, which clears an earlier value.
  if (!reserve.IsEmpty() && !ReadInteger(reserve, value)) {
    ShowMessageBox("Zendra : nombre entier attendu !", "Information Dossard", MB_OK);
    return;
  }
  CString reserveSql("null");
  if (!reserve.IsEmpty()) reserveSql.Format("%-ld", value);
  CString sql;
  sql.Format("Update Resultat Set Rang = %-d, Reserve = %s Where Code_evenement = %-ld And Code_coureur = '%s' ",
             m_rang, reserveSql.GetString(),
             static_cast<long>(m_table->GetLong("Code_evenement", m_row)),
             SqlEscapeQuotes(m_table->GetString("Code_coureur", m_row)).GetString());
  CString error;
  // The database comes first: after a refusal the tables in memory still match it, and the dialog
  // stays open for another try.
  if (!ExecuteAllOrNothing(theSqlDriver.GetCurrentEngine(), {sql}, &error)) {
    ShowMessageBox("Ecriture refusée par la base : rien n'a été modifié !\n"_w + error, "Information Dossard",
                   MB_OK | MB_ICONERROR);
    return;
  }
  // The list shown and the event's cached rows say what the database holds.
  const CString code = m_table->GetString("Code_coureur", m_row);
  CSqlTable* cached = m_base ? m_base->GetTable("Resultat") : nullptr;
  std::vector<CSqlTable*> tables{m_table};
  // The shown list may be the cached table itself, which must not be handled twice.
  if (cached && cached != m_table) tables.push_back(cached);
  for (CSqlTable* table : tables) {
    // m_row is valid for the shown list alone; the cached table can have another order, so its row
    // is found by competitor code, and skipped if absent.
    const int row = table == m_table ? m_row : table->FindRow(table->FindColumn("Code_coureur"), code);
    if (row < 0) continue;
    table->SetLong("Rang", row, m_rang);
    if (reserve.IsEmpty())
      table->SetNull("Reserve", row);
    else
      table->SetLong("Reserve", row, static_cast<int32_t>(value));
  }
  EndDialog(IDOK);
}

CRemoveDossard::CRemoveDossard(int proposedLast, CWnd* parent)
    : CResizingDialog(IDD_REMOVE_DOSSARD, parent), m_last(proposedLast) {
  m_sizeGripShown = false;
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
}

// After IDOK the range is in m_first and m_last; m_last was filled beforehand with the caller's
// proposal.
void CRemoveDossard::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Text(dx, IDC_REMOVE_DEBUT, m_first);
  DDX_Text(dx, IDC_REMOVE_FIN, m_last);
}

// firstStartMs is the proposed time in milliseconds, with 0 for none; the typed time comes back in
// m_time.
CStartDossard::CStartDossard(int firstBib, int firstStartMs, CWnd* parent)
    : CResizingDialog(IDD_START_DOSSARD, parent), m_first(firstBib), m_startMs(firstStartMs) {
  m_sizeGripShown = false;
}

BOOL CStartDossard::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  CString text;
  if (m_startMs != 0) {
    CSqlChrono time;
    time.Set(m_startMs);
    time.Format(text, "[P1000]%ok0%2hh%2m'%2s");
  }
  // Comes after the base call, whose data exchange attaches m_editTime and puts the still empty
  // m_time in the field; set earlier, the proposed time would be lost.
  m_editTime.SetMask("__h__'__", "99h59'99", text);
  return TRUE;
}

void CStartDossard::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  // The edit is attached before its text is exchanged, since both lines deal with the same
  // control.
  DDX_Control(dx, IDC_START_HEURE, m_editTime);
  DDX_Text(dx, IDC_START_DOSSARD, m_first);
  DDX_Text(dx, IDC_START_HEURE, m_time);
  DDX_Check(dx, IDC_START_TRONQUER, m_truncate);
}

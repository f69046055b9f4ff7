/*
 * Three modal dialogs let the user pick a run, a race or the lanes. The run and race dialogs work
 * on a shared CBase: they load what they need from it and put the choice back when the user
 * confirms. The run dialog may settle the choice in its constructor, in which case DoModal returns
 * IDOK without a window. The lane dialog has no base and hands its two numbers over in its
 * members. In all three, OnOK is the gate: a refused value leaves the dialog open.
 */
#include "editions/menu/ChoiceDialogs.h"

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Controls.h"
#include "platform/window/DialogRows.h"
#include "sql/SqlTable.h"

IMPLEMENT_DYNAMIC(CChoixManche, CResizingDialog)
IMPLEMENT_DYNAMIC(CChoixEpreuve, CResizingDialog)
IMPLEMENT_DYNAMIC(CCouloir, CDialog)

namespace {

DialogTemplate ChoixMancheTemplate() {
  DialogTemplate t;
  t.id = IDD_CHOIX_MANCHE;
  t.caption = "Sélection de la Manche"_w;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 260;
  t.cy = 128;
  // The two prompts are created empty because they quote a range, known once the dialog is
  // running; OnInitDialog and OnRunLeft fill them.
  t.controls = {
      {static_cast<int>(IDC_CHOIX_MANCHE_PROMPT), "Static", "", SS_LEFT, 8, 10, 190, 9},
      row::Edit(IDC_CHOIX_MANCHE_NUMERO, 204, 8, 40, ES_NUMBER | ES_RIGHT),
      row::Check(IDC_CHOIX_MANCHE_INTER_SUPPL, "Vidage des temps intermédiaires suppléméntaires"_w, 8, 28,
                 244),
      {static_cast<int>(IDC_CHOIX_MANCHE_INTER_PROMPT), "Static", "", SS_LEFT, 8, 46, 190, 9},
      row::Edit(IDC_CHOIX_MANCHE_INTER, 204, 44, 40, ES_NUMBER | ES_RIGHT),
      row::Check(IDC_CHOIX_MANCHE_BASE_TEMPS, "Chronométrage Base de Temps"_w, 8, 64, 244),
      row::Check(IDC_CHOIX_MANCHE_POURSUITE, "Utilisation des Ecarts de Poursuite", 8, 80, 244),
      row::Ok("Valider (@F2@)", 8, 106, 80),
      row::Cancel("Annuler (@Esc@)", 172, 106, 80),
  };
  return t;
}

DialogTemplate ChoixEpreuveTemplate() {
  DialogTemplate t;
  t.id = IDD_CHOIX_EPREUVE;
  t.caption = "Choix des Epreuves";
  // WS_THICKFRAME gives this dialog a border to resize by, which the anchors set in its
  // constructor respond to.
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 240;
  t.cy = 170;
  t.controls = {
      {static_cast<int>(IDC_CHOIX_EPREUVE_GRILLE), "CGridTable", "", WS_TABSTOP | WS_BORDER, 4, 4, 232, 140},
      row::Ok("Valider (@F2@)", 4, 150, 80),
      row::Cancel("Annuler (@Esc@)", 156, 150, 80),
  };
  return t;
}

DialogTemplate CouloirTemplate() {
  DialogTemplate t;
  t.id = IDD_COULOIR;
  t.caption = "Information Couloirs";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 180;
  t.cy = 74;
  t.controls = {
      row::Label("Nombre de Couloirs", 8, 10, 100),
      row::Edit(IDC_COULOIR_NOMBRE, 120, 8, 40, ES_RIGHT),
      row::Label("Couloir en Cours", 8, 28, 100),
      row::Edit(IDC_COULOIR_EN_COURS, 120, 26, 40, ES_RIGHT),
      row::Ok("Valider", 8, 50, 70),
      row::Cancel("Annuler", 102, 50, 70),
  };
  return t;
}

const DialogTemplateRegistration kChoixMancheReg(ChoixMancheTemplate());
const DialogTemplateRegistration kChoixEpreuveReg(ChoixEpreuveTemplate());
const DialogTemplateRegistration kCouloirReg(CouloirTemplate());

void Show(CWnd* dialog, int id, bool shown) {
  // An id with no control in the dialog is ignored.
  if (CWnd* control = dialog->GetDlgItem(id)) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

}  // namespace

// ---- run choice

CChoixManche::CChoixManche(CBase* base, CWnd* parent) : CResizingDialog(IDD_CHOIX_MANCHE, parent), m_base(base) {
  m_sizeGripShown = false;
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CChoixManche::OnOK));
  m_baseTemps = GetProfileInt("CHRONO_ONLINE", "CHRONO", 0);
  m_nbInter = 0;
  // With no base there is nothing to choose from, so DoModal will skip the window.
  if (!m_base) {
    m_needed = false;
    return;
  }
  // Clears any earlier choice of intermediate time. OnOK sets a new one only when its box is
  // ticked, so cancelling or leaving the box empty keeps -1.
  m_base->SetInterSelection(-1);
  m_base->GetNombreManches();
  m_nbManches = m_base->GetNbManches();
  // A single run leaves no choice: it is selected here at once and the dialog is not shown.
  if (m_nbManches == 1) {
    m_base->SetManche(1);
    m_needed = false;
  }
}

bool CChoixManche::IsNordic() const { return m_base && IsActiviteNordique(m_base->GetCodeActivite()); }

// Picks the number shown at opening. A Nordic activity starts on the last one; otherwise run 1 is
// proposed unless there are exactly two runs and the counts below point to the second.
void CChoixManche::Preselect() {
  m_manche = 1;
  if (IsNordic()) {
    m_manche = m_nbManches;
  } else if (m_base && m_nbManches == 2) {
    const int code = m_base->GetCodeEvenement();
    // Both tests are needed: a zero from the first count alone would also fit an event where
    // nothing has been timed yet, and that one should open on run 1.
    if (m_base->CountSansTempsManche(code, 1) == 0 && m_base->CountTempsManche(code) > 0) m_manche = 2;
  }
}

INT_PTR CChoixManche::DoModal() {
  // The caller gets the same IDOK as after a confirmed choice and cannot tell the two apart.
  if (!m_needed) return IDOK;
  // Has to come before the window opens, since the first exchange copies m_manche into the edit.
  Preselect();
  return CResizingDialog::DoModal();
}

void CChoixManche::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Check(dx, IDC_CHOIX_MANCHE_INTER_SUPPL, m_interSuppl);
  DDX_Text(dx, IDC_CHOIX_MANCHE_NUMERO, m_manche);
  DDX_Text(dx, IDC_CHOIX_MANCHE_INTER, m_inter);
  DDX_Check(dx, IDC_CHOIX_MANCHE_BASE_TEMPS, m_baseTemps);
  DDX_Check(dx, IDC_CHOIX_MANCHE_POURSUITE, m_poursuite);
}

BOOL CChoixManche::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  m_btnValider.SetIcon(232);
  m_btnAnnuler.SetIcon(179);
  CString prompt;
  prompt.Format(IsNordic() ? "Entrer le Numéro de l'Epreuve (1-%-ld) : "_w
                           : "Entrer le Numéro de Manche (1-%-ld) : "_w,
                static_cast<long>(m_nbManches));
  SetDlgItemText(IDC_CHOIX_MANCHE_PROMPT, prompt);
  Show(this, IDC_CHOIX_MANCHE_POURSUITE, IsNordic());
  Show(this, IDC_CHOIX_MANCHE_INTER_SUPPL, m_showInter);
  Show(this, IDC_CHOIX_MANCHE_BASE_TEMPS, m_showBaseTemps);
  // Reads the run number from its control, so it must follow the base call that filled it. It sets
  // m_nbInter and the second prompt for the proposed run.
  OnRunLeft();
  ShowInterControls();
  EnablePoursuite();
  return TRUE;
}

void CChoixManche::ShowInterControls() {
  // Asks the button itself, because m_interSuppl changes only in an exchange and would lag behind
  // a click.
  const bool shown = IsDlgButtonChecked(IDC_CHOIX_MANCHE_INTER_SUPPL) != 0;
  Show(this, IDC_CHOIX_MANCHE_INTER_PROMPT, shown);
  Show(this, IDC_CHOIX_MANCHE_INTER, shown);
}

// The time base and the pursuit gaps exclude each other on screen: ticking the first greys out the
// second.
void CChoixManche::EnablePoursuite() {
  if (CWnd* poursuite = GetDlgItem(IDC_CHOIX_MANCHE_POURSUITE))
    poursuite->EnableWindow(IsDlgButtonChecked(IDC_CHOIX_MANCHE_BASE_TEMPS) ? FALSE : TRUE);
}

// Refreshes the number of intermediate times for the run now in the edit. A blank field is set to
// 1. An out-of-range number gives a message and returns early, so the previous count and prompt
// stay.
void CChoixManche::OnRunLeft() {
  CString text;
  GetDlgItemText(IDC_CHOIX_MANCHE_NUMERO, text);
  text.Trim();
  if (text.IsEmpty()) {
    SetDlgItemText(IDC_CHOIX_MANCHE_NUMERO, "1");
    text = "1";
  }
  const int run = atoi(text);
  if (run < 1 || run > m_nbManches) {
    ShowMessageBox("Numéro de Manche incorrect !"_w, "Information Séléction Manche"_w);
    return;
  }
  if (!m_base) return;
  int count = 0;
  const CString activite = m_base->GetCodeActivite();
  // Alpine races hold the count per run, so the run number goes into the load; Nordic ones hold it
  // per race, in the "Reserve" column. For any other activity, or when the table, the column or
  // the value is missing, the count stays 0.
  if (activite == "ALP") {
    m_base->LoadEpreuveAlpineManche(m_base->GetCodeEvenement(), run, m_base->GetCodeEpreuve());
    if (CSqlTable* manche = m_base->GetTable("Epreuve_Alpine_Manche"))
      if (CSqlData* v = manche->GetRecord().GetValue("Nb_temps_inter"))
        if (!v->IsNull()) count = v->GetLong();
  } else if (IsActiviteNordique(activite)) {
    m_base->LoadEpreuveNordique(m_base->GetCodeEvenement(), m_base->GetCodeEpreuve());
    if (CSqlTable* nordique = m_base->GetTable("Epreuve_Nordique"))
      if (CSqlData* v = nordique->GetRecord().GetValue("Reserve"))
        if (!v->IsNull()) count = v->GetLong();
  }
  // A negative value counts as none. With 0 the prompt reads "(1-0)", and OnOK refuses every
  // intermediate number while the box is ticked.
  m_nbInter = count < 0 ? 0 : count;
  CString prompt;
  prompt.Format("Entrer le Numéro du Temps Intermédiaire (1-%-ld) : "_w, static_cast<long>(m_nbInter));
  SetDlgItemText(IDC_CHOIX_MANCHE_INTER_PROMPT, prompt);
}

BOOL CChoixManche::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == BN_CLICKED && id == IDC_CHOIX_MANCHE_INTER_SUPPL) {
    ShowInterControls();
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_CHOIX_MANCHE_BASE_TEMPS) {
    EnablePoursuite();
    return TRUE;
  }
  // Leaving the run field is the moment to reload, since another run may have another number of
  // intermediate times.
  if (code == EN_KILLFOCUS && id == IDC_CHOIX_MANCHE_NUMERO) {
    OnRunLeft();
    return TRUE;
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

void CChoixManche::OnOK() {
  // A failed exchange, such as text that is not a number, stops here with the dialog still open.
  if (!UpdateData(TRUE)) return;
  // Checked again because OnRunLeft warns about a wrong number but does not hold the user in the
  // field.
  if (m_manche < 1 || m_manche > m_nbManches) {
    ShowMessageBox("Numéro de Manche incorrect !"_w, "Information Sélection Manche"_w);
    return;
  }
  if (m_interSuppl && (m_inter < 1 || m_inter > m_nbInter)) {
    ShowMessageBox("Valeur Temps Intermédiaire incorrect !"_w, "Information Sélection Manche"_w);
    return;
  }
  // The base is changed only after both checks have passed, so a refused entry leaves it as it
  // was.
  if (m_base) {
    m_base->SetManche(m_manche);
    if (m_interSuppl) m_base->SetInterSelection(m_inter);
    m_base->SetEcartsPoursuite(m_poursuite != 0);
  }
  // Remembered in the profile, where the constructor reads it as the starting state for the next
  // time.
  WriteProfileInt("CHRONO_ONLINE", "CHRONO", m_baseTemps);
  EndDialog(IDOK);
}

// ---- race choice

CChoixEpreuve::CChoixEpreuve(CWnd* parent, CBase* base) : CResizingDialog(IDD_CHOIX_EPREUVE, parent), m_base(base) {
  // The grid takes up the extra space in both directions while the buttons stay in the bottom
  // corners.
  m_anchors.Add(MakeAnchor(IDC_CHOIX_EPREUVE_GRILLE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CChoixEpreuve::OnOK));
}

CChoixEpreuve::~CChoixEpreuve() {
  // Destroys the window while m_grid is still a complete object, before the members are torn down.
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
}

void CChoixEpreuve::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  // The exchange runs again on later UpdateData calls, so the grid is attached to the
  // placeholder's window just once.
  if (!m_grid.m_hWnd)
    if (CWnd* placeholder = GetDlgItem(IDC_CHOIX_EPREUVE_GRILLE)) m_grid.Attach(placeholder->m_hWnd);
}

BOOL CChoixEpreuve::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  m_btnValider.SetIcon(232);
  m_btnAnnuler.SetIcon(179);
  CSqlTable* epreuves = nullptr;
  if (m_base) {
    m_base->LoadEpreuves(m_base->GetCodeEvenement());
    epreuves = m_base->GetTable("Epreuve");
  }
  if (epreuves) {
    struct Caption {
      const char* column;
      const char* label;
      int width;
    };
    for (const Caption& c : {Caption{"Code_categorie", "Catégorie", 10}, Caption{"Sexe", "Sexe", 4},
                             Caption{"Fichier_transfert", "CodeX", 10}, Caption{"Fichier_transfert_int", "CodeX", 10}}) {
      // A column the table lacks is skipped, so the same list serves tables with either transfer
      // column. Labels and widths are set on the table the base returned, not on a copy.
      const int col = epreuves->FindColumn(c.column);
      if (col < 0) continue;
      epreuves->SetLabelAt(col, cp1252::FromUtf8(c.label).c_str());
      epreuves->GetColumn(col)->SetWidth(c.width);
    }
    // The first row decides for the whole list which transfer column is shown. Both were labelled
    // "CodeX" above, so the heading reads the same either way. The order of the names below sets
    // the order of the columns.
    const bool fis = epreuves->GetNbRows() > 0 && epreuves->GetString("Code_entite", 0) == "FIS";
    CUIntArray columns;
    for (const char* name : {fis ? "Fichier_transfert_int" : "Fichier_transfert", "Code_categorie", "Sexe"}) {
      const int col = epreuves->FindColumn(name);
      if (col >= 0) columns.Add(static_cast<UINT>(col));
    }
    m_grid.SetTable(epreuves, TRUE, FALSE, &columns);
    m_grid.SetSelectionMode(GridTableSingleRow, TRUE);
    // Starts on the first race, so it can be confirmed without a click; an empty list leaves
    // nothing selected.
    if (epreuves->GetNbRows() > 0) {
      m_grid.m_focus->MoveTo(0, 0);
      m_grid.m_selectedRow = 0;
    }
  }
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(SelectedRow() >= 0 ? TRUE : FALSE);
  return TRUE;
}

// Gives -1 when no table is set or when the grid's index is not a row of it, so callers need to
// test just the sign.
int CChoixEpreuve::SelectedRow() const {
  CSqlTable* table = m_grid.GetTable();
  if (!table) return -1;
  const int row = m_grid.m_selectedRow;
  return TableHasRow(table, row) ? row : -1;
}

BOOL CChoixEpreuve::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_CHOIX_EPREUVE_GRILLE && HIWORD(wParam) == GRIDTABLE_SELCHANGE) {
    // Follows the selection, so the button is enabled exactly when OnOK would accept.
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(SelectedRow() >= 0 ? TRUE : FALSE);
    return TRUE;
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

void CChoixEpreuve::OnOK() {
  const int row = SelectedRow();
  // Needed although the button is greyed out without a selection: F2 calls OnOK directly.
  if (row < 0) return;
  m_row = row;
  // Loads the chosen row in the grid's table, which is the one the base supplied, while m_row
  // keeps its index for the caller.
  m_grid.GetTable()->LoadRow(row);
  CResizingDialog::OnOK();
}

// ---- lanes

CCouloir::CCouloir(CWnd* parent) : CDialog(IDD_COULOIR, parent) {}

void CCouloir::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_COULOIR_NOMBRE, m_nombre);
  DDX_Text(dx, IDC_COULOIR_EN_COURS, m_enCours);
}

void CCouloir::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The total is checked first because it is the upper limit of the next test: with 4 lanes, a
  // current lane of 5 is refused. The edits are not limited to digits, so negative numbers can get
  // this far.
  if (m_nombre < 1) {
    ShowMessageBox("Le nombre de couloirs doit être au moins 1 !"_w, "Information Couloirs");
    return;
  }
  if (m_enCours < 1 || m_enCours > m_nombre) {
    ShowMessageBox("Le couloir en cours doit être compris entre 1 et le nombre de couloirs !"_w,
                   "Information Couloirs");
    return;
  }
  // The exchange has already been done above, so the dialog is closed directly.
  EndDialog(IDOK);
}

/*
 * Shows a small dialog with three combos, two counts from 0 to 9 and a grouping column, and
 * refuses to save a text that is not among the offered choices. A namespace-level object registers
 * the template under the dialog's id, so it exists before any dialog is built from that id.
 * OnInitDialog fills the lists; on saving, DoDataExchange copies each text into its member and
 * checks it at once.
 */
#include "setup/ParamEditionCombine.h"

#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Controls.h"

IMPLEMENT_DYNAMIC(CParamEditionCombine, CResizingDialog)

namespace {

DialogTemplate ParamEditionCombineTemplate() {
  DialogTemplate t;
  t.id = IDD_PARAM_EDITION_COMBINE;
  t.caption = "Configuration Combiné "_w;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 200;
  t.cy = 88;
  // CBS_DROPDOWN lets the user type as well as pick, which is why CheckChoice is needed. The
  // height of 120 given to the combos below covers the opened list, not just the closed field.
  const DWORD combo = CBS_DROPDOWN | WS_TABSTOP;
  t.controls = {
      {-1, "Static", "Les ", 0, 8, 10, 22, 10},
      {static_cast<int>(IDC_COMBINE_HOMMES), "ComboBox", "", combo, 32, 8, 40, 120},
      {-1, "Static", "Meilleurs Hommes", 0, 78, 10, 110, 10},
      {-1, "Static", "Les ", 0, 8, 28, 22, 10},
      {static_cast<int>(IDC_COMBINE_DAMES), "ComboBox", "", combo, 32, 26, 40, 120},
      {-1, "Static", "Meilleurs Dames", 0, 78, 28, 110, 10},
      {-1, "Static", "Par Odre de ", 0, 8, 46, 60, 10},
      {static_cast<int>(IDC_COMBINE_ORDRE), "ComboBox", "", combo, 70, 44, 80, 120},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP, 8, 66, 80, 16},
      {IDCANCEL, "Button", "Sortie (@Esc@)", WS_TABSTOP, 112, 66, 80, 16},
  };
  return t;
}
const DialogTemplateRegistration kParamEditionCombineReg(ParamEditionCombineTemplate());

// The accepted texts, compared as text and not as numbers: "7" passes, while "07", "10" and an
// empty field are refused. OnInitDialog repeats the same items, so a choice added in one place
// must be added in the other.
const std::initializer_list<const char*> kCounts = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const std::initializer_list<const char*> kOrders = {"Equipe", "Nation", "Comite", "Club", "Groupe", "Critere"};

void Fill(CWnd* combo, std::initializer_list<const char*> items) {
  if (!combo) return;
  for (const char* item : items) ::SendMessage(combo->m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

// The texts reach the list's layout as its arguments: only the offered
// choices go, anything else typed is refused on its combo.
void CheckChoice(CDataExchange* dx, UINT id, const CString& value, std::initializer_list<const char*> choices,
                 const char* message) {
  if (!dx->m_bSaveAndValidate) return;
  for (const char* choice : choices)
    if (value == choice) return;
  // The combo is named before Fail so that the refusal concerns the right field. By then the
  // member already holds the refused text.
  dx->PrepareCtrl(static_cast<int>(id));
  ShowMessageBox(cp1252::FromUtf8(message).c_str(), "Configuration Combiné "_w, MB_OK | MB_ICONEXCLAMATION);
  dx->Fail();
}

}  // namespace

CParamEditionCombine::CParamEditionCombine(CWnd* parent) : CResizingDialog(IDD_PARAM_EDITION_COMBINE, parent) {
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CParamEditionCombine::OnKeyOk));
}

CParamEditionCombine::~CParamEditionCombine() = default;

BOOL CParamEditionCombine::OnInitDialog() {
  // The lists first: the data exchange of the base selects the texts in them.
  for (UINT id : {IDC_COMBINE_HOMMES, IDC_COMBINE_DAMES})
    Fill(GetDlgItem(id), {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  Fill(GetDlgItem(IDC_COMBINE_ORDRE), {"Equipe", "Nation", "Comite", "Club", "Groupe", "Critere"});
  return CResizingDialog::OnInitDialog();
}

void CParamEditionCombine::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
  DDX_CBString(dx, IDC_COMBINE_HOMMES, m_hommes);
  CheckChoice(dx, IDC_COMBINE_HOMMES, m_hommes, kCounts, "Le nombre des meilleurs hommes doit être de 0 à 9 !");
  DDX_CBString(dx, IDC_COMBINE_DAMES, m_dames);
  CheckChoice(dx, IDC_COMBINE_DAMES, m_dames, kCounts, "Le nombre des meilleures dames doit être de 0 à 9 !");
  DDX_CBString(dx, IDC_COMBINE_ORDRE, m_ordre);
  CheckChoice(dx, IDC_COMBINE_ORDRE, m_ordre, kOrders,
              "L'ordre doit être Equipe, Nation, Comite, Club, Groupe ou Critere !");
}

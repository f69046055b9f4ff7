/*
 * Lets the user edit two whole numbers, the value of a penalty and the number of penalties. The
 * constructor puts the current values in m_valeur and m_nombre, DoDataExchange shows them and
 * reads them back, and the caller finds the result in the same public members; nothing is written
 * to a record here.
 */
#include "setup/ParamTelemark.h"

#include "platform/cp1252.h"
#include "platform/window/Controls.h"

IMPLEMENT_DYNAMIC(CParamTelemark, CResizingDialog)

namespace {

DialogTemplate ParamTelemarkTemplate() {
  DialogTemplate t;
  t.id = IDD_PARAM_TELEMARK;
  t.caption = "Paramètres Télémark"_w;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 250;
  t.cy = 70;
  // ES_NUMBER keeps letters and signs from being typed. The value is in thousandths, so a penalty
  // of three seconds is entered as 3000.
  const DWORD number = WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL | ES_RIGHT;
  t.controls = {
      {-1, "Static", "Valeur des Pénalités en 1000ième de secondes"_w, 0, 6, 8, 186, 10},
      {static_cast<int>(IDC_TELEMARK_VALEUR), "Edit", "", number, 196, 6, 48, 12},
      {-1, "Static", "Nombre de Pénalités lors de la Saisie"_w, 0, 6, 26, 186, 10},
      {static_cast<int>(IDC_TELEMARK_NOMBRE), "Edit", "", number, 196, 24, 48, 12},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP, 6, 48, 80, 16},
      {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 164, 48, 80, 16},
  };
  return t;
}
const DialogTemplateRegistration kParamTelemarkReg(ParamTelemarkTemplate());

}  // namespace

CParamTelemark::CParamTelemark(CWnd* parent, int valeur, int nombre)
    : CResizingDialog(IDD_PARAM_TELEMARK, parent), m_valeur(valeur), m_nombre(nombre) {
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CParamTelemark::OnKeyOk));
}

CParamTelemark::~CParamTelemark() = default;

void CParamTelemark::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Text(dx, IDC_TELEMARK_VALEUR, m_valeur);
  DDX_Text(dx, IDC_TELEMARK_NOMBRE, m_nombre);
}

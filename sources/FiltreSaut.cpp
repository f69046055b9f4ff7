/*
 * Asks how many starters take part in the second run of a jumping event. The number is kept as
 * text in m_strNombre, which DoDataExchange moves to and from the edit, and GetNombre converts it
 * on each call.
 */
#include "sources/FiltreSaut.h"

#include <cstdlib>

#include "platform/cp1252.h"
#include "platform/window/Controls.h"

IMPLEMENT_DYNAMIC(CFiltreSaut, CDialog)

namespace {

DialogTemplate FiltreSautTemplate() {
  DialogTemplate t;
  t.id = IDD_FILTRE_SAUT;
  t.caption = "Paramètre Liste de Départ Saut 2ème Manche"_w;
  t.cx = 250;
  t.cy = 50;
  t.controls = {
      {-1, "Static", "Nombre de Partants pour la Deuxième Manche "_w, 0, 6, 9, 186, 10},
      {static_cast<int>(IDC_FILTRE_SAUT_NOMBRE), "Edit", "", WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 196,
       7, 48, 12},
      {IDOK, "Button", "Valider", WS_TABSTOP | BS_DEFPUSHBUTTON, 6, 28, 70, 16},
      {IDCANCEL, "Button", "Annuler", WS_TABSTOP, 174, 28, 70, 16},
  };
  return t;
}
const DialogTemplateRegistration kFiltreSautReg(FiltreSautTemplate());

}  // namespace

// The edit opens with 9999, which is also what GetNombre gives before anything is typed.
CFiltreSaut::CFiltreSaut(CWnd* parent) : CDialog(IDD_FILTRE_SAUT, parent), m_strNombre("9999") {}

CFiltreSaut::~CFiltreSaut() = default;

void CFiltreSaut::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_FILTRE_SAUT_NOMBRE, m_strNombre); }

// An empty text gives 0.
int CFiltreSaut::GetNombre() const { return std::atoi(m_strNombre); }

/*
 * Runs a one-field prompt in a resizable window. The template is registered while static objects
 * are built, the constructor sets the keys and anchors, and the caller's title and label wait in
 * members until OnInitDialog, when the window and its controls exist to receive them.
 */
#include "sources/FindCourseDlg.h"

IMPLEMENT_DYNAMIC(CFindCourseDlg, CResizingDialog)

namespace {

DialogTemplate FindCourseTemplate() {
  DialogTemplate t;
  t.id = IDD_FIND_COURSE;
  t.caption = "Recherche";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 220;
  t.cy = 52;
  t.controls = {
      {static_cast<int>(IDC_FIND_COURSE_LABEL), "Static", "Numéro"_w, 0, 6, 9, 70, 10},
      {static_cast<int>(IDC_FIND_COURSE_TEXTE), "Edit", "", WS_BORDER | WS_TABSTOP | ES_UPPERCASE | ES_AUTOHSCROLL, 80,
       7, 134, 12},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP, 6, 30, 90, 16},
      {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 124, 30, 90, 16},
  };
  return t;
}
const DialogTemplateRegistration kFindCourseReg(FindCourseTemplate());

}  // namespace

// A null label or title becomes an empty string.
CFindCourseDlg::CFindCourseDlg(CWnd* parent, const char* label, const char* title)
    : CResizingDialog(IDD_FIND_COURSE, parent), m_strLabel(label ? label : ""), m_strTitle(title ? title : "") {
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
  // Only the text field stretches with the window's width; the buttons keep their size in the
  // bottom corners.
  m_anchors.Add(MakeAnchor(IDC_FIND_COURSE_TEXTE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
}

void CFindCourseDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Text(dx, IDC_FIND_COURSE_TEXTE, m_strTexte);
}

BOOL CFindCourseDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  SetWindowText(m_strTitle);
  SetDlgItemText(IDC_FIND_COURSE_LABEL, m_strLabel);
  return TRUE;
}

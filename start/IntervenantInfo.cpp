/*
 * Shows a given text, read-only, in a dialog that can be resized. The template is registered at
 * start-up under the id that the constructor passes to its base, and the text waits in m_texte
 * until the data exchange puts it in the box.
 */
#include "start/IntervenantInfo.h"

#include "platform/cp1252.h"
#include "platform/window/Controls.h"

IMPLEMENT_DYNAMIC(CIntervenantInfo, CResizingDialog)

namespace {

DialogTemplate IntervenantInfoTemplate() {
  DialogTemplate t;
  t.id = IDD_INTERVENANT_INFO;
  t.caption = "Intervenant";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 220;
  t.cy = 200;
  t.controls = {
      {static_cast<int>(IDC_INTERVENANT_INFO_TEXTE), "Edit", "",
       WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 4, 4, 212, 170},
      {IDCANCEL, "Button", "Sortir (@Esc@)", WS_TABSTOP, 75, 180, 70, 16},
  };
  return t;
}
const DialogTemplateRegistration kIntervenantInfoReg(IntervenantInfoTemplate());

}  // namespace

CIntervenantInfo::CIntervenantInfo(CWnd* parent, const char* text)
    : CResizingDialog(IDD_INTERVENANT_INFO, parent), m_texte(text ? text : "") {
  // The text takes up all the growth of the dialog; the button only moves, at the bottom centre.
  m_anchors.Add(MakeAnchor(IDC_INTERVENANT_INFO_TEXTE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_HCENTER | ANCHOR_BOTTOM));
}

CIntervenantInfo::~CIntervenantInfo() = default;

void CIntervenantInfo::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDCANCEL, m_btnSortir);
  DDX_Text(dx, IDC_INTERVENANT_INFO_TEXTE, m_texte);
}

BOOL CIntervenantInfo::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  // Read-only: the caret stays out of the text until the person clicks it.
  GetDlgItem(IDCANCEL)->SetFocus();
  // FALSE keeps the focus just set; TRUE would give it to the first tab stop, the text.
  return FALSE;
}

// Windows for a person to try on their desktop: a sample entry dialog and
// the report editor on a sample page. They run on the host's own window
// layer, shown through the display back end.
#include "host/DesktopSamples.h"

#include <cstdio>

#include "editor/ReportPropertyDialog.h"
#include "platform/display/Display.h"
#include "platform/window/Controls.h"
#include "platform/window/Dialog.h"
#include "platform/window/Menu.h"
#include "preview/ReportEditor.h"
#include "preview/ReportEntityBox.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityLine.h"
#include "print/ReportPreviewDialog.h"

namespace host {
namespace {

// kMan and kWoman must stay neighbours with nothing between them: CheckRadioButton in OnInitDialog
// takes them as the first and last id of a range and clears every button of that range but the
// chosen one.
enum { kName = 1001, kFirstName = 1002, kMan = 1003, kWoman = 1004, kCategory = 1005, kEntered = 1006 };
// Neither may be 0, which TrackPopupMenu answers under TPM_RETURNCMD when the menu is dismissed
// without a choice.
enum { kClear = 2001, kCopyName = 2002 };
constexpr UINT kSampleDialog = 7001;

// Controls are listed in tab order. WS_GROUP on "Homme" opens the radio group and WS_GROUP on the
// "Catégorie" label ends it, so the two automatic buttons exclude each other and touch nothing
// else. The labels share the id -1 because no code looks them up. The combo box's height of 60
// includes its dropped list.
DialogTemplate SampleDialogTemplate() {
  DialogTemplate t;
  t.id = kSampleDialog;
  t.caption = "Fiche concurrent (essai)";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.cx = 220;
  t.cy = 130;
  t.controls = {
      {-1, "Static", "Nom :", SS_LEFT, 10, 12, 40, 10},
      {kName, "Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 55, 10, 150, 12},
      {-1, "Static", "Prénom :"_w, SS_LEFT, 10, 30, 40, 10},
      {kFirstName, "Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 55, 28, 150, 12},
      {kMan, "Button", "Homme", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 55, 48, 50, 10},
      {kWoman, "Button", "Dame", BS_AUTORADIOBUTTON, 115, 48, 50, 10},
      {-1, "Static", "Catégorie :"_w, SS_LEFT | WS_GROUP, 10, 66, 45, 10},
      {kCategory, "ComboBox", "", WS_TABSTOP | CBS_DROPDOWNLIST, 55, 64, 80, 60},
      {kEntered, "Button", "Inscrit", WS_TABSTOP | BS_AUTOCHECKBOX, 55, 84, 80, 10},
      {IDOK, "Button", "Valider", WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 108, 50, 14},
      {IDCANCEL, "Button", "Annuler", WS_TABSTOP, 158, 108, 50, 14},
  };
  return t;
}
// Registered during static initialisation, before main runs. SampleDialog passes only
// kSampleDialog to its base, so the id set in the template has to be that same number.
const DialogTemplateRegistration kSampleReg(SampleDialogTemplate());

// Valider tells what was entered; a right click offers to clear the form
// or copy the name to the desktop's clipboard.
class SampleDialog : public CDialog {
 public:
  SampleDialog() : CDialog(kSampleDialog) {}
  // The combo box has no CBS_SORT style, so the categories keep the order they are added in and
  // index 1 is "U14". With "Dame" checked as well, the form starts with a valid choice in both
  // places.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    for (const char* c : {"U12", "U14", "U16", "U18"})
      ::SendDlgItemMessage(m_hWnd, kCategory, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c));
    ::SendDlgItemMessage(m_hWnd, kCategory, CB_SETCURSEL, 1);
    ::CheckRadioButton(m_hWnd, kMan, kWoman, kWoman);
    return TRUE;
  }
  // Builds a one-line summary and closes the dialog only on Yes; on No the form stays open with
  // its entries. With Martin, Zoé, the initial choices and the box checked, the line reads "Martin
  // Zoé, Dame, U14, inscrit".
  void OnOK() override {
    const CString sex = ::IsDlgButtonChecked(m_hWnd, kMan) ? "Homme" : "Dame";
    CString category;
    const int at = static_cast<int>(::SendDlgItemMessage(m_hWnd, kCategory, CB_GETCURSEL));
    // CB_GETCURSEL answers -1 when nothing is selected, and the category then stays empty.
    if (at >= 0) {
      // CB_GETLBTEXT is given no buffer size: the buffer must hold the longest category and its
      // closing NUL, so check it when adding longer ones in OnInitDialog.
      char text[64] = "";
      ::SendDlgItemMessage(m_hWnd, kCategory, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
      category = text;
    }
    CString what;
    // The strings Text returns are temporaries that live until the end of this statement, so their
    // pointers are still valid while Format reads them.
    what.Format("%s %s, %s, %s%s", Text(kName).GetString(), Text(kFirstName).GetString(), sex.GetString(),
                category.GetString(), ::IsDlgButtonChecked(m_hWnd, kEntered) ? ", inscrit" : "");
    if (ShowMessageBox("Enregistrer ce concurrent ?\n" + what, "Fiche concurrent", MB_YESNO | MB_ICONQUESTION) == IDYES)
      CDialog::OnOK();
  }

 protected:
  // Handles the right click itself and leaves every other message to CDialog. Returning TRUE with
  // *result set marks the message as handled.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_CONTEXTMENU) {
      HMENU menu = CreatePopupMenu();
      AppendMenu(menu, MF_STRING, kCopyName, "Copier le nom");
      AppendMenu(menu, MF_STRING, kClear, "Effacer la fiche");
      // TPM_RETURNCMD makes the call wait and return the chosen id instead of sending a command
      // message, so the menu can be destroyed before the choice is acted on.
      const UINT command = static_cast<UINT>(
          TrackPopupMenu(menu, TPM_RETURNCMD, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 0, m_hWnd, nullptr));
      DestroyMenu(menu);
      if (command == kCopyName && OpenClipboard(m_hWnd)) {
        // The clipboard has to be emptied between opening it and setting the text, which also
        // makes this window its owner.
        EmptyClipboard();
        SetClipboardText(Text(kName) + " " + Text(kFirstName));
        CloseClipboard();
      } else if (command == kClear) {
        ::SetDlgItemText(m_hWnd, kName, "");
        ::SetDlgItemText(m_hWnd, kFirstName, "");
      }
      *result = 0;
      return TRUE;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
  }

 private:
  CString Text(int id) { return GetWindowTextString(::GetDlgItem(m_hWnd, id)); }
};

// Takes UTF-8, as the literals of this source are written, and converts it to the Windows-1252 the
// label holds. The page receives the raw pointer; nothing here deletes it.
void Label(CDiagramEntityContainer* page, const CRect& r, const char* utf8, int size, bool bold, COLORREF color) {
  auto* label = new CReportEntityLabel;
  label->SetRect(r.left, r.top, r.right, r.bottom);
  label->SetText(cp1252::FromUtf8(utf8));
  label->SetFontName("Arial");
  label->m_fontSize = size;
  label->m_bold = bold;
  label->m_textColor = color;
  label->SetDockable(TRUE);
  page->Add(label);
}

// A results page whose objects the person can take with the mouse.
void FillSamplePage(CReportEditor& editor) {
  CDiagramEntityContainer* page = editor.GetPage(1);
  auto* frame = new CReportEntityBox;
  frame->SetRect(40, 40, 754, 1083);
  frame->m_borderThickness = 2;
  page->Add(frame);
  auto* band = new CReportEntityBox;
  // The band runs from 57 to 737 inside a frame from 40 to 754, which leaves 17 units on either
  // side; the rule below uses the same two edges.
  band->SetRect(57, 150, 737, 190);
  band->m_fill = 1;
  band->m_fillColor = RGB(230, 230, 230);
  page->Add(band);
  auto* rule = new CReportEntityLine;
  // Top and bottom are equal, which makes the line horizontal.
  rule->SetRect(57, 200, 737, 200);
  rule->m_thickness = 1;
  rule->m_color = RGB(192, 0, 0);
  page->Add(rule);
  Label(page, CRect(60, 60, 730, 100), "Résultats officiels", 16, true, RGB(0, 0, 0));
  Label(page, CRect(60, 155, 730, 185), "Slalom géant — Manche 1", 11, false, RGB(0, 0, 0));
  Label(page, CRect(60, 215, 730, 245), "1   12   DUPONT Élodie      1'02.35", 10, false, RGB(0, 0, 128));
  Label(page, CRect(60, 250, 730, 280), "2   7    MARTIN Zoé         1'03.10", 10, false, RGB(0, 0, 128));
  // The three pointers differ in type, and a braced list in a range-for needs a single element
  // type, hence the casts to the common base. The labels were made dockable in Label.
  for (CDiagramEntity* shape : {static_cast<CDiagramEntity*>(frame), static_cast<CDiagramEntity*>(band),
                                static_cast<CDiagramEntity*>(rule)})
    shape->SetDockable(TRUE);
}

// On false the callers return at once without display::Close; on true they must call it before
// returning.
bool OpenDesktop() {
  if (display::StartFromEnvironment()) return true;
  std::fprintf(stderr, "nivalo_host: no desktop to show the window on (DISPLAY is not set, or NIVALO_HEADLESS is)\n");
  return false;
}

}  // namespace

// The exit code is 0 for either button, since cancelling is not a failure. Anything other than
// IDOK is printed as "Annuler".
int ShowSampleDialog() {
  if (!OpenDesktop()) return 1;
  SampleDialog dialog;
  const INT_PTR answer = dialog.DoModal();
  std::printf("sample dialog: %s\n", answer == IDOK ? "Valider" : "Annuler");
  display::Close();
  return 0;
}

// Does not open the display itself: ShowSampleEditor does that before calling it.
CReportPreviewDialog* OpenSampleEditor() {
  // The host links the editor's library, not the whole one: a double click
  // on an object opens its real dialog only once they are installed.
  InstallReportPropertyDialogs();
  CReportPreviewDialog* doc = DocOpen(nullptr, cp1252::FromUtf8("Éditeur de rapport — page d'essai").c_str());
  if (!doc) return nullptr;
  FillSamplePage(doc->GetEditor());
  doc->SetMode(1);
  doc->GetEditor().m_snapToGrid = 1;
  doc->GetEditor().m_gridVisible = 1;
  // The snap and grid settings are plain fields, so the refresh comes last, once the objects, the
  // mode and both settings are in place.
  doc->RefreshObject(nullptr);
  return doc;
}

int ShowSampleEditor() {
  if (!OpenDesktop()) return 1;
  if (!OpenSampleEditor()) {
    std::fprintf(stderr, "nivalo_host: the editor window cannot be made\n");
    display::Close();
    return 1;
  }
  display::RunUntilNoWindowShown();
  // The editor was kept in the open-preview list, which is emptied while the display is still
  // open.
  OpenPreviews().RemoveAll();
  display::Close();
  return 0;
}

}  // namespace host

/*
 * Edits the Evenement_TicketCourse record of one event. The constructor loads it and copies three
 * numbers into members, the DDX calls move them between members and controls, and OnOK checks
 * them, writes them into the cached record and saves it. OnLiasse, UpdateRange and OnOK read the
 * controls through ReadControls and give up when it answers false. A change of booklet kind is
 * refused once the control run holds a time.
 */
#include "setup/TicketCourseDlg.h"

#include <cstdlib>
#include <string>

#include "frame/Base.h"
#include "frame/RaceTickets.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Controls.h"
#include "platform/window/Window.h"
#include "sources/VirtualTableCoureur.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

IMPLEMENT_DYNAMIC(CTicketCourseDlg, CResizingDialog)

BEGIN_MESSAGE_MAP(CTicketCourseDlg, CResizingDialog)
  ON_BN_CLICKED(IDC_TICKET_AUTRE, &CTicketCourseDlg::OnLiasse)
  ON_BN_CLICKED(IDC_TICKET_INFORMATISE, &CTicketCourseDlg::OnLiasse)
  ON_EN_KILLFOCUS(IDC_TICKET_DEPART, &CTicketCourseDlg::UpdateRange)
  ON_EN_KILLFOCUS(IDC_TICKET_NOMBRE, &CTicketCourseDlg::UpdateRange)
END_MESSAGE_MAP()

namespace {

const char* const kInfo = "Information Ticket Course";

DialogTemplate TicketCourseTemplate() {
  DialogTemplate t;
  t.id = IDD_TICKET_COURSE;
  t.caption = "Gestion des Tickets Courses";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 220;
  t.cy = 120;
  const DWORD number = WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL;
  // The two radio buttons stay side by side with WS_GROUP on the first: DDX_Radio counts from
  // there, so m_liasse is 0 for the first and 1 for the second, the value OnLiasse and OnOK test.
  t.controls = {
      {static_cast<int>(IDC_TICKET_AUTRE), "Button", "Autre", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 8, 80,
       12},
      {static_cast<int>(IDC_TICKET_INFORMATISE), "Button", "Informatisé"_w, BS_AUTORADIOBUTTON, 110, 8, 80, 12},
      {-1, "Static", "Numéro de départ"_w, 0, 10, 30, 80, 10},
      {static_cast<int>(IDC_TICKET_DEPART), "Edit", "", number, 100, 28, 100, 12},
      {-1, "Static", "Nombre de Tickets", 0, 10, 48, 80, 10},
      {static_cast<int>(IDC_TICKET_NOMBRE), "Edit", "", number, 100, 46, 100, 12},
      {static_cast<int>(IDC_TICKET_PLAGE), "Static", "Plage de ...", 0, 10, 66, 200, 16},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP, 10, 96, 80, 16},
      {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 130, 96, 80, 16},
  };
  return t;
}
// Registered while static objects are built, since the constructor hands only the id
// IDD_TICKET_COURSE to its base class.
const DialogTemplateRegistration kTicketCourseReg(TicketCourseTemplate());

// Reads the table's cached record, so the event must be loaded first; 0 without a base, without
// the table or when the text begins with no number.
int IntOf(CBase* base, const char* column) {
  CSqlTable* t = base ? base->GetTable("Evenement_TicketCourse") : nullptr;
  return t ? std::atoi(RecordText(t->GetRecord(), column)) : 0;
}

}  // namespace

CTicketCourseDlg::CTicketCourseDlg(CWnd* parent, CBase* base, int code)
    : CResizingDialog(IDD_TICKET_COURSE, parent), m_base(base), m_code(code) {
  // Comes before the IntOf calls, which read the record this loads.
  if (m_base) m_base->LoadEvenementTicketCourse(code);
  m_liasse = IntOf(base, "Liasse");
  m_numeroDepart = IntOf(base, "Numero_Depart");
  m_nbTicket = IntOf(base, "Nb_Ticket");
  m_anchors.Add(MakeAnchor(IDC_TICKET_PLAGE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CTicketCourseDlg::OnKeyOk));
}

// The banner's window is taken down here, while the member that wraps it is still whole.
CTicketCourseDlg::~CTicketCourseDlg() {
  if (m_banner.m_hWnd) m_banner.DestroyWindow();
}

void CTicketCourseDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Radio(dx, IDC_TICKET_AUTRE, m_liasse);
  DDX_Text(dx, IDC_TICKET_DEPART, m_numeroDepart);
  DDX_Text(dx, IDC_TICKET_NOMBRE, m_nbTicket);
}

BOOL CTicketCourseDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  // The static control only marks a place: the banner takes its rectangle, turned from screen to
  // client coordinates for Create, and its id, the one the constructor's anchor names.
  if (CWnd* placeholder = GetDlgItem(IDC_TICKET_PLAGE)) {
    CRect r;
    placeholder->GetWindowRect(&r);
    ScreenToClient(&r);
    placeholder->DestroyWindow();
    m_banner.m_font = LOGFONT{};
    m_banner.m_font.lfHeight = 12;
    m_banner.m_font.lfWeight = 700;
    std::snprintf(m_banner.m_font.lfFaceName, sizeof m_banner.m_font.lfFaceName, "%s", "Verdana");
    m_banner.m_color1 = GetSysColor(COLOR_BTNFACE);
    m_banner.m_color2 = GetSysColor(COLOR_ACTIVECAPTION);
    m_banner.m_captionColor = GetSysColor(COLOR_CAPTIONTEXT);
    m_banner.m_caption = "";
    m_banner.Create(WS_CHILD | WS_VISIBLE, r, this, IDC_TICKET_PLAGE);
  }
  // No click announces the loaded choice, so the handler is run by hand; unless timing locks the
  // kind, it enables or disables the number fields and writes the first caption.
  OnLiasse();
  return TRUE;
}

// Run 2 only when the first Epreuve row has more than one run and the discipline POURS; run 1 in
// every other case, also without a base or a row.
int CTicketCourseDlg::GetControlRun() const {
  CSqlTable* epreuves = m_base ? m_base->GetTable("Epreuve") : nullptr;
  if (!epreuves || epreuves->GetNbRows() == 0 || epreuves->GetLong("Nombre_de_manche", 0) <= 1) return 1;
  return epreuves->GetString("Code_discipline", 0) == "POURS" ? 2 : 1;
}

void CTicketCourseDlg::OnLiasse() {
  const int run = GetControlRun();
  const int n = m_base ? m_base->CountResultatsManche(m_code, run) : 0;
  const int m = m_base ? m_base->CountSansTempsManche(m_code, run) : 0;
  // Locked as soon as one result has a time: 40 results with 40 untimed leave the choice free, 40
  // with 39 untimed refuse it, and no result at all leaves it free.
  if (n >= 1 && m != n) {
    ShowMessageBox("Le changement du Type de Ticket Course n'est plus autorisé apres le chronométrage !"_w, "Erreur",
                   MB_OK | MB_ICONERROR);
    // The controls have not been read yet, so the members still hold the former choice and writing
    // them back undoes the click.
    UpdateData(FALSE);
    return;
  }
  if (!ReadControls()) return;
  const BOOL informatise = m_liasse == 1;
  if (CWnd* w = GetDlgItem(IDC_TICKET_DEPART)) w->EnableWindow(informatise);
  if (CWnd* w = GetDlgItem(IDC_TICKET_NOMBRE)) w->EnableWindow(informatise);
  UpdateRange();
}

// Callers leave at once on false, without using the members: the exchange stops at the first
// refused field, so a bad count comes after the kind and the start were already taken over.
bool CTicketCourseDlg::ReadControls() {
  // A refused field takes the focus back, and the field that loses it would
  // check again, without end: the checks that come meanwhile are passed over.
  if (m_reading) return false;
  m_reading = true;
  const BOOL read = UpdateData(TRUE);
  m_reading = false;
  return read != FALSE;
}

void CTicketCourseDlg::UpdateRange() {
  if (!ReadControls()) return;
  // Worked out wide: a start and a count near the top of an int overflow.
  const long long last = static_cast<long long>(m_numeroDepart) + m_nbTicket - 1;
  m_banner.m_caption = "Plage de "_w + FormatInt("%-d", m_numeroDepart) + " à "_w + CString(std::to_string(last).c_str());
  if (m_banner.m_hWnd) m_banner.Invalidate();
}

void CTicketCourseDlg::OnOK() {
  if (!ReadControls()) return;
  // Only computerised booklets have a range to check; for the other kind the two numbers are saved
  // as they were read.
  if (m_liasse == 1) {
    switch (CheckTicketNumberDigits(FormatInt("%-ld", m_numeroDepart))) {
      case TicketNumberFault::Length:
        ShowMessageBox("Erreur : Longueur Numéro de Départ Incorrect ! (9 Chiffres) "_w, kInfo, MB_OK | MB_ICONERROR);
        return;
      case TicketNumberFault::Prefix:
        ShowMessageBox("Erreur : Numéro de Départ doit commencer par 61 ! "_w, kInfo, MB_OK | MB_ICONERROR);
        return;
      case TicketNumberFault::None:
        break;
    }
    // The range's numbers all have the start's nine digits.
    const long long last = static_cast<long long>(m_numeroDepart) + m_nbTicket - 1;
    // From 619999999, a count of 380000001 ends on 999999999 and passes; one more gives ten digits
    // and is refused.
    const char* wrong = m_nbTicket < 1      ? "Erreur : Nombre de Tickets Incorrect ! (au moins 1 Ticket) "
                        : last > 999999999 ? "Erreur : Plage de Tickets Incorrecte ! (le dernier numéro dépasse 9 Chiffres) "
                                           : nullptr;
    if (wrong) {
      // The _w suffix works on literals only, and this text is picked at run time, so it is
      // converted here.
      ShowMessageBox(cp1252::FromUtf8(wrong).c_str(), kInfo, MB_OK | MB_ICONERROR);
      if (CWnd* w = GetDlgItem(IDC_TICKET_NOMBRE)) w->SetFocus();
      return;
    }
  }
  CSqlTable* tickets = m_base ? m_base->GetTable("Evenement_TicketCourse") : nullptr;
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (!tickets || !engine) return;
  CSqlRecord& record = tickets->GetRecord();
  SetFieldText(record, "Code_evenement", FormatInt("%-d", m_code));
  SetFieldText(record, "Liasse", FormatInt("%-d", m_liasse));
  SetFieldText(record, "Numero_Depart", FormatInt("%-d", m_numeroDepart));
  SetFieldText(record, "Nb_Ticket", FormatInt("%-d", m_nbTicket));
  // The dialog closes only after a successful save; a refusal leaves it open with the typed
  // values.
  if (!engine->Save(tickets, -1)) {
    ShowMessageBox("Enregistrement des Tickets Courses impossible !", kInfo, MB_OK | MB_ICONERROR);
    return;
  }
  EndDialog(IDOK);
}

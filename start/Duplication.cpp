/*
 * Builds the duplication and merge dialog, greys out the fields the current choice does not use
 * and checks the rest before closing. The twelve radios share consecutive ids, so a choice is the
 * offset from IDC_DUPLI_CHOIX, and that same number indexes kChoices, fills m_choix and drives
 * OnChoice. A click reaches OnCommand, which switches the fields on and off; OnOK then copies the
 * controls to the members and refuses a merge with a required number left blank. The caller reads
 * the members once DoModal has returned IDOK.
 */
#include "start/Duplication.h"

#include <initializer_list>

#include "frame/ActivityCodes.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Controls.h"
#include "platform/window/DialogRows.h"

IMPLEMENT_DYNAMIC(CDuplication, CResizingDialog)

namespace {

// Indexed by choice number: 0 to 5 are duplications, 6 to 11 merges. Reordering the entries would
// change what each radio stands for in OnChoice, OnOK and RunDupliFusion. Entries 3 and 4 may be
// replaced by ChoiceCaption.
const char* const kChoices[12] = {
    "Duplication Totale",
    "Duplication Entête",
    "Duplication Manche-Sprint",
    "Duplication Jour Suivant",
    "Duplication Fond Combiné ",
    "Duplication Saut Combiné ",
    "Importation Entête",
    "Importation des Ouvreurs",
    "Importation des Concurrents",
    "Importation des Concurrents,  des Temps , des Notes ...",
    "Importation des Concurrents et des Temps d'une Manche ",
    "Importation des Temps d'une Manche avec Clé = Dossard",
};

// The literals are UTF-8 while the controls take code page 1252, so accented text has to pass
// through here.
CString W(const char* utf8) { return cp1252::FromUtf8(utf8).c_str(); }

// Lays the controls out in list order, which matters for the radios: a group runs from its
// FirstRadio to the next control carrying WS_GROUP.
DialogTemplate DuplicationTemplate() {
  DialogTemplate t;
  t.id = IDD_DUPLICATION;
  t.caption = "Duplication / Fusion ";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 460;
  t.cy = 214;
  t.controls.push_back(row::Group("Duplication", 4, 4, 240, 92));
  t.controls.push_back(row::Group("Fusion", 4, 100, 240, 92));
  for (int i = 0; i < 12; ++i) {
    const int id = static_cast<int>(IDC_DUPLI_CHOIX) + i;
    // The first six radios fall in the upper box, the others in the lower one: choice 5 sits at 14
    // + 5 * 13 = 79, choice 6 starts again at 110.
    const int y = i < 6 ? 14 + i * 13 : 110 + (i - 6) * 13;
    const CString text = W(kChoices[i]);
    t.controls.push_back(i == 0 ? row::FirstRadio(id, text, 10, y, 230) : row::Radio(id, text, 10, y, 230));
  }
  t.controls.push_back(row::Label(W("Course n°"), 212, 10, 50));
  // WS_GROUP closes the group of twelve radios begun above. Without it the source radios'
  // neighbours would no longer be cleanly separated from the choices.
  t.controls.push_back(row::Edit(IDC_DUPLI_COURSE, 264, 8, 40, ES_NUMBER | WS_GROUP));
  t.controls.push_back(row::Group("Source", 210, 26, 206, 78));
  t.controls.push_back(row::Label(W("Manche n°"), 216, 38, 50));
  t.controls.push_back(row::Edit(IDC_DUPLI_MANCHE_SOURCE, 268, 36, 30, ES_NUMBER));
  const char* source[] = {"Temps Total", "Meilleur Temps", "Temps Manche", "Temps Inter n°"};
  for (int i = 0; i < 4; ++i) {
    const int id = static_cast<int>(IDC_DUPLI_SOURCE_TOTAL) + i;
    const CString text = W(source[i]);
    t.controls.push_back(i == 0 ? row::FirstRadio(id, text, 216, 52 + i * 12, 90) : row::Radio(id, text, 216, 52 + i * 12, 90));
  }
  // Closes the group of four source radios in the same way, so that m_typeSource counts from 0 to
  // 3.
  t.controls.push_back(row::Edit(IDC_DUPLI_INTER_SOURCE, 310, 86, 30, ES_NUMBER | WS_GROUP));
  t.controls.push_back(row::Group("Destination", 210, 108, 206, 52));
  t.controls.push_back(row::Label(W("Manche n°"), 216, 120, 50));
  t.controls.push_back(row::Edit(IDC_DUPLI_MANCHE_DESTINATION, 268, 118, 30, ES_NUMBER));
  t.controls.push_back(row::FirstRadio(IDC_DUPLI_DESTINATION_MANCHE, "Temps Manche", 216, 134, 90));
  t.controls.push_back(row::Radio(IDC_DUPLI_DESTINATION_MANCHE + 1, W("Temps Inter n°"), 216, 146, 90));
  t.controls.push_back(row::Edit(IDC_DUPLI_INTER_DESTINATION, 310, 144, 30, ES_NUMBER | WS_GROUP));
  t.controls.push_back(row::Check(IDC_DUPLI_MAJ_CATEG, W("Mise à jour des Catégories"), 212, 166, 200));
  t.controls.push_back(row::Check(IDC_DUPLI_MAJ_POINTS, W("Mise à jour des Points"), 212, 178, 200));
  t.controls.push_back(row::Ok("Valider (@F2@)", 4, 196, 90));
  t.controls.push_back(row::Cancel("Annuler (@Esc@)", 326, 196, 90));
  // The right column beside the choices, which take the room of their texts.
  for (DialogControl& c : t.controls)
    if (c.x >= 210) c.x += 40;
  return t;
}
// A namespace-scope object, so the template is built once as the program starts and not each time
// the dialog opens.
const DialogTemplateRegistration kDuplicationReg(DuplicationTemplate());

// Every field that belongs to the merges. The choice radios are left out on purpose: greying them
// as well would trap the user in the current choice.
constexpr int kMergeFields[] = {static_cast<int>(IDC_DUPLI_COURSE),
                                IDC_DUPLI_MANCHE_SOURCE,
                                IDC_DUPLI_SOURCE_TOTAL,
                                IDC_DUPLI_SOURCE_TOTAL + 1,
                                IDC_DUPLI_SOURCE_TOTAL + 2,
                                IDC_DUPLI_SOURCE_TOTAL + 3,
                                IDC_DUPLI_INTER_SOURCE,
                                IDC_DUPLI_MANCHE_DESTINATION,
                                IDC_DUPLI_DESTINATION_MANCHE,
                                IDC_DUPLI_DESTINATION_MANCHE + 1,
                                IDC_DUPLI_INTER_DESTINATION,
                                IDC_DUPLI_MAJ_CATEG,
                                IDC_DUPLI_MAJ_POINTS};

}  // namespace

// Null codes become empty strings, so the comparisons made later need no null test.
CDuplication::CDuplication(CWnd* parent, const char* activite, const char* discipline)
    : CResizingDialog(IDD_DUPLICATION, parent), m_activite(activite ? activite : ""),
      m_discipline(discipline ? discipline : "") {
  m_sizeGripShown = false;
  // Ski-school pupils carry no list points to update.
  if (m_activite == "KLE") m_majPoints = 0;
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CDuplication::OnOK));
}

// Two captions depend on the event: with activity CN and discipline S, choice 4 keeps its text
// from kChoices, otherwise it names the passage to the final. A number outside 0 to 11 gives an
// empty string.
CString CDuplication::ChoiceCaption(int choice) const {
  if (choice < 0 || choice >= 12) return CString();
  const bool combinedJump = m_activite == "CN" && m_discipline == "S";
  if (choice == 4 && !combinedJump) return "Passage Qualif. en Finale";
  if (choice == 3 && IsDisciplineParallele(m_activite, m_discipline, true)) return "Duplication KO - Liste";
  return W(kChoices[choice]);
}

// Runs in both directions, filling the controls from the members at start and the members from the
// controls on UpdateData(TRUE). Each DDX_Radio names the first button of its group and yields a
// zero-based index.
void CDuplication::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Radio(dx, IDC_DUPLI_CHOIX, m_choix);
  DDX_Text(dx, IDC_DUPLI_COURSE, m_course);
  DDX_Text(dx, IDC_DUPLI_MANCHE_SOURCE, m_mancheSource);
  DDX_Radio(dx, IDC_DUPLI_SOURCE_TOTAL, m_typeSource);
  DDX_Text(dx, IDC_DUPLI_INTER_SOURCE, m_interSource);
  DDX_Text(dx, IDC_DUPLI_MANCHE_DESTINATION, m_mancheDestination);
  DDX_Radio(dx, IDC_DUPLI_DESTINATION_MANCHE, m_typeDestination);
  DDX_Text(dx, IDC_DUPLI_INTER_DESTINATION, m_interDestination);
  DDX_Check(dx, IDC_DUPLI_MAJ_CATEG, m_majCateg);
  DDX_Check(dx, IDC_DUPLI_MAJ_POINTS, m_majPoints);
}

BOOL CDuplication::OnInitDialog() {
  const bool combinedJump = m_activite == "CN" && m_discipline == "S";
  // A qualification race opens on its passage to the final.
  if (!combinedJump && IsDisciplineQualification(m_activite, m_discipline)) m_choix = 4;
  CResizingDialog::OnInitDialog();
  // The controls exist only once the base class has run. Choices 3 and 4 are the two whose caption
  // varies with the event.
  for (int choice : {3, 4}) SetDlgItemText(IDC_DUPLI_CHOIX + choice, ChoiceCaption(choice));
  EnableMergeFields(false);
  Enable(IDC_DUPLI_MANCHE_SOURCE, true);
  Enable(IDC_DUPLI_INTER_SOURCE, false);
  Enable(IDC_DUPLI_INTER_DESTINATION, false);
  return TRUE;
}

void CDuplication::Enable(int id, bool enable) {
  // An id with no control is skipped without a word.
  if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
}

void CDuplication::EnableMergeFields(bool enable) {
  for (int id : kMergeFields) Enable(id, enable);
}

// Sets the fields for a newly clicked choice. Duplications other than the run-sprint copy grey out
// the merge fields; imports 6 and 7 need the race number alone, 8 and 9 also the two update boxes,
// 10 and 11 runs and time kinds.
void CDuplication::OnChoice(int choice) {
  switch (choice) {
    case 2: return;  // the run-sprint copy leaves the fields as they are
    case 6:
    case 7:
      EnableMergeFields(false);
      Enable(IDC_DUPLI_COURSE, true);
      return;
    case 8:
    case 9:
      EnableMergeFields(false);
      for (int id : std::initializer_list<int>{IDC_DUPLI_COURSE, IDC_DUPLI_MAJ_CATEG, IDC_DUPLI_MAJ_POINTS}) Enable(id, true);
      return;
    case 10:
    case 11:
      UpdateData(TRUE);
      for (int id : std::initializer_list<int>{static_cast<int>(IDC_DUPLI_COURSE), static_cast<int>(IDC_DUPLI_MANCHE_SOURCE),
                     static_cast<int>(IDC_DUPLI_MANCHE_DESTINATION), IDC_DUPLI_SOURCE_TOTAL + 2,
                     IDC_DUPLI_SOURCE_TOTAL + 3, IDC_DUPLI_DESTINATION_MANCHE, IDC_DUPLI_DESTINATION_MANCHE + 1,
                     static_cast<int>(IDC_DUPLI_MAJ_CATEG), static_cast<int>(IDC_DUPLI_MAJ_POINTS)})
        Enable(id, true);
      // By bib only the run's own times are taken.
      Enable(IDC_DUPLI_SOURCE_TOTAL, choice == 10);
      Enable(IDC_DUPLI_SOURCE_TOTAL + 1, choice == 10);
      return;
    default: EnableMergeFields(false); return;
  }
}

BOOL CDuplication::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id >= static_cast<int>(IDC_DUPLI_CHOIX) && id < static_cast<int>(IDC_DUPLI_CHOIX) + 12) {
      // The base class handles the click first, so that OnChoice works on a click already dealt
      // with, and TRUE stops it from being passed on twice.
      CResizingDialog::OnCommand(wParam, lParam);
      OnChoice(id - static_cast<int>(IDC_DUPLI_CHOIX));
      return TRUE;
    }
    // The time kind decides which numbers are needed: total and best time need neither run nor
    // intermediate, a run time needs the run, an intermediate time needs both.
    switch (id) {
      case IDC_DUPLI_SOURCE_TOTAL:
      case IDC_DUPLI_SOURCE_TOTAL + 1:
        Enable(IDC_DUPLI_MANCHE_SOURCE, false);
        Enable(IDC_DUPLI_INTER_SOURCE, false);
        break;
      case IDC_DUPLI_SOURCE_TOTAL + 2:
        Enable(IDC_DUPLI_MANCHE_SOURCE, true);
        Enable(IDC_DUPLI_INTER_SOURCE, false);
        break;
      case IDC_DUPLI_SOURCE_TOTAL + 3:
        Enable(IDC_DUPLI_MANCHE_SOURCE, true);
        Enable(IDC_DUPLI_INTER_SOURCE, true);
        break;
      case IDC_DUPLI_DESTINATION_MANCHE: Enable(IDC_DUPLI_INTER_DESTINATION, false); break;
      case IDC_DUPLI_DESTINATION_MANCHE + 1: Enable(IDC_DUPLI_INTER_DESTINATION, true); break;
      default: break;
    }
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

void CDuplication::OnOK() {
  // A failed exchange leaves the dialog open with the members not to be relied on.
  if (!UpdateData(TRUE)) return;
  const char* const title = "Information Fusion";
  auto refuse = [&](const char* text) { ShowMessageBox(text, title); };
  // Duplications skip all these checks, since none of the numbers concerns them.
  if (m_choix >= 6 && m_course.IsEmpty()) return refuse("Numéro Course Vide ! "_w);
  if (m_choix >= 10) {
    // Kinds 0 and 1, total and best time, span the runs and need no source run. Kinds 2 and 3 do:
    // choice 10 with kind 3 and run 1 passes here but is still refused below if the intermediate
    // is blank.
    if (m_mancheSource.IsEmpty() && m_typeSource > 1) return refuse("Numéro Manche Vide ! "_w);
    if (m_mancheDestination.IsEmpty()) return refuse("Numéro Manche Destination Vide ! "_w);
    if (m_typeSource == 3 && m_interSource.IsEmpty()) return refuse("Numéro Inter Vide ! "_w);
    if (m_typeDestination == 1 && m_interDestination.IsEmpty()) return refuse("Numéro Inter Destination Vide ! "_w);
  }
  CResizingDialog::OnOK();
}

/*
 * Builds the cross-country homologation page and the save that the jumping page shares.
 * CHomoloNordicPage's constructor loads the Nordic row and binds controls to it; the derived
 * constructor then creates the window, and OnInitDialog fills the race grid and the officials.
 * Save goes the other way: controls into records, checks that can refuse, then database writes in
 * a fixed order, with no further statement sent once a step has failed. One officials table drives
 * layout, binding, loading and saving, so a change to a row reaches all four.
 */
#include "setup/HomoloFond.h"

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "setup/HeaderSave.h"
#include "setup/SetupRecords.h"
#include "sources/VirtualTableCoureur.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

IMPLEMENT_DYNAMIC(CHomoloNordicPage, CHomologationPage)
IMPLEMENT_DYNAMIC(CHomoloFond, CHomoloNordicPage)

BEGIN_MESSAGE_MAP(CHomoloFond, CHomoloNordicPage)
  ON_WM_SIZE()
END_MESSAGE_MAP()

const HomologationOfficial CHomoloFond::kOfficials[22] = {
    {0, "Délégué Technique", 1801, 1751, 1390, nullptr, {"Nom_dt", "Code_Nation_dt", "Code_dt"}},
    {2260, "D.T. Adjoint", 1103, 1105, 1107, nullptr, {"Nom_assistant", "Code_nation_assistant", "Code_assistant"}},
    {2261, "Directeur Epreuve", 1806, 1756, 1108, nullptr,
     {"Nom_directeur_epreuve", "Code_nation_directeur_epreuve", "Code_directeur_epreuve"}},
    {2262, "Chef de Piste", 1819, 1765, 1467, nullptr, {"Nom_chef_piste", "Code_nation_chef_piste", "Code_chef_piste"}},
    {2263, "Chef de Pas de Tir", 1112, 1114, 1116, nullptr, {"JugeA", "Code_nation_jugeA", "Code_jugeA"}},
    {0, "Membre du Jury", 1111, 1243, 1425, nullptr, {"JugeB", "Code_nation_jugeB", "Code_jugeB"}},
    {0, "Juge à l'Arrivée", 1895, 1163, 1438, nullptr, {"JugeC", "Code_nation_jugeC", "Code_jugeC"}},
    {0, "Juge au Départ", 1897, 1166, 1441, "VSN_JUGE_DEPART", {}},
    {0, "Juge de Style", 1900, 1169, 1444, "VSN_JUGE_STYLE", {}},
    {0, "Chef Contrôleurs", 1903, 1172, 1447, "VSN_CHEF_CONTROLEUR", {}},
    {0, "Contrôleur Passage 1", 1906, 1175, 1450, "VSN_CONTROLEUR1", {}},
    {0, "Contrôleur Passage 2", 1909, 1178, 1453, "VSN_CONTROLEUR2", {}},
    {0, "Contrôleur Passage 3", 1912, 1181, 1456, "VSN_CONTROLEUR3", {}},
    {0, "Contrôleur Passage 4", 1918, 1186, 1461, "VSN_CONTROLEUR4", {}},
    {0, "Starter", 1915, 1145, 1147, "VSN_STARTER", {}},
    {0, "Chronométreur", 1807, 1757, 1117, nullptr, {"JugeD", "Code_nation_jugeD", "Code_jugeD"}},
    {0, "Chrono.Manuel 1", 1810, 1760, 1120, "VSN_CHRONO_MANUEL1", {}},
    {0, "Chrono.Manuel 2", 1814, 1764, 1124, "VSN_CHRONO_MANUEL2", {}},
    {0, "Gestionnaire Rerozazovuvu", 1817, 1768, 1127, "VSN_INFORMATIQUE", {}},
    {2264, "Resp. Médical", 1811, 1761, 1121, nullptr, {"Nom_medecin", "Code_nation_medecin", "Code_medecin"}},
    {0, nullptr, 1824, 1771, 1130, "VSN_BENEVOLE", {}},
    {0, nullptr, 1827, 1774, 1133, "VSN_BENEVOLE", {}},
};

namespace {

const char* const kTitle = "Information Homologation";

// Lays the form out from top to bottom, with y carrying the next free position once the officials
// are placed. Blocks below the officials therefore move by themselves when a row is added.
DialogTemplate HomoloFondTemplate() {
  HomologationForm f(IDD_HOMOLO_FOND, 400, 600);
  f.Add(-1, "Button", "", BS_GROUPBOX, 4, 2, 392, 78);
  f.Label("Date:", 10, 10, 40);
  f.Value(IDC_HOMOLO_DATE, 52, 10, 60);
  f.Label("Codex Evénement :", 130, 10, 74);
  f.Value(IDC_HOMOLO_CODEX_EVENEMENT, 206, 10, 80);
  f.Label("Nom de l'Evénement :", 10, 24, 84);
  f.Value(IDC_HOMOLO_NOM, 96, 24, 294);
  f.Label("Station :", 10, 38, 40);
  f.Value(IDC_HOMOLO_STATION, 52, 38, 120);
  f.Label("Club organisateur:", 180, 38, 72);
  f.Value(IDC_HOMOLO_CLUB, 254, 38, 136);
  f.Label("Comité org:", 10, 52, 60);
  f.Value(IDC_HOMOLO_COMITE, 74, 52, 40);
  f.Label("Discipline:", 120, 52, 40);
  f.Value(IDC_HOMOLO_DISCIPLINE, 162, 52, 40);
  f.Label("Style :", 208, 52, 26);
  f.Value(IDC_HOMOLO_FOND_STYLE, 236, 52, 50);
  f.Label("Départ :", 292, 52, 30);
  f.Value(IDC_HOMOLO_FOND_DEPART, 324, 52, 66);
  f.Add(IDC_HOMOLO_GRILLE, "CGridTable", "", WS_TABSTOP | WS_BORDER, 4, 84, 392, 70);
  // With 22 rows of 13 units starting at 180, the officials end at 466, so the print box sits at
  // 476.
  int y = f.OfficialsInBox("Intervenants (F3=Recherche) ", CHomoloFond::kOfficials, 22, 158) + 10;
  f.Add(IDC_HOMOLO_IMPRESSION, "Button", "Impression lors des Résultats Officiels", BS_AUTOCHECKBOX | WS_TABSTOP, 10,
        y, 220, 12);
  y += 16;
  f.Add(-1, "Button", "Commentaires Eventuels du D.T.", BS_GROUPBOX, 4, y, 392, 54);
  f.Edit(IDC_HOMOLO_COMMENTAIRE, 10, y + 10, 380, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL);
  // Edit() makes a one-line box 12 units high. back() is that box only as long as nothing else is
  // added in between.
  f.t.controls.back().cy = 38;
  y += 58;
  f.Label("Cet événement a t-il fait l’objet d’une déclaration d’accident", 10, y, 250);
  // WS_GROUP on "Oui" starts the radio group, so DDX_Radio gives 0 for "Oui" and 1 for "Non". Save
  // tests for that 0, so the order of the two buttons matters.
  f.Add(IDC_HOMOLO_ACCIDENT_OUI, "Button", "Oui", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 264, y, 30, 12);
  f.Add(IDC_HOMOLO_ACCIDENT_NON, "Button", "Non", BS_AUTORADIOBUTTON, 298, y, 30, 12);
  y += 18;
  f.Add(-1, "Button", "Transmission des résultats", BS_GROUPBOX, 4, y, 392, 48);
  f.Label("Date", 10, y + 12, 20);
  // The height of 120 includes the dropped-down list, not just the closed box.
  f.Add(IDC_HOMOLO_DATE_TRANSMISSION, "ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, 32, y + 12, 64, 120);
  f.Label("Heure", 100, y + 12, 26);
  f.Edit(IDC_HOMOLO_HEURE_TRANSMISSION, 126, y + 12, 40);
  f.Label("Resp. transmissions (Tel, Email)", 10, y + 28, 126);
  f.Edit(IDC_HOMOLO_TRANSMETTEUR, 138, y + 28, 186);
  f.Add(IDC_HOMOLO_REHOMOLOGATION, "Button", "Re-Homologation", WS_TABSTOP, 326, y + 26, 68, 16);
  // Replaces the height of 600 given above by the real one: the transmission box starts at 568,
  // which gives 622.
  f.t.cy = y + 54;
  return f.t;
}
// The template is built during static initialisation, before any page exists, so it can use only
// constants and the officials table defined above it.
const DialogTemplateRegistration kHomoloFondReg(HomoloFondTemplate());

}  // namespace

CHomoloNordicPage::CHomoloNordicPage(UINT templateId, CWnd* container, CBase* base,
                                     const HomologationOfficial* officials, int officialCount,
                                     const char* delegateColumn)
    : CHomologationPage(templateId, container, base, officials, officialCount), m_delegateColumn(delegateColumn) {
  // Without a base nothing is loaded or bound, and Save will return false.
  if (!m_base) return;
  const int ev = EventCode();
  m_base->LoadEpreuveNordique(ev);
  CSqlTable* nordique = m_base->GetTable("Epreuve_Nordique");
  CSqlRecord* record = RecordOf(m_base, "Epreuve_Nordique");
  // The race's Nordic row is made as soon as the page opens.
  if (record && RecordText(*record, "Code_evenement").IsEmpty() && m_base->GetEngine()) {
    // Save only updates this row, so it has to exist by then. An empty Code_evenement marks a
    // record that has not been filled from the database, and an existing row is left alone.
    SetFieldText(*record, "Code_evenement", FormatInt("%-d", ev));
    SetFieldText(*record, "Code_epreuve", "1");
    m_base->GetEngine()->Save(nordique, -1);
  }
  Bind(IDC_HOMOLO_CODEX_EVENEMENT, "Evenement", "Codex");
  Bind(IDC_HOMOLO_DISCIPLINE, "Epreuve", "Code_discipline");
  BindOfficials("Epreuve_Nordique");
}

// Exchanges the two choices that have no bound column, m_print and m_accident; Save turns them
// into text itself. The window test on the grid keeps a later exchange from attaching it a second
// time.
void CHomoloNordicPage::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_HOMOLO_DATE_TRANSMISSION, m_comboDate);
  DDX_Check(dx, IDC_HOMOLO_IMPRESSION, m_print);
  DDX_Radio(dx, IDC_HOMOLO_ACCIDENT_OUI, m_accident);
  // Attached, not only subclassed: the grid makes its scroll bars and title tip.
  if (!m_grid.m_hWnd)
    if (CWnd* placeholder = GetDlgItem(IDC_HOMOLO_GRILLE)) m_grid.Attach(placeholder->m_hWnd);
}

// Returns true only if the checks pass and the steps finish well. A missing engine or table is
// refused without a message, while a missing race, delegate or homologation right is reported to
// the user. All refusals come before the first write.
bool CHomoloNordicPage::Save() {
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  CSqlTable* nordique = m_base ? m_base->GetTable("Epreuve_Nordique") : nullptr;
  CSqlTable* evenementTransfert = m_base ? m_base->GetTable("Evenement_Transfert") : nullptr;
  CSqlTable* epreuveTransfert = m_base ? m_base->GetTable("Epreuve_Transfert") : nullptr;
  if (!engine || !nordique || !evenementTransfert || !epreuveTransfert) return false;
  if (!m_status || m_status->GetNbRows() == 0) {
    ShowMessageBox("Aucune Epreuve à Homologuer !"_w, kTitle, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Comes before the delegate check, because that check reads the record and not the control.
  ExchangeData(TRUE);
  if (RecordText(nordique->GetRecord(), m_delegateColumn).IsEmpty()) {
    ShowMessageBox("Le D.T. n'est pas renseigné !"_w, kTitle, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!CheckRaceStatuses()) return false;
  const CString ev = FormatInt("%-d", EventCode());
  CHeaderSave steps(engine);
  CSqlRecord& race = nordique->GetRecord();
  SetFieldText(race, "Code_evenement", ev);
  SetFieldText(race, "Code_epreuve", "1");
  steps.Step(engine->Update(nordique, -1), "l'entête nordique"_w);
  WriteRaceStatuses(steps);
  CSqlRecord& transfert = epreuveTransfert->GetRecord();
  CSqlRecord& evenement = evenementTransfert->GetRecord();
  SetFieldText(evenement, "Code_evenement", ev);
  // A re-homologation's password stands for the workstation.
  const CString password = RecordText(transfert, "Mot_de_passe");
  SetFieldText(evenement, "Key_hdd", password.IsEmpty() ? GetVolumeIdText() : password);
  SetFieldText(evenement, "Type_transmission", "F.T.P.");
  // Ok() is tested outside Step() because engine->Save is an argument: it would already have run
  // by the time Step() was entered.
  if (steps.Ok()) steps.Step(engine->Save(evenementTransfert, -1), "la transmission de l'événement"_w);
  SetFieldText(transfert, "Code_evenement", ev);
  SetFieldText(transfert, "Code_epreuve", "1");
  SetFieldText(transfert, "Reserve", m_print ? "PRINT" : "");
  SetFieldText(transfert, "Declaration_accident", m_accident == 0 ? "O" : "N");
  if (steps.Ok()) steps.Step(engine->Save(epreuveTransfert, -1), "la transmission de la course");
  WriteOfficials(steps, false);
  return steps.Finish(kTitle);
}

CHomoloFond::CHomoloFond(CWnd* container, CBase* base)
    : CHomoloNordicPage(IDD_HOMOLO_FOND, container, base, kOfficials, 22, "Nom_dt") {
  // Create is called here and not in the base constructor, where virtual calls would not yet reach
  // this class's OnInitDialog.
  Create(IDD_HOMOLO_FOND, container);
}

BOOL CHomoloFond::OnInitDialog() {
  InitScrollable();
  ClearNullFields();
  // Set before LimitComment, which sends this value to the control; the warning shown at the limit
  // quotes it too.
  m_commentLimit = 255;
  LimitComment(IDC_HOMOLO_COMMENTAIRE);
  if (!m_base) return TRUE;
  if (CSqlRecord* nordique = RecordOf(m_base, "Epreuve_Nordique")) {
    SetDlgItemText(IDC_HOMOLO_FOND_STYLE, GetStyleLibelle(RecordText(*nordique, "Style")));
    // Only "I" gives "Individuel"; an empty Depart also reads "En Ligne".
    SetDlgItemText(IDC_HOMOLO_FOND_DEPART, RecordText(*nordique, "Depart") == "I" ? "Individuel" : "En Ligne");
  }
  // The grid must be attached by now: without its window BuildRaceGrid still fills the race table
  // but sets up no grid.
  BuildRaceGrid(RaceGridVariant::Nordic);
  LoadOfficials();
  // For "SS" only the labels change, found by the ids given in kOfficials, while the columns stay.
  // "Chef de Piste" then stands at 2264, whose row is stored in Nom_medecin. The two hidden labels
  // are used without a null test, so the template has to keep their ids.
  if (m_base->GetCodeActivite() == "SS") {
    SetDlgItemText(2260, "Arbitre");
    SetDlgItemText(2261, "Arbitre Adjoint");
    SetDlgItemText(2264, "Chef de Piste");
    for (int id : {2262, 2263}) GetDlgItem(id)->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void CHomoloFond::OnSize(UINT type, int cx, int cy) {
  CDlgScrollable::OnSize(type, cx, cy);
  Invalidate(TRUE);
}

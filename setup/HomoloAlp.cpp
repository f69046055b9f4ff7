/*
 * Lays out the alpine homologation page, fills it from the event's records and prepares its lists
 * and searches. The dialog template is built in code and registered at start-up, from the same
 * control tables that the page later uses to fill and save its fields. The constructor loads the
 * race header and binds fields to record columns before it creates the window; OnInitDialog then
 * adds the track, the altitudes, the two runs and the officials. Both runs pass through one shared
 * Epreuve_Alpine_Manche record, so the first must be on screen before the second is loaded.
 */
#include "setup/HomoloAlp.h"

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/cp1252.h"
#include "setup/SetupRecords.h"
#include "sources/VirtualTableCoureur.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlTable.h"

IMPLEMENT_DYNAMIC(CHomoloAlp, CHomologationPage)

const HomologationOfficial CHomoloAlp::kOfficials[16] = {
    {0, "Délégué technique", 1801, 1751, 1390, nullptr, {"Nom_dt", "Code_Nation_dt", "Code_dt"}},
    {0, "Arbitre", 1803, 1753, 1081, nullptr, {"Nom_arbitre", "Code_nation_arbitre", "Code_arbitre"}},
    {0, "Assistant", 1804, 1755, 1092, nullptr,
     {"Nom_arbitre_assistant", "Code_nation_arbitre_ass", "Code_arbitre_assistant"}},
    {0, "Directeur", 1806, 1756, 1108, nullptr,
     {"Nom_directeur_epreuve", "Code_nation_directeur_epreuve", "Code_directeur_epreuve"}},
    {0, "Chronométreur", 1807, 1757, 1117, nullptr,
     {"Nom_chronometreur", "Code_Nation_chronometreur", "Code_chronometreur"}},
    {0, "Rerozazovuvu", 1808, 1758, 1139, "VSN_INFORMATIQUE", {}},
    {1810, "Juge au Départ", 1809, 1759, 1140, "VSN_AUTRE", {}},
    {1813, "Chrono manuel au Départ", 1811, 1760, 1142, "VSN_AUTRE", {}},
    {1814, "Starter", 1816, 1761, 1143, "VSN_AUTRE", {}},
    {1815, "Chef des juges de portes", 1817, 1762, 1144, "VSN_AUTRE", {}},
    {1823, "Juge de porte", 1819, 1763, 1145, "VSN_AUTRE", {}},
    {1825, "Juge de porte", 1824, 1764, 1146, "VSN_AUTRE", {}},
    {1827, "Juge de porte", 1826, 1765, 1147, "VSN_AUTRE", {}},
    {1828, "Juge de porte", 1829, 1766, 1148, "VSN_AUTRE", {}},
    {1830, "Juge à l'Arrivée", 1831, 1767, 1149, "VSN_AUTRE", {}},
    {1832, "Chrono manuel à l'Arrivée", 1833, 1768, 1150, "VSN_AUTRE", {}},
};

// One row per run, in the order of `kRunColumns`: the fill and the save pair control and column by
// index alone, so a change of order here has to be made in the column lists too.
const UINT CHomoloAlp::kRuns[2][5] = {{1791, 1800, 1792, 1793, 1794}, {1795, 1802, 1796, 1797, 1798}};

namespace {

// Index k names the column shown in kRuns[m][k]; for example kRuns[1][3], control 1797, shows
// Nom_traceur of the second run.
const char* const kRunColumns[5] = {"Nombre_de_portes", "Changement_de_directions", "Heure_depart", "Nom_traceur",
                                    "Matricule_traceur"};

DialogTemplate HomoloAlpTemplate() {
  HomologationForm f(IDD_HOMOLO_ALP, 400, 640);
  f.Add(-1, "Button", "", BS_GROUPBOX, 4, 2, 392, 92);
  f.Label("Date:", 10, 10, 40);
  f.Value(IDC_HOMOLO_DATE, 52, 10, 60);
  f.Label("Nom de l'Evénement:", 120, 10, 80);
  f.Value(IDC_HOMOLO_NOM, 202, 10, 188);
  f.Label("Station:", 10, 24, 40);
  f.Value(IDC_HOMOLO_STATION, 52, 24, 120);
  f.Label("Club organisateur:", 180, 24, 70);
  f.Value(IDC_HOMOLO_CLUB, 252, 24, 138);
  f.Label("Comité org:", 10, 38, 44);
  f.Value(IDC_HOMOLO_COMITE, 56, 38, 40);
  f.Label("Nom de la piste:", 104, 38, 62);
  f.Value(IDC_HOMOLO_ALP_PISTE, 168, 38, 100);
  f.Label("Homologation:", 272, 38, 58);
  f.Value(IDC_HOMOLO_ALP_HOMOLOGATION_PISTE, 330, 38, 60);
  f.Label("Altitude départ:", 10, 52, 62);
  f.Value(IDC_HOMOLO_ALP_ALTITUDE_DEPART, 74, 52, 44);
  f.Label("Arrivée:", 124, 52, 32);
  f.Value(IDC_HOMOLO_ALP_ALTITUDE_ARRIVEE, 158, 52, 44);
  f.Label("Dénivelée:", 208, 52, 42);
  f.Value(IDC_HOMOLO_ALP_DENIVELEE, 252, 52, 44);
  f.Label("Homologation Chrono:", 10, 66, 84);
  f.Value(IDC_HOMOLO_ALP_HOMOLOGATION_CHRONO, 96, 66, 100);
  f.Add(IDC_HOMOLO_GRILLE, "CGridTable", "", WS_TABSTOP | WS_BORDER, 4, 98, 392, 70);
  // Each run on two lines: its gates and start, then its setter, each field
  // as wide as the values it shows ("09h00:00", a setter's name and code
  // as the jury's).
  f.Add(-1, "Button", "", BS_GROUPBOX, 4, 172, 392, 80);
  f.Label("Discipline:", 10, 180, 40);
  f.Value(IDC_HOMOLO_DISCIPLINE, 52, 180, 40);
  f.Label("Nb. Manche:", 100, 180, 48);
  f.Value(IDC_HOMOLO_ALP_MANCHES, 150, 180, 20);
  const char* runs[2] = {"1ère Manche", "2ème Manche"};
  for (int m = 0; m < 2; ++m) {
    // The first run starts at 194 and the second at 222; each uses y for its gates and start time
    // and y + 13 for its setter.
    const int y = 194 + 28 * m;
    f.Label(runs[m], 10, y, 54);
    f.Label("Nbr de portes:", 64, y, 54);
    f.Edit(CHomoloAlp::kRuns[m][0], 118, y, 16, ES_NUMBER);
    f.Edit(CHomoloAlp::kRuns[m][1], 136, y, 16, ES_NUMBER);
    f.Label("Heure départ:", 154, y, 54);
    f.Edit(CHomoloAlp::kRuns[m][2], 208, y, 44);
    f.Label("Nom du Traceur", 64, y + 13, 62);
    f.Edit(CHomoloAlp::kRuns[m][3], 128, y + 13, 124, ES_UPPERCASE);
    f.Label("Code", 256, y + 13, 22);
    f.Edit(CHomoloAlp::kRuns[m][4], 280, y + 13, 56);
  }
  // From here on the positions are relative to the y returned under the officials' box, so adding
  // an official moves the rest of the page down.
  int y = f.OfficialsInBox("Jury (F3=Recherche) ", CHomoloAlp::kOfficials, 16, 256);
  y += 6;
  f.Label("Numéro Liste Points utilisée:", 10, y, 120);
  f.Value(IDC_HOMOLO_ALP_LISTE, 134, y, 50);
  y += 16;
  f.Label("Commentaires éventuels du DT", 10, y, 120);
  f.Edit(IDC_HOMOLO_COMMENTAIRE, 10, y + 12, 384, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL);
  // Changes the height of the control added last, so it must directly follow the comment field.
  f.t.controls.back().cy = 40;
  y += 58;
  f.Label("Cet événement a t-il fait l’objet d’une déclaration d’accident", 10, y, 250);
  // WS_GROUP on Oui alone makes the two buttons one group, which DDX_Radio reads as an index: 0
  // for Oui, 1 for Non.
  f.Add(IDC_HOMOLO_ACCIDENT_OUI, "Button", "Oui", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 264, y, 30, 12);
  f.Add(IDC_HOMOLO_ACCIDENT_NON, "Button", "Non", BS_AUTORADIOBUTTON, 298, y, 30, 12);
  y += 18;
  f.Add(-1, "Button", "Transmission des résultats", BS_GROUPBOX, 4, y, 392, 48);
  f.Label("Date", 10, y + 12, 20);
  // For a drop-down combo box the height of 120 includes the opened list, not only the visible
  // field.
  f.Add(IDC_HOMOLO_DATE_TRANSMISSION, "ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, 32, y + 12, 64, 120);
  f.Label("Heure", 100, y + 12, 26);
  f.Edit(IDC_HOMOLO_HEURE_TRANSMISSION, 126, y + 12, 40);
  f.Label("Moyen de transmission", 172, y + 12, 88);
  f.Add(IDC_HOMOLO_MOYEN_TRANSMISSION, "ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, 262, y + 12, 70, 120);
  f.Label("Resp. transmissions (Tel, Email)", 10, y + 28, 126);
  f.Edit(IDC_HOMOLO_TRANSMETTEUR, 138, y + 28, 186);
  f.Add(IDC_HOMOLO_REHOMOLOGATION, "Button", "Re-Homologation", WS_TABSTOP, 326, y + 26, 68, 16);
  // The final height follows from where the last box ended: its top y, its 48 units and a margin
  // of 6.
  f.t.cy = y + 54;
  return f.t;
}
// Builds the template during static initialisation. It reads kOfficials and kRuns, which are
// initialised before it because they are defined earlier in the same source; moving them below
// would break that order.
const DialogTemplateRegistration kHomoloAlpReg(HomoloAlpTemplate());

}  // namespace

CHomoloAlp::CHomoloAlp(CWnd* container, CBase* base)
    : CHomologationPage(IDD_HOMOLO_ALP, container, base, kOfficials, 16), m_startTimes(base) {
  if (m_base) {
    // Loaded before the bindings and before the window is created, so that the record exists when
    // the fields are first filled.
    m_base->LoadEpreuveAlpine(EventCode());
    // The race's codex as the page names it: the FIS one for a FIS race.
    if (CSqlRecord* epreuve = RecordOf(m_base, "Epreuve"))
      SetFieldText(*epreuve, "Codex",
                   RecordText(*epreuve, RecordText(*epreuve, "Code_entite") == "FIS" ? "Fichier_transfert_int"
                                                                                      : "Fichier_transfert"));
    Bind(IDC_HOMOLO_ALP_HOMOLOGATION_CHRONO, "Epreuve_Alpine", "Homologation_chrono");
    Bind(IDC_HOMOLO_ALP_MANCHES, "Epreuve", "Nombre_de_manche");
    BindOfficials("Epreuve_Alpine");
    Bind(IDC_HOMOLO_ALP_LISTE, "Evenement", "Code_liste");
    Bind(IDC_HOMOLO_MOYEN_TRANSMISSION, "Evenement_Transfert", "Type_transmission");
  }
  // Comes last: the members are constructed and the bindings made by then, and a virtual call made
  // from this constructor body reaches this class's own overrides.
  Create(IDD_HOMOLO_ALP, container);
}

CHomoloAlp::~CHomoloAlp() = default;

// Runs for both directions of the exchange and more than once, hence the test on the grid's window
// handle before attaching it.
void CHomoloAlp::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_HOMOLO_MOYEN_TRANSMISSION, m_comboMoyen);
  DDX_Control(dx, IDC_HOMOLO_DATE_TRANSMISSION, m_comboDate);
  DDX_Radio(dx, IDC_HOMOLO_ACCIDENT_OUI, m_accident);
  // Attached, not only subclassed: the grid makes its scroll bars and title tip.
  if (!m_grid.m_hWnd)
    if (CWnd* placeholder = GetDlgItem(IDC_HOMOLO_GRILLE)) m_grid.Attach(placeholder->m_hWnd);
}

BOOL CHomoloAlp::OnInitDialog() {
  InitScrollable();
  ClearNullFields();
  m_commentLimit = 255;
  LimitComment(IDC_HOMOLO_COMMENTAIRE);
  // Without a base the page stays an empty form; the steps below all need its records.
  if (!m_base) return TRUE;
  BuildRaceGrid(RaceGridVariant::Alpine);
  const int ev = EventCode();
  m_base->LoadEpreuveAlpineManche(ev, 1);
  CSqlRecord* manche = RecordOf(m_base, "Epreuve_Alpine_Manche");
  CSqlRecord* epreuve = RecordOf(m_base, "Epreuve");
  if (!manche || !epreuve) return TRUE;
  const CString piste = RecordText(*manche, "Code_piste");
  // A run without a track code, or with a code that is not found, leaves the track's name and
  // homologation number blank.
  if (!piste.IsEmpty() && m_base->LoadPiste("ALP", static_cast<int>(LeadingInt(piste)))) {
    CSqlRecord& track = *RecordOf(m_base, "Pistes");
    SetDlgItemText(IDC_HOMOLO_ALP_PISTE, RecordText(track, "Nom_piste"));
    // The federation's number, or the FIS one for a FIS race.
    SetDlgItemText(IDC_HOMOLO_ALP_HOMOLOGATION_PISTE,
                   RecordText(track, m_base->GetCodeEntite() == "FIS" ? "Homologation_fis" : "Homologation_vsn"));
  }
  const CString depart = RecordText(*manche, "Altitude_Depart");
  const CString arrivee = RecordText(*manche, "Altitude_Arrivee");
  // The unit is added to the text of the field; CheckBeforeSave reads the number back from in
  // front of it. An unknown altitude stays empty instead of showing a lone "m".
  SetDlgItemText(IDC_HOMOLO_ALP_ALTITUDE_DEPART, depart.IsEmpty() ? depart : depart + " m");
  SetDlgItemText(IDC_HOMOLO_ALP_ALTITUDE_ARRIVEE, arrivee.IsEmpty() ? arrivee : arrivee + " m");
  // Altitudes of 1850 and 1400 show "450 m"; a difference of zero or less leaves the field blank.
  const long drop = LeadingInt(depart) - LeadingInt(arrivee);
  SetDlgItemText(IDC_HOMOLO_ALP_DENIVELEE, drop > 0 ? FormatInt("%-ld", static_cast<int32_t>(drop)) + " m" : "");
  // The first run must be shown now, because the same record is cleared or reloaded for the second
  // one just below.
  for (int k = 0; k < 5; ++k) SetDlgItemText(kRuns[0][k], Shown(*manche, kRunColumns[k]));
  if (LeadingInt(RecordText(*epreuve, "Nombre_de_manche")) < 2) {
    // Cleared so that the second run's fields come out blank instead of repeating the first run's
    // values; they are also disabled, as a race of one run has nothing to enter there.
    manche->SetNullAll();
    for (UINT id : kRuns[1]) GetDlgItem(static_cast<int>(id))->EnableWindow(FALSE);
  } else {
    m_base->LoadEpreuveAlpineManche(ev, 2);
  }
  for (int k = 0; k < 5; ++k) SetDlgItemText(kRuns[1][k], Shown(*manche, kRunColumns[k]));
  const CString discipline = m_base->GetCodeDiscipline();
  SetDlgItemText(IDC_HOMOLO_DISCIPLINE, discipline);
  // Each run's setter gets a search slot made of its code field, index 4, and its name field,
  // index 3.
  for (const auto& run : kRuns)
    m_search.AddSlot(GetDlgItem(static_cast<int>(run[4])), GetDlgItem(static_cast<int>(run[3])), nullptr);
  // The changes of direction can be typed only for GS and SG. In other disciplines the field is
  // disabled but still shows the stored value, and Save still writes it back.
  if (discipline != "GS" && discipline != "SG")
    for (const auto& run : kRuns) GetDlgItem(static_cast<int>(run[1]))->EnableWindow(FALSE);
  LoadOfficials();
  // The means of transmission, but the three no longer in use.
  if (CSqlTable* moyens = m_base->GetTable("Type_Transmission")) {
    CSqlEngine* engine = m_base->GetEngine();
    // The table is emptied and read again, because it may already hold the unfiltered list.
    moyens->RemoveAllRows();
    if (engine)
      engine->SelectInto(moyens, "Select * from Type_Transmission Where Code Not In ('MINITEL','MODEM','NET')", true,
                         -1);
    if (moyens->FindColumn("Code") >= 0) {
      moyens->SetLabel("Code", "Code");
      // The text is taken before the list is attached and put back afterwards, so a race that was
      // sent by a means now left out of the list still shows it.
      const CString text = Text(IDC_HOMOLO_MOYEN_TRANSMISSION);
      m_comboMoyen.SetTable(moyens, nullptr, false, moyens->FindColumn("Code"));
      m_comboMoyen.SetEditText(text);
    }
  }
  // Only rows with a label control get a default title, and only where no title is present; the
  // first six rows have label 0 and are skipped.
  for (const HomologationOfficial& o : kOfficials)
    if (o.label) SetTextIfEmpty(o.label, cp1252::FromUtf8(o.defaultLabel).c_str());
  // The start and finish judges of the race header, where no official
  // row named them.
  if (CSqlRecord* alpine = RecordOf(m_base, "Epreuve_Alpine")) {
    // These controls are those of the "Juge au Départ" and "Juge à l'Arrivée" rows of kOfficials.
    // This comes after LoadOfficials so that a judge stored there takes precedence over the race
    // header's.
    const struct {
      UINT id;
      const char* column;
    } judges[] = {{1809, "Nom_juge_depart"},  {1759, "Code_Nation_juge_depart"},  {1140, "Code_juge_depart"},
                  {1831, "Nom_juge_arrivee"}, {1767, "Code_Nation_juge_arrivee"}, {1149, "Code_juge_arrivee"}};
    for (const auto& j : judges) SetTextIfEmpty(j.id, RecordText(*alpine, j.column));
  }
  return TRUE;
}

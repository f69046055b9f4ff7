/*
 * Edits the settings of a challenge or combined event and stores them as three linked records: the
 * event, its single race and the challenge parameters. The constructor loads the challenge record,
 * ties the edit fields to the records and turns stored letters into radio positions;
 * initialization then fills the lists and shows those values. Saving reads the controls back,
 * writes the event first because the other two need its code, and tells the host window whether
 * the event was created or updated. The records belong to the base and are shared with the rest of
 * the program, so a refused save puts the event and race values back.
 */
#include "setup/ParamChallenge.h"

#include <cstdlib>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Controls.h"
#include "platform/window/DialogRows.h"
#include "platform/window/Window.h"
#include "setup/HeaderSave.h"
#include "setup/ParamVsn.h"
#include "sources/VirtualTableCoureur.h"
#include "sql/SqlData.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlTable.h"
#include "start/StartOrderCommon.h"

IMPLEMENT_DYNAMIC(CParamChallenge, CResizingDialog)

BEGIN_MESSAGE_MAP(CParamChallenge, CResizingDialog)
  ON_BN_CLICKED(IDC_CHALLENGE_COMBINE, &CParamChallenge::OnStyleChanged)
  ON_BN_CLICKED(IDC_CHALLENGE_CHALLENGE, &CParamChallenge::OnStyleChanged)
END_MESSAGE_MAP()

namespace {

// Indexed like the discipline combos: entry i sits on the row of IDC_CHALLENGE_DISCIPLINE1 + i and
// is bound to Max_epreuve(i + 1). These ids come from a table, whereas the combo ids are computed
// and must stay consecutive.
const UINT kMaxIds[5] = {IDC_CHALLENGE_MAX1, IDC_CHALLENGE_MAX2, IDC_CHALLENGE_MAX3, IDC_CHALLENGE_MAX4,
                         IDC_CHALLENGE_MAX5};

CString W(const char* utf8) { return cp1252::FromUtf8(utf8).c_str(); }

// The order of the controls matters: each FirstRadio must be followed directly by the other button
// of its pair, since DoDataExchange names only the first one and reads the choice as a position in
// the group.
DialogTemplate ParamChallengeTemplate() {
  DialogTemplate t;
  t.id = IDD_PARAM_CHALLENGE;
  t.caption = W("Paramètres Challenge / Combiné");
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 400;
  t.cy = 292;
  auto& c = t.controls;
  const int edit = static_cast<int>(ES_AUTOHSCROLL);
  c.push_back(row::Label("Organisateur", 6, 8, 54));
  c.push_back(row::Edit(IDC_CHALLENGE_ORGANISATEUR, 62, 6, 328, edit));
  c.push_back(row::Label(W("Evénement"), 6, 24, 54));
  c.push_back(row::Edit(IDC_CHALLENGE_NOM, 62, 22, 328, ES_MULTILINE | ES_AUTOVSCROLL, 22));
  c.push_back(row::Label("Commentaire", 6, 50, 54));
  c.push_back(row::Edit(IDC_CHALLENGE_COMMENTAIRE, 62, 48, 328, ES_MULTILINE | ES_AUTOVSCROLL, 22));
  for (int i = 0; i < 5; ++i) {
    // Rows are 18 units apart: the first at 90, the fifth at 162, which leaves room for the check
    // box at 182.
    const int y = 90 + i * 18;
    c.push_back(row::Label(FormatInt("-%-d-", i + 1), 12, y + 2, 14));
    c.push_back(row::ComboBox(IDC_CHALLENGE_DISCIPLINE1 + i, 30, y, 270, 120, CBS_DROPDOWNLIST));
    c.push_back(row::Edit(static_cast<int>(kMaxIds[i]), 310, y, 40, ES_NUMBER | ES_RIGHT));
  }
  c.push_back(row::Check(IDC_CHALLENGE_ELIMINATION,
                         "Elimination des concurrents ayant un nombre d'épreuves inférieur aux quotas ..."_w, 12, 182,
                         370));
  c.push_back(row::FirstRadio(IDC_CHALLENGE_TOUTES, W("Toutes Catégories"), 12, 210, 110));
  c.push_back(row::Radio(IDC_CHALLENGE_PAR_CATEG, W("Par Catégorie"), 12, 222, 110));
  c.push_back(row::FirstRadio(IDC_CHALLENGE_COMBINE, W("Combiné"), 140, 210, 70));
  c.push_back(row::Radio(IDC_CHALLENGE_CHALLENGE, "Challenge", 140, 222, 70));
  c.push_back(row::FirstRadio(IDC_CHALLENGE_TEMPS, "Addition des Temps", 214, 210, 90));
  c.push_back(row::Radio(IDC_CHALLENGE_POINTS, "Addition des Points", 214, 222, 90));
  c.push_back(row::Label("Grille Point Place", 310, 200, 80));
  // WS_GROUP ends the radio group opened by "Addition des Temps", so the combo is not part of it.
  c.push_back(row::ComboBox(IDC_CHALLENGE_GRILLE, 310, 212, 80, 120, CBS_DROPDOWN | WS_GROUP));
  c.push_back(row::Button(IDOK, "Enregistrer (@F2@)", 6, 268, 90, 16));
  c.push_back(row::Button(IDCANCEL, "Sortie (@Esc@)", 304, 268, 90, 16));
  // The frames last, so that they lie under their controls.
  c.push_back(row::Group("Discipline / Nombre d'épreuves à prendre en compte"_w, 4, 78, 392, 120));
  c.push_back(row::Group(W("Gestion Catégorie"), 4, 200, 126, 36));
  c.push_back(row::Group(W("Combiné / Challenge"), 134, 200, 172, 36));
  return t;
}
// Built during static initialization, so the template is handed over for registration without any
// call from the dialog.
const DialogTemplateRegistration kParamChallengeReg(ParamChallengeTemplate());

// A column the record lacks is skipped, and an empty text is stored as null rather than as an
// empty string.
void Set(CSqlRecord& record, const char* column, const CString& text) {
  if (record.Find(column) < 0) return;
  if (text.IsEmpty()) record.SetNull(column);
  else SetFieldText(record, column, text);
}

void Refuse(const CString& text, const char* title) { ShowMessageBox(text, title, MB_OK | MB_ICONEXCLAMATION); }

}  // namespace

// If either record is missing, the constructor stops before binding anything, and the dialog keeps
// its members' initial values.
CParamChallenge::CParamChallenge(CWnd* parent, CBase* base)
    : CResizingDialog(IDD_PARAM_CHALLENGE, parent), m_host(parent), m_base(base) {
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CParamChallenge::OnSaveKey));
  CSqlRecord* evenement = RecordOf(base, "Evenement");
  CSqlRecord* challenge = RecordOf(base, "Evenement_Challenge");
  if (!evenement || !challenge) return;
  CSqlData* code = evenement->GetValue("Code");
  // An event without a code is new: the challenge record is blanked so that the settings of the
  // event loaded before do not show up in it.
  if (!code || code->IsNull()) challenge->SetNullAll();
  else base->LoadEvenementChallenge(std::atoi(RecordText(*evenement, "Code")));
  // Ties a control to the record's own field, so that ExchangeData moves the text between them and
  // Save need not copy these columns. A column that does not exist leaves its control unbound.
  auto bind = [&](UINT id, CSqlRecord* record, const char* column) {
    if (record->Find(column) >= 0) m_boundFields.Add(new CControlField(id, record->GetField(record->Find(column))));
  };
  bind(IDC_CHALLENGE_ORGANISATEUR, evenement, "Organisateur");
  bind(IDC_CHALLENGE_NOM, evenement, "Nom");
  bind(IDC_CHALLENGE_COMMENTAIRE, evenement, "Commentaire");
  for (int i = 0; i < 5; ++i) bind(kMaxIds[i], challenge, FormatInt("Max_epreuve%-d", i + 1));
  bind(IDC_CHALLENGE_GRILLE, challenge, "Code_grille_point_place");
  // Radio positions count from 0 in template order. Only the tested letter selects its choice and
  // everything else, null included, falls to the other: Style "B" gives 0 (Combiné), while "A" or
  // an empty value gives 1 (Challenge). Save writes the letters back by the reverse mapping, so
  // the two must change together.
  m_style = RecordText(*challenge, "Style") == "B" ? 0 : 1;
  m_calcul = RecordText(*challenge, "Calcul") == "T" ? 0 : 1;
  m_categ = RecordText(*challenge, "Categ") == "C" ? 1 : 0;
  m_elimination = RecordText(*challenge, "Elimination_inf_quota") == "O" ? 1 : 0;
}

CParamChallenge::~CParamChallenge() = default;

void CParamChallenge::DoDataExchange(CDataExchange* dx) {
  for (int i = 0; i < 5; ++i) DDX_Control(dx, IDC_CHALLENGE_DISCIPLINE1 + i, m_comboDisciplines[i]);
  DDX_Control(dx, IDC_CHALLENGE_GRILLE, m_comboGrille);
  DDX_Control(dx, IDOK, m_btnEnregistrer);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
  DDX_Radio(dx, IDC_CHALLENGE_COMBINE, m_style);
  DDX_Radio(dx, IDC_CHALLENGE_TEMPS, m_calcul);
  DDX_Radio(dx, IDC_CHALLENGE_TOUTES, m_categ);
  DDX_Check(dx, IDC_CHALLENGE_ELIMINATION, m_elimination);
}

BOOL CParamChallenge::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (!engine) return TRUE;
  const CString saison = SqlEscapeQuotes(m_base->GetCodeSaisonBase());
  if (CSqlTable* grilles = m_base->GetTable("Grille_Point_Place")) {
    // Refills the base's shared table with the grids of the current season only, in their Ordre
    // sequence.
    engine->SelectInto(grilles, "Select * from Grille_Point_Place Where Code_saison = '" + saison + "' Order By Ordre",
                       true);
    const int libelle = grilles->FindColumn("Libelle");
    if (libelle >= 0) {
      grilles->SetLabel("Libelle", W("Libellé"));
      grilles->GetColumn(libelle)->SetWidth(20);
    }
    CDWordArray list;
    CGridCtrlTable::ColumnsNamed(grilles, "Code, Ordre, Libelle", list);
    // The list shows three columns, but Code is the one named as the combo's value, matching the
    // bound column Code_grille_point_place.
    m_comboGrille.SetTable(grilles, &list, false, grilles->FindColumn("Code"));
  }
  std::unique_ptr<CSqlTable> disciplines(engine->SelectTable(
      "Select Distinct Code, Libelle From Discipline Where Code_Saison = '" + saison +
      "' And Code_activite In ('ALP', 'BIATH', 'FOND', 'SAUT', 'FS', 'KLE', 'INS', 'ROL', 'TM', 'SB', 'CN')  And Code "
      "!= '-'  Order by Code "));
  if (disciplines) {
    // "*" first: every discipline.
    CSqlRecord& first = disciplines->GetRecord();
    first.SetString("Code", "*");
    first.SetString("Libelle", "Toutes les Disciplines");
    // The row must go in before the loop below, because the other combos copy the table as the
    // first one received it.
    disciplines->AddRow(&first, 0);
    CSqlRecord* challenge = RecordOf(m_base, "Evenement_Challenge");
    for (int i = 0; i < 5; ++i) {
      // Each combo owns its copy of the list.
      m_comboDisciplines[i].SetTable(0, i == 0 ? disciplines.release() : new CSqlTable(*m_comboDisciplines[0].GetTable()));
      const CString text = challenge ? RecordText(*challenge, FormatInt("List_discipline%-d", i + 1)) : CString();
      m_comboDisciplines[i].SetWindowText(text);
    }
  }
  // The members must reach the controls before OnStyleChanged, which starts by reading the
  // controls back; in the other order the loaded choices would be overwritten by the state of the
  // untouched buttons.
  ExchangeData(FALSE);
  OnStyleChanged();
  return TRUE;
}

// A control that does not exist reads as empty text.
CString CParamChallenge::ControlText(UINT id) const {
  CString text;
  if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->GetWindowText(text);
  return text;
}

// Time or points applies only to a combined event, and the points grid only to a challenge. With
// m_style at 0 the two radios are enabled and the grid disabled; at 1 it is the reverse. Disabled
// controls keep their content, and Save still stores it.
void CParamChallenge::OnStyleChanged() {
  ExchangeData(TRUE);
  const bool combine = m_style == 0;
  auto enable = [&](UINT id, bool on) {
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->EnableWindow(on);
  };
  enable(IDC_CHALLENGE_TEMPS, combine);
  enable(IDC_CHALLENGE_POINTS, combine);
  enable(IDC_CHALLENGE_GRILLE, !combine);
}

// Returns true only after the rows are written and the host told. A missing engine or table
// returns false without a message; an empty grid and a failed write both return false too.
bool CParamChallenge::Save() {
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  CSqlTable* evenements = m_base ? m_base->GetTable("Evenement") : nullptr;
  CSqlTable* epreuves = m_base ? m_base->GetTable("Epreuve") : nullptr;
  CSqlTable* challenges = m_base ? m_base->GetTable("Evenement_Challenge") : nullptr;
  if (!engine || !evenements || !epreuves || !challenges) return false;
  start_order::WaitCursor wait;
  ExchangeData(TRUE);
  // Only a challenge needs a grid. The test comes before any record is changed, so a refusal here
  // has nothing to undo.
  if (m_style == 1 && ControlText(IDC_CHALLENGE_GRILLE).IsEmpty()) {
    Refuse("Grille Point Place Vide !", "Information Challenge");
    return false;
  }
  CSqlRecord& evenement = evenements->GetRecord();
  CSqlRecord& epreuve = epreuves->GetRecord();
  CSqlRecord& challenge = challenges->GetRecord();
  // What was typed, given back when the database refuses: a new event stays new.
  const CSqlRecord typedEvent(evenement), typedRace(epreuve);
  const CString saison = m_base->GetCodeSaisonBase();
  Set(evenement, "Code_activite", "CHA-CMB");
  Set(evenement, "Code_entite", "VSN");
  Set(evenement, "Code_saison", saison);
  Set(evenement, "Code_origine", "VSN");
  Set(evenement, "Code_gestion", "11");

  CHeaderSave save(engine);
  // Decided before the insert, which fills in Code; the host message at the end still needs to
  // know which case it was.
  const bool created = RecordText(evenement, "Code").IsEmpty();
  bool ok;
  if (created) {
    ok = engine->InsertRow(evenements, -1);
    // Read straight after the insert, before another one on the same engine can replace the value.
    // A failed insert or a code of 0 fails the step, and the race and challenge are then not
    // attempted.
    const int code = ok ? engine->GetAutoincrement() : 0;
    ok = save.Step(ok && code > 0, "l'événement"_w);
    // Puts the new code in the record, so that the line below reads it the same way for a created
    // event and an updated one.
    if (ok) SetFieldText(evenement, "Code", FormatInt("%-d", code));
  } else {
    ok = save.Step(engine->Update(evenements, -1), "l'événement"_w);
  }
  const CString code = RecordText(evenement, "Code");
  if (ok) {
    Set(epreuve, "Code_evenement", code);
    Set(epreuve, "Code_epreuve", "1");
    Set(epreuve, "Code_activite", "CHA-CMB");
    Set(epreuve, "Code_entite", "VSN");
    Set(epreuve, "Code_saison", saison);
    Set(epreuve, "Code_origine", "VSN");
    Set(epreuve, "Sexe", "T");
    Set(epreuve, "Code_calendrier", m_base->GetCodeCalendrier());
    Set(epreuve, "Code_gestion", "11");
    Set(epreuve, "Code_niveau", "-");
    Set(epreuve, "Code_regroupement", "-");
    // The style also decides the race's discipline: "CHA" for a challenge, "CMB" for a combined
    // event.
    Set(epreuve, "Code_discipline", m_style == 1 ? "CHA" : "CMB");
    // A race that already has a date keeps it; only an empty one receives the current date.
    if (RecordText(epreuve, "Date_epreuve").IsEmpty()) {
      if (auto* date = dynamic_cast<CSqlGenericDate*>(epreuve.GetValue("Date_epreuve"))) date->SetNow();
    }
    Set(epreuve, "Code_grille_categorie", "-");
    Set(epreuve, "Code_categorie", "*");
    // The race's runs are the races gathered into the challenge.
    Set(epreuve, "Nombre_de_manche", FormatInt("%-d", m_base->LoadEpreuvesEvenementChallenge(std::atoi(code))));
    ok = save.Step(engine->Save(epreuves, -1), "la course 1");
  }
  if (ok) {
    Set(challenge, "Code_evenement", code);
    for (int i = 0; i < 5; ++i) {
      CString text;
      // A combo whose window was never created leaves the text empty, and Set then stores null.
      // The "*" row is saved as that text, to be shown again by OnInitDialog.
      if (m_comboDisciplines[i].m_hWnd) m_comboDisciplines[i].GetWindowText(text);
      Set(challenge, FormatInt("List_discipline%-d", i + 1), text);
    }
    // "A" and "X" are not tested by the constructor: they load correctly because they differ from
    // "B" and "C". The same goes for "P" against "T" and "N" against "O".
    Set(challenge, "Style", m_style == 1 ? "A" : "B");
    Set(challenge, "Calcul", m_calcul == 1 ? "P" : "T");
    Set(challenge, "Categ", m_categ == 1 ? "C" : "X");
    Set(challenge, "Elimination_inf_quota", m_elimination ? "O" : "N");
    // The result is not kept in ok, since nothing more is written; Finish answers for the steps as
    // a whole.
    save.Step(engine->Save(challenges, -1), "le paramétrage du challenge"_w);
  }
  if (!save.Finish("Information Course")) {
    // For a new event this also empties the Code set after the insert, so the next attempt inserts
    // again instead of updating a row that was not kept. The typed text stays, because the copies
    // were taken after ExchangeData.
    evenement.CopyValues(typedEvent);
    epreuve.CopyValues(typedRace);
    return false;
  }
  m_base->LoadEpreuves(std::atoi(code));
  // SendMessage returns once the host has handled the news, so the host has reacted before the
  // confirmation box appears.
  if (m_host && m_host->m_hWnd) ::SendMessage(m_host->m_hWnd, created ? kHostEventCreated : kHostEventUpdated, 0, 0);
  ShowMessageBox("Enregistrement Effectué ! "_w, "Information Course", MB_OK | MB_ICONINFORMATION);
  return true;
}

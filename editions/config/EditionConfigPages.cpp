/*
 * Three child pages show keys of one edition's section in plain controls and write them back on
 * Apply. The dialog templates are registered during static initialisation, and each page
 * constructor then names its template by id. OnInitDialog reads the store into members before
 * calling the base class, whose exchange fills the controls; work on bound controls such as the
 * icon button or the spins has to come after that call. Apply goes the other way: controls, then
 * store, then SaveDefinition. The pages share the edition's store, and a null edition leaves the
 * member defaults on screen and makes Apply do nothing.
 */
#include "editions/config/EditionConfigPages.h"

#include <cstdlib>
#include <vector>

#include "editions/EditionChrono.h"
#include "editions/EditionInterface.h"
#include "platform/Shell.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"

IMPLEMENT_DYNAMIC(CEditionConfigHeader, CEditionConfigChild)
IMPLEMENT_DYNAMIC(CEditionConfigAdvanced, CEditionConfigChild)
IMPLEMENT_DYNAMIC(CEditionConfigLabel, CEditionConfigChild)

const CEditionConfigAdvanced::Option CEditionConfigAdvanced::kOptions[17] = {
    {2011, "NeedActiveRun"},    {2012, "RemoveNT"},         {2015, "EmptyBib"},
    {1031, "InitInter"},        {1033, "LastRowDT"},        {1035, "QualifFinal"},
    {1037, "SautM2"},           {1039, "ResultatNotation"}, {1041, "ClubLicence"},
    {1043, "MancheSprint"},     {1045, "MancheQualifOuvreur"}, {1051, "Handisport"},
    {1052, "UNSS"},             {1049, "FixationOfficiel"}, {1048, "FixationClt"},
    {1050, "FixationOrdreNiveau"}, {1053, "FixationBestTimeToTotal"},
};

namespace {

// BS_AUTOCHECKBOX boxes toggle themselves, so the pages need no click handler for them and just
// read their state in the data exchange.
constexpr DWORD kCheck = WS_TABSTOP | BS_AUTOCHECKBOX;

DialogTemplate HeaderTemplate() {
  DialogTemplate t;
  t.id = IDD_EDITION_CONFIG_HEADER;
  t.style = WS_CHILD | DS_CONTROL;
  t.cx = 262;
  t.cy = 180;
  // Order matters for the two radio buttons at the end: WS_GROUP on the first opens the group that
  // DDX_Radio walks, so the first page counts as 0 and all pages as 1. Swapping them would reverse
  // the meaning of "HeaderAllPages" in saved definitions.
  t.controls = {
      {static_cast<int>(IDC_HEADER_TITLE), "Button", "Afficher le Titre", kCheck, 10, 10, 200, 10},
      {static_cast<int>(IDC_HEADER_FIRST), "Button", "Afficher l'En-Tête"_w, kCheck, 10, 26, 200, 10},
      {static_cast<int>(IDC_HEADER_LABELS), "Button", "Afficher les Iibellés des colonnes"_w, kCheck, 10, 42, 200, 10},
      {static_cast<int>(IDC_HEADER_TRAILER), "Button", "Afficher le Pied de Page", kCheck, 10, 58, 200, 10},
      {IDC_STATIC, "Button", "En-Tête"_w, BS_GROUPBOX, 6, 76, 250, 44},
      {static_cast<int>(IDC_HEADER_FIRST_PAGE), "Button", "Uniquement sur la première page"_w,
       WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 14, 90, 200, 10},
      {static_cast<int>(IDC_HEADER_ALL_PAGES), "Button", "Sur toutes les pages ", BS_AUTORADIOBUTTON, 14, 104, 200, 10},
  };
  return t;
}
// Building this static object hands the template over at start-up, under the same id that the
// page's constructor passes to its base class.
const DialogTemplateRegistration kHeaderReg(HeaderTemplate());

DialogTemplate AdvancedTemplate() {
  DialogTemplate t;
  t.id = IDD_EDITION_CONFIG_ADVANCED;
  t.style = WS_CHILD | DS_CONTROL;
  t.cx = 472;
  t.cy = 180;
  t.controls = {
      {IDC_STATIC, "Static", "Edition Titre", SS_LEFT, 4, 6, 46, 9},
      {static_cast<int>(IDC_ADVANCED_TITLE), "Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 52, 4, 206, 12},
      {IDC_STATIC, "Static", "Menu Titre", SS_LEFT, 4, 21, 46, 9},
      {static_cast<int>(IDC_ADVANCED_MENU_TITLE), "Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 52, 19, 206, 12},
      {IDC_STATIC, "Static", "Fichier", SS_LEFT, 4, 36, 46, 9},
      {static_cast<int>(IDC_ADVANCED_FILE), "Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY, 52, 34,
       188, 12},
      {static_cast<int>(IDC_ADVANCED_OPEN), "Button", "", WS_TABSTOP, 242, 33, 16, 14},
  };
  // Paired by index with kOptions: texts[i] captions the box whose id and key are kOptions[i]. A
  // new option needs an entry at the same index in both arrays, and the count 17 raised here, in
  // the loops and in the header.
  const char* texts[17] = {"Demande de la Manche Active nécessaire",
                           "Suppression des Temps Totaux \"NT\"",
                           "Edition des dossards vides",
                           "Génération des Temps et des Classements Intermédaires ",
                           "Information D.T. en dernière ligne",
                           "Liste Qualification + Finale",
                           "Saut Spécial Manche 2",
                           "Notes Half-Pipe / Slope Style ",
                           "Remise des Clubs à partir du n° de Licence",
                           "Traitement Manche Sprint",
                           "Traitement Qualification Manche Ouvreur",
                           "Génération des Temps Compensés Handisport ",
                           "Génération UNSS Passage Individuel par Equipe",
                           "Fixation des Temps et des Classements",
                           "Fixation du Classement en fonction de l'ordre d'Edition",
                           "Fixation Ordre Niveau en fonction de l'ordre d'Edition",
                           "Fixation Information 'Best Time' ..."};
  // The first nine options fill the left column and the other eight the right one. For i = 11
  // ("Handisport") column is 1 and line is 2, which puts the box at x = 4 + 234 = 238 and y = 52 +
  // 28 = 80. The last left row ends at 52 + 112 + 10 = 174, just inside the page height of 180.
  for (int i = 0; i < 17; ++i) {
    const int column = i < 9 ? 0 : 1, line = i < 9 ? i : i - 9;
    t.controls.push_back({static_cast<int>(CEditionConfigAdvanced::kOptions[i].id), "Button",
                          cp1252::FromUtf8(texts[i]).c_str(), kCheck, 4 + 234 * column, 52 + 14 * line, 232, 10});
  }
  return t;
}
// AdvancedTemplate reads kOptions during static initialisation. That works because the array holds
// constants and is defined higher up in the same source; an entry computed at run time in another
// source could still be unset here.
const DialogTemplateRegistration kAdvancedReg(AdvancedTemplate());

DialogTemplate LabelTemplate() {
  DialogTemplate t;
  t.id = IDD_EDITION_CONFIG_LABEL;
  t.style = WS_CHILD | DS_CONTROL;
  t.cx = 262;
  t.cy = 180;
  // UDS_AUTOBUDDY pairs an up-down control with the window created just before it, so each spin
  // must directly follow its edit in the list. UDS_SETBUDDYINT then makes the arrows write the
  // number into that edit.
  const DWORD spin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
  t.controls = {
      {IDC_STATIC, "Static", "Lignes", SS_LEFT, 10, 12, 40, 9},
      {static_cast<int>(IDC_LABEL_ROWS), "Edit", "", WS_TABSTOP | WS_BORDER | ES_NUMBER, 54, 10, 40, 12},
      {static_cast<int>(IDC_LABEL_ROWS_SPIN), "msctls_updown32", "", spin, 0, 0, 10, 12},
      {IDC_STATIC, "Static", "Colonnes", SS_LEFT, 10, 30, 40, 9},
      {static_cast<int>(IDC_LABEL_COLUMNS), "Edit", "", WS_TABSTOP | WS_BORDER | ES_NUMBER, 54, 28, 40, 12},
      {static_cast<int>(IDC_LABEL_COLUMNS_SPIN), "msctls_updown32", "", spin, 0, 0, 10, 12},
  };
  return t;
}
const DialogTemplateRegistration kLabelReg(LabelTemplate());

// Both helpers dereference the edition without a test, so the pages check m_edition before calling
// them. They return references into the edition, not copies.
CSqlIniFile& StoreOf(CEditionInterface* edition) { return edition->m_main.GetStore(); }
const CString& SectionOf(CEditionInterface* edition) { return edition->m_main.m_section; }

// The section's keys as the file writes them (the store looks keys up
// without regard to case): the key of each line before its "=".
std::vector<CString> WrittenKeys(CSqlIniFile& store, const CString& section) {
  std::vector<CString> keys;
  // A section that is not found gives a null table and so an empty list.
  CSqlTable* table = store.FindSection(section);
  for (int r = 0; table && r < table->GetNbRows(); ++r) {
    const int line = store.FindLineById(table->GetLong("Id", r));
    CString key = line >= 0 ? store.GetLineTable().GetString("Line", line) : CString();
    // "Key = Title" gives "Key" once trimmed. A line without "=", or one that starts with it, adds
    // an empty key, so the list keeps one entry per row of the section.
    const int eq = key.Find('=');
    key = eq > 0 ? key.Left(eq) : CString();
    key.Trim();
    keys.push_back(key);
  }
  return keys;
}

}  // namespace

// ---- "En-Tête && Pied de Page"

CEditionConfigHeader::CEditionConfigHeader(CWnd* parent, CEditionInterface* edition)
    : CEditionConfigChild(IDD_EDITION_CONFIG_HEADER, parent), m_edition(edition) {}

void CEditionConfigHeader::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, IDC_HEADER_TITLE, m_header);
  DDX_Check(dx, IDC_HEADER_FIRST, m_firstHeader);
  DDX_Check(dx, IDC_HEADER_LABELS, m_label);
  DDX_Check(dx, IDC_HEADER_TRAILER, m_trailer);
  // An int index, not a flag per button: 0 selects the first page alone, 1 all pages.
  DDX_Radio(dx, IDC_HEADER_FIRST_PAGE, m_headerAllPages);
}

BOOL CEditionConfigHeader::OnInitDialog() {
  // Keys absent from the section fall back to the same values as the member initialisers: all four
  // bands shown, and the header on the first page alone.
  if (m_edition) {
    const CSqlIniFile& store = StoreOf(m_edition);
    const CString& section = SectionOf(m_edition);
    m_header = store.GetInt(section, "Header", 1);
    m_firstHeader = store.GetInt(section, "FirstHeader", 1);
    m_label = store.GetInt(section, "Label", 1);
    m_trailer = store.GetInt(section, "Trailer", 1);
    m_headerAllPages = store.GetInt(section, "HeaderAllPages", 0);
  }
  return CEditionConfigChild::OnInitDialog();
}

void CEditionConfigHeader::Apply() {
  if (!m_edition) return;
  // Pulls the control states into the members first; without it the values loaded at opening would
  // be written back.
  UpdateData(TRUE);
  CSqlIniFile& store = StoreOf(m_edition);
  const CString& section = SectionOf(m_edition);
  store.SetInt(section, "Header", m_header);
  store.SetInt(section, "FirstHeader", m_firstHeader);
  store.SetInt(section, "Label", m_label);
  store.SetInt(section, "Trailer", m_trailer);
  store.SetInt(section, "HeaderAllPages", m_headerAllPages);
  SaveDefinition(StoreOf(m_edition));
}

// ---- "Avancé"

CEditionConfigAdvanced::CEditionConfigAdvanced(CWnd* parent, CEditionInterface* edition)
    : CEditionConfigChild(IDD_EDITION_CONFIG_ADVANCED, parent), m_edition(edition) {
  // The three text fields widen with the page while the open button keeps its distance from the
  // right edge, so it stays beside the file field.
  for (UINT id : {IDC_ADVANCED_TITLE, IDC_ADVANCED_MENU_TITLE, IDC_ADVANCED_FILE})
    m_anchors.Add(MakeAnchor(id, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_ADVANCED_OPEN, ANCHOR_RIGHT | ANCHOR_TOP));
}

void CEditionConfigAdvanced::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_ADVANCED_TITLE, m_title);
  DDX_Text(dx, IDC_ADVANCED_MENU_TITLE, m_menuTitle);
  DDX_Text(dx, IDC_ADVANCED_FILE, m_file);
  DDX_Control(dx, IDC_ADVANCED_OPEN, m_btnOpen);
  for (int i = 0; i < 17; ++i) DDX_Check(dx, static_cast<int>(kOptions[i].id), m_options[i]);
}

BOOL CEditionConfigAdvanced::OnInitDialog() {
  if (m_edition) {
    CSqlIniFile& store = StoreOf(m_edition);
    const CString& section = SectionOf(m_edition);
    // The cast gives null for an edition that is not a CEditionChrono, and such an edition takes
    // the search below. For menu type 3 the menu title is the store's own "Titre" key in "MENU",
    // and the file field shows the store's file name.
    auto* chrono = dynamic_cast<CEditionChrono*>(m_edition);
    m_fileEdition = chrono && chrono->GetMenuType() == 3;
    if (m_fileEdition) {
      m_menuTitle = store.GetValue("MENU", "Titre", "");
      m_menuSection = "MENU";
      m_file = store.GetFileName();
    } else {
      CStringArray sections;
      store.GetSectionNames(sections);
      // The break leaves just the inner loop; the outer one stops because m_menuSection is no
      // longer empty. The first section that lists the edition therefore wins, and later ones are
      // not looked at.
      for (int s = 0; s < sections.GetSize() && m_menuSection.IsEmpty(); ++s) {
        // Exact: a key that differs by case names another edition.
        const std::vector<CString> keys = WrittenKeys(store, sections[s]);
        for (const CString& key : keys)
          if (key == section) {
            m_menuTitle = store.GetValue(sections[s], key, "");
            m_menuSection = sections[s];
            break;
          }
      }
    }
    m_title = store.GetValue(section, "Title", "");
    for (int i = 0; i < 17; ++i) m_options[i] = store.GetInt(section, kOptions[i].key, 0);
  }
  // The base call runs the exchange that binds m_btnOpen and fills the fields, so the icon and the
  // enabled states can be set only after it.
  CEditionConfigChild::OnInitDialog();
  m_btnOpen.SetIcon(232);
  // OnInitDialog fills m_file for menu type 3 alone, so for other editions the button stays
  // disabled.
  m_btnOpen.EnableButton(!m_file.IsEmpty());
  // With no menu section listing the edition, a title would go under a
  // section without a name.
  if (CWnd* menuTitle = GetDlgItem(IDC_ADVANCED_MENU_TITLE)) menuTitle->EnableWindow(!m_menuSection.IsEmpty());
  return TRUE;
}

BOOL CEditionConfigAdvanced::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_ADVANCED_OPEN && HIWORD(wParam) == BN_CLICKED) {
    OnOpenFile();
    return TRUE;
  }
  return CEditionConfigChild::OnCommand(wParam, lParam);
}

void CEditionConfigAdvanced::OnOpenFile() {
  // The exchange covers the whole page, so opening the file also refreshes the titles and options
  // in the members; nothing reaches the store until Apply.
  UpdateData(TRUE);
  if (!m_file.IsEmpty()) Shell::Open(m_file);
}

void CEditionConfigAdvanced::Apply() {
  if (!m_edition) return;
  UpdateData(TRUE);
  CSqlIniFile& store = StoreOf(m_edition);
  const CString& section = SectionOf(m_edition);
  // Writes the menu title back to the place OnInitDialog read it from. When no section lists the
  // edition the title is left out, while "Title" and the options are still stored.
  if (m_fileEdition) store.SetValue("MENU", "Titre", m_menuTitle);
  else if (!m_menuSection.IsEmpty()) store.SetValue(m_menuSection, section, m_menuTitle);
  store.SetValue(section, "Title", m_title);
  for (int i = 0; i < 17; ++i) store.SetInt(section, kOptions[i].key, m_options[i]);
  SaveDefinition(StoreOf(m_edition));
}

// ---- "Etiquette"

CEditionConfigLabel::CEditionConfigLabel(CWnd* parent, CEditionInterface* edition)
    : CEditionConfigChild(IDD_EDITION_CONFIG_LABEL, parent), m_edition(edition) {}

// Binds the spins only. The two counts stay out of the exchange because their text must pass
// CanApply before it is taken as a number.
void CEditionConfigLabel::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_LABEL_ROWS_SPIN, m_rowsSpin);
  DDX_Control(dx, IDC_LABEL_COLUMNS_SPIN, m_columnsSpin);
}

BOOL CEditionConfigLabel::OnInitDialog() {
  if (m_edition) {
    const CSqlIniFile& store = StoreOf(m_edition);
    const CString& section = SectionOf(m_edition);
    // Without a stored key the page starts from the counts the edition already holds.
    m_rows = store.GetInt(section, "EtiqRow", m_edition->m_labelRows);
    m_columns = store.GetInt(section, "EtiqCol", m_edition->m_labelCols);
  }
  CEditionConfigChild::OnInitDialog();
  // The documents divide by these counts: 1 at least.
  m_rowsSpin.SetRange32(1, 999);
  m_columnsSpin.SetRange32(1, 999);
  // A stored count outside the range is shown as it stands, and CanApply refuses it until the user
  // corrects it.
  SetDlgItemInt(IDC_LABEL_ROWS, static_cast<UINT>(m_rows));
  SetDlgItemInt(IDC_LABEL_COLUMNS, static_cast<UINT>(m_columns));
  return TRUE;
}

// Checks the text in the controls, not the members. It stops at the first bad field, so the user
// gets one message at a time.
bool CEditionConfigLabel::CanApply() {
  for (UINT id : {IDC_LABEL_ROWS, IDC_LABEL_COLUMNS}) {
    CString text;
    GetDlgItemText(id, text);
    text.Trim();
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // strtol leaves end on the first character it cannot use, so "12a" fails on *end although 12
    // was read. A number too long for a long comes back as the largest one and fails the upper
    // limit.
    if (text.IsEmpty() || *end || value < 1 || value > 999) {
      ShowMessageBox("Le nombre de lignes et de colonnes d'étiquettes doit être compris entre 1 et 999 !"_w,
                     "Information Configuration Edition", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }
  return true;
}

void CEditionConfigLabel::Apply() {
  // Repeats the check whether or not the caller has made it, so the reads below convert text
  // already known to lie between 1 and 999.
  if (!m_edition || !CanApply()) return;
  m_rows = static_cast<int>(GetDlgItemInt(IDC_LABEL_ROWS));
  m_columns = static_cast<int>(GetDlgItemInt(IDC_LABEL_COLUMNS));
  CSqlIniFile& store = StoreOf(m_edition);
  const CString& section = SectionOf(m_edition);
  store.SetInt(section, "EtiqRow", m_rows);
  store.SetInt(section, "EtiqCol", m_columns);
  SaveDefinition(StoreOf(m_edition));
}

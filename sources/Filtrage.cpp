/*
 * Turns the checked criteria of the dialog into one condition text and applies such a text to a
 * table. The rows of kCriterionTable drive the template, the enabling of controls and OnOK, and
 * their order is shared: m_check, the kStoredLists entries and the literal row numbers in
 * SaveNamedFilter and LoadNamedFilter are all indexes into it. OnInitDialog fills the lists from
 * the caller's table, clears the criteria and then loads the named filter in use, in that order.
 * OnOK leaves the result in m_strCondition, which SelectFiltered can then run on a table.
 */
#include "sources/Filtrage.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/window/Menu.h"
#include "sources/FiltrageTitle.h"
#include "sources/NamedFilterStore.h"
#include "sql/SqlCollation.h"
#include "sql/SqlData.h"
#include "platform/cp1252.h"
#include "sql/SqlText.h"

IMPLEMENT_DYNAMIC(CFiltrage, CResizingDialog)

BEGIN_MESSAGE_MAP(CFiltrage, CResizingDialog)
END_MESSAGE_MAP()

namespace {

const char kCaption[] = "Filtrage des Concurrents";
const char kInformation[] = "Information Filtrage";

// Decimal and Whole are ranges with two edits, Sex is a group of three radio buttons, Combo takes
// the checked values of a list and Edit a typed text cut at its commas.
enum class Kind { Decimal, Whole, Sex, Combo, Edit };

// The accented texts are UTF-8 here and pass through cp1252::FromUtf8 before they are shown. A row
// moved or inserted shifts the meaning of each stored row number elsewhere in the code.
struct Criterion {
  const char* group;
  int check;
  int from;  // first value control (the combo or edit of a list)
  int to;    // second bound of a range
  const char* column;
  Kind kind;
  // The same index selects the entry of kComboSource and of kComboIds, so the three orders must
  // agree: Distance is 7 in each.
  int combo;  // index in m_combos, -1 for none
  const char* missing;
  const char* missingMax;
  // The label of the bound in the messages of a range ("Point", "Dossard" ...).
  const char* bound;
};

// In the order in which the condition is built.
const Criterion kCriterionTable[CFiltrage::kCriteria] = {
    {"Par Point", 1029, 1347, 1361, "Point", Kind::Decimal, -1, "Zone Point Min Vide !", "Zone Point Max Vide !", "Point"},
    {"Par Année de Naissance", 1152, 1349, 1437, "An", Kind::Whole, -1, "Zone Année de Naissance Min Vide !",
     "Zone Année de Naissance Max Vide !", "Année de Naissance"},
    {"Par Sexe", 1058, IDC_FILTRAGE_SEXE, 0, "Sexe", Kind::Sex, -1, nullptr, nullptr, nullptr},
    {"Par Catégorie", 1063, 1836, 0, "Categ", Kind::Combo, 0, "Zone Catégorie Vide !", nullptr, nullptr},
    {"Par  Nation", 1067, 1840, 0, "Nation", Kind::Combo, 1, "Zone Nation Vide !", nullptr, nullptr},
    {"Par  Comité", 1075, 1580, 0, "Comite", Kind::Combo, 2, "Zone Comité Vide !", nullptr, nullptr},
    {"Par Club", 1080, 1582, 0, "Club", Kind::Combo, 3, "Zone Club Vide !", nullptr, nullptr},
    {"Par Groupe", 1088, 1584, 0, "Groupe", Kind::Combo, 4, "Zone Groupe Vide !", nullptr, nullptr},
    {"Par Equipe", 1101, 1585, 0, "Equipe", Kind::Combo, 5, "Zone Equipe Vide !", nullptr, nullptr},
    {"Par  Critère", 1115, 1587, 0, "Critere", Kind::Combo, 6, "Zone Critère Vide !", nullptr, nullptr},
    {"Par  Dossard", 1042, 1351, 1469, "Dossard", Kind::Whole, -1, "Zone Dossard Min Vide !",
     "Zone Dossard Max Vide !", "Dossard"},
    {"Par  Distance", 1135, 1589, 0, "Distance", Kind::Combo, 7, "Zone Distance Vide !", nullptr, nullptr},
    {"Par  Centre", 2057, 2060, 0, "Centre", Kind::Combo, 8, "Zone Centre Vide !", nullptr, nullptr},
    {"Par Niveau", 2058, 1093, 0, "Niveau", Kind::Combo, 9, "Zone Niveau Vide !", nullptr, nullptr},
    {"Par  Origine Coureur", 1046, 1198, 0, "CodeOrigine", Kind::Combo, 10, "Zone Origine Coureur Vide !", nullptr,
     nullptr},
    {"Par  Nom", 1049, IDC_FILTRAGE_NOM, 0, "Nom", Kind::Edit, -1, "Zone Nom Vide !", nullptr, nullptr},
    {"Par  Code Moniteur", 1052, 1844, 0, "Code_mon", Kind::Combo, 11, "Zone Code Moniteur Vide !", nullptr, nullptr},
    {"Par  Moniteur", 1054, 1846, 0, "Moniteur", Kind::Combo, 12, "Zone Moniteur Vide !", nullptr, nullptr},
};

// The column of the competitor table that fills each combo (the origin
// list takes the first three characters of Code_coureur).
const char* const kComboSource[CFiltrage::kCombos] = {"Categ",  "Nation", "Comite",       "Club",   "Groupe",
                                                       "Equipe", "Critere", "Distance",    "Centre", "Niveau",
                                                       "Code_coureur", "Code_mon", "Moniteur"};

DialogTemplate FiltrageTemplate() {
  DialogTemplate t;
  t.id = IDD_FILTRAGE;
  t.caption = kCaption;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 440;
  t.cy = 300;
  t.controls.push_back({-1, "Static", "Titre", 0, 8, 8, 30, 10});
  t.controls.push_back({static_cast<int>(IDC_FILTRAGE_TITRE), "Edit", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40,
                        6, 396, 12});
  const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  const DWORD combo = CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;
  std::vector<DialogControl> boxes;
  for (int i = 0; i < CFiltrage::kCriteria; ++i) {
    const Criterion& c = kCriterionTable[i];
    // Two columns of nine boxes: criterion 10 (Dossard) goes to x 222 and y 24 + (10 % 9) * 28 =
    // 52.
    const int x = i < 9 ? 4 : 222, y = 24 + (i % 9) * 28;
    t.controls.push_back({c.check, "Button", "", BS_AUTOCHECKBOX | WS_TABSTOP, x + 6, y + 12, 10, 10});
    switch (c.kind) {
      case Kind::Decimal:
      case Kind::Whole:
        t.controls.push_back({c.from, "Edit", "", edit, x + 22, y + 10, 84, 12});
        t.controls.push_back({-1, "Static", "à"_w, 0, x + 110, y + 12, 10, 10});
        t.controls.push_back({c.to, "Edit", "", edit, x + 122, y + 10, 84, 12});
        break;
      case Kind::Sex:
        // WS_GROUP on the first radio alone makes the three one group, so that DDX_Radio can
        // number them 0, 1 and 2 from IDC_FILTRAGE_SEXE.
        t.controls.push_back({static_cast<int>(IDC_FILTRAGE_SEXE), "Button", "Homme",
                              BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, x + 22, y + 11, 56, 10});
        t.controls.push_back({static_cast<int>(IDC_FILTRAGE_DAME), "Button", "Dame", BS_AUTORADIOBUTTON, x + 82, y + 11,
                              56, 10});
        t.controls.push_back({static_cast<int>(IDC_FILTRAGE_MIXTE), "Button", "Mixte", BS_AUTORADIOBUTTON, x + 142,
                              y + 11, 56, 10});
        break;
      case Kind::Combo: t.controls.push_back({c.from, "ComboBox", "", combo, x + 22, y + 9, 186, 120}); break;
      case Kind::Edit: t.controls.push_back({c.from, "Edit", "", edit | ES_UPPERCASE, x + 22, y + 10, 186, 12}); break;
    }
    // This box alone needs an ID of its own, because OnInitDialog may change its caption to "Par
    // Section".
    const int id = c.kind == Kind::Combo && std::string(c.column) == "Distance"
                       ? static_cast<int>(IDC_FILTRAGE_CADRE_DISTANCE)
                       : -1;
    boxes.push_back({id, "Button", cp1252::FromUtf8(c.group).c_str(), BS_GROUPBOX, x, y, 214, 26});
  }
  t.controls.push_back({IDOK, "Button", "Valider (@F2@)", WS_TABSTOP, 4, 280, 90, 16});
  t.controls.push_back({static_cast<int>(IDC_FILTRAGE_MENU), "Button", "Filtre (@F5@)", WS_TABSTOP, 100, 280, 90, 16});
  t.controls.push_back({IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 346, 280, 90, 16});
  // Last, so that they lie under their controls and are painted first.
  for (DialogControl& box : boxes) t.controls.push_back(box);
  return t;
}
// Built during static initialization, so the template is registered before a dialog asks for
// IDD_FILTRAGE.
const DialogTemplateRegistration kFiltrageReg(FiltrageTemplate());

// A range bound as the condition writes it: a decimal number (comma or
// point, written with a point) or a whole number; false when the text is
// not one.
bool ReadBound(CString text, bool decimal, CString& out) {
  // With decimal set, " +12,50 " is written as "12.50"; as a whole number, "007" becomes "7".
  // `out` is left untouched when the text is refused.
  text.Trim(" \t");
  const std::string s = text.str();
  size_t i = 0;
  // A sign is taken for decimals only; "-3" as a whole number therefore finds no digit at its
  // start and is refused.
  if (decimal && i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  const size_t digitsFrom = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  // At least one digit is required, and nine at most, which keeps the value within the int that
  // atoi returns below.
  if (i == digitsFrom || i - digitsFrom > 9) return false;
  if (decimal && i < s.size() && (s[i] == ',' || s[i] == '.')) {
    // The separator needs one to six digits after it: "12," is refused and "12,5" passes.
    const size_t fraction = ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i == fraction || i - fraction > 6) return false;
  }
  // Whatever is left over, such as an inner blank or a letter, makes the text no number.
  if (i != s.size()) return false;
  // At least one digit was read by now, so s[0] exists.
  std::string written = s[0] == '+' ? s.substr(1) : s;
  for (char& c : written)
    if (c == ',') c = '.';
  if (!decimal) written = std::to_string(std::atoi(written.c_str()));
  out = written.c_str();
  return true;
}

// A named filter's list of values, joined by the separator: a backslash
// keeps the comma, the backslash or the end blank after it, and one at the
// very end stands for nothing (the profile drops a value's last blanks, and
// an empty text would be no value at all). Lists stored before, plain values
// joined by "," or ", ", read as they were.
CString JoinStoredValues(const CStringArray& values, const char* separator) {
  // SplitStoredValues is the reverse and must follow any change made here. "SKI CLUB, MEGEVE" and
  // an empty value, joined by ",", give "SKI CLUB\, MEGEVE,", which splits back into the same two
  // values.
  CString text;
  for (int i = 0; i < values.GetSize(); ++i) {
    const CString& v = values[i];
    const int n = v.GetLength();
    // Blanks before `first` or after `last` are the end blanks. In a value of blanks alone `first`
    // reaches n, so each of them gets its backslash.
    int first = 0, last = n - 1;
    while (first < n && v[first] == ' ') ++first;
    while (last >= first && v[last] == ' ') --last;
    if (i) text += separator;
    for (int c = 0; c < n; ++c) {
      const char ch = v[c];
      if (ch == ',' || ch == '\\' || (ch == ' ' && (c < first || c > last))) text += '\\';
      text += ch;
    }
  }
  // A single empty value is stored as a lone backslash, so it differs from a criterion that is
  // off. With ", " as the separator, "FRA" and an empty value give "FRA, \", whose last blank is
  // thus kept.
  if (!values.IsEmpty() && (text.IsEmpty() || text[text.GetLength() - 1] == ' ')) text += '\\';
  return text;
}

// Values are appended to `values`, at least one per call: an empty text gives one empty value.
// Unescaped blanks around a value are dropped, so "FRA , SUI" gives "FRA" and "SUI".
void SplitStoredValues(const CString& stored, CStringArray& values) {
  const int n = stored.GetLength();
  CString value;
  int kept = 0;  // the length up to the last character that stays
  bool started = false;  // past the leading blanks
  auto close = [&]() {
    values.Add(value.Left(kept));
    value.Empty();
    kept = 0;
    started = false;
  };
  for (int i = 0; i < n; ++i) {
    char ch = stored[i];
    bool escaped = false;
    if (ch == '\\') {
      if (i + 1 >= n) break;  // the end
      const char next = stored[i + 1];
      // A backslash before any other character is an ordinary one: "A\B" keeps it.
      if (next == ',' || next == '\\' || next == ' ') {
        ch = next;
        escaped = true;
        ++i;
      }
    }
    if (ch == ',' && !escaped) {
      close();
      continue;
    }
    if (ch == ' ' && !escaped && !started) continue;
    started = true;
    value += ch;
    // A blank that is not escaped joins the value but does not move `kept`; it survives only if a
    // character that stays follows it. Inner blanks are kept this way and trailing ones are cut by
    // close().
    if (ch != ' ' || escaped) kept = value.GetLength();
  }
  // The last value has no comma after it, so it is closed here.
  close();
}

// The keys of the named filters for each list criterion's combo, and
// whether its window text is stored rather than its checked text.
struct StoredList {
  // The name in the stored filter, which can differ from the column: "CodeMoniteur" stands for
  // Code_mon and "OrigineCoureur" for CodeOrigine.
  const char* key;
  // The row of kCriterionTable, which leads on to the combo and the check.
  int criterion;
  // When true, SaveNamedFilter joins the checked values with ", " and writes them out even if all
  // are checked. When false, it joins them with "," and shortens a fully checked list to "@ALL@".
  bool windowText;
};
const StoredList kStoredLists[] = {
    {"Comite", 5, false}, {"Club", 6, false},      {"Categ", 3, false},   {"Groupe", 7, false},
    {"Equipe", 8, false}, {"Nation", 4, true},     {"Critere", 9, false}, {"Centre", 12, false},
    {"Niveau", 13, false}, {"Distance", 11, false}, {"OrigineCoureur", 14, true}, {"CodeMoniteur", 16, false},
    {"Moniteur", 17, false},
};
// Null for an unknown key. The list lambdas of SaveNamedFilter and LoadNamedFilter use the result
// directly, so a key named there must have its row in kStoredLists.
const StoredList* FindStoredList(const char* key) {
  for (const StoredList& s : kStoredLists)
    if (std::string(s.key) == key) return &s;
  return nullptr;
}

}  // namespace

void SplitCommaList(const char* text, CStringArray& pieces) {
  const CString all(text ? text : "");
  int start = 0;
  for (;;) {
    const int comma = all.Find(',', start);
    // For "A, BC" the first comma is at 1 and gives Mid(0, 1), "A"; then start is 2, no comma
    // follows, and Mid(2, 3) gives " BC", trimmed to "BC".
    CString piece = all.Mid(start, (comma < 0 ? all.GetLength() : comma) - start);
    piece.Trim(" \t");
    pieces.Add(piece);
    if (comma < 0) return;
    start = comma + 1;
  }
}

// For typed text, where each comma separates: "DUPONT, MARTIN" on Nom gives "Nom In ('DUPONT',
// 'MARTIN')". A value that may itself hold a comma has to go to BuildValuesCondition.
CString BuildListCondition(const char* column, const char* text) {
  CStringArray pieces;
  SplitCommaList(text, pieces);
  return BuildValuesCondition(column, pieces);
}

// Needs at least one value, since none would give "In ()"; SplitCommaList always supplies one and
// OnOK refuses an empty selection. "SKI" and "" on Club give "(Club Is Null Or Club In ('SKI',
// ''))". The outer brackets matter because OnOK joins the parts with And, which binds tighter than
// Or.
CString BuildValuesCondition(const char* column, const CStringArray& pieces) {
  CString condition(column);
  bool empty = false;
  for (int i = 0; i < pieces.GetSize(); ++i) empty = empty || pieces[i].IsEmpty();
  if (pieces.GetSize() == 1) {
    condition += "= '" + SqlEscapeQuotes(pieces[0]) + "' ";
  } else {
    condition += " In (";
    for (int i = 0; i < pieces.GetSize(); ++i) condition += (i ? ", '" : "'") + SqlEscapeQuotes(pieces[i]) + "'";
    condition += ")";
  }
  // The empty value is what a competitor without one shows: a null in the
  // database as well as an empty text.
  if (empty) condition = CString("(") + column + " Is Null Or " + condition + ")";
  return condition;
}

bool FiltrageListsColumn(const char* name) {
  // A null name is read as empty and matches no column.
  const std::string n(name ? name : "");
  for (const char* column : kComboSource)
    if (n == column) return true;
  return false;
}

bool FiltrageReadsColumn(const char* name) {
  const std::string n(name ? name : "");
  for (const Criterion& c : kCriterionTable)
    if (n == c.column) return true;
  // Beyond the criteria columns this adds Code_coureur, from which the origin is taken.
  return FiltrageListsColumn(name);
}

// Searches the whole text, values included; a null condition gives false.
bool FiltrageNamesOrigin(const char* condition) { return condition && std::strstr(condition, "CodeOrigine"); }

std::unique_ptr<CSqlTable> SelectFiltered(const CSqlTable& table, const CString& condition) {
  if (!FiltrageNamesOrigin(condition) || table.FindColumn("CodeOrigine") >= 0)
    return std::unique_ptr<CSqlTable>(table.Select(condition));
  // The table is const and belongs to the caller, so the extra column goes into a copy. That costs
  // a pass over the rows, hence the test above that avoids it when the origin is not named or is
  // already there.
  CSqlTable copy(table, true);
  const int origine = copy.AddColumn(new CSqlField(new CSqlChar(3), "CodeOrigine"));
  const int code = copy.FindColumn("Code_coureur");
  // Without a Code_coureur column the loop does not run, and the added column gets no values.
  for (int r = 0; code >= 0 && r < copy.GetNbRows(); ++r)
    copy.SetStringAt(origine, r, copy.GetStringAt(code, r).Left(3));
  return std::unique_ptr<CSqlTable>(copy.Select(condition));
}

CFiltrage::CFiltrage(CWnd* parent, CSqlTable* table, int titleEditable)
    : CResizingDialog(IDD_FILTRAGE, parent), m_table(table), m_titleEditable(titleEditable) {
  // The same actions as the buttons, whose labels show these keys.
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CFiltrage::OnOK));
  m_keyBindings.Add(new CKeyDialog(VK_F5, 0, 0, 0, &CFiltrage::OnFilterMenu));
  // The criterion controls get no anchor here; the title widens with the window and the buttons
  // follow its lower corners.
  m_anchors.Add(MakeAnchor(IDC_FILTRAGE_TITRE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDC_FILTRAGE_MENU, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
}

// In the order of kComboSource, because DoDataExchange attaches entry i to m_combos[i] and
// FillCriterionLists fills that combo from source i.
static const int kComboIds[CFiltrage::kCombos] = {1836, 1840, 1580, 1582, 1584, 1585, 1587,
                                                  1589, 2060, 1093, 1198, 1844, 1846};

// The range edits and the name are not exchanged: OnOK and SaveNamedFilter read them with
// GetDlgItemText. An UpdateData(FALSE) therefore refreshes checks, radios and title without
// touching those typed values.
void CFiltrage::DoDataExchange(CDataExchange* dx) {
  for (int i = 0; i < kCombos; ++i) DDX_Control(dx, kComboIds[i], m_combos[i]);
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Control(dx, IDC_FILTRAGE_MENU, m_btnFiltre);
  for (int i = 0; i < kCriteria; ++i) DDX_Check(dx, kCriterionTable[i].check, m_check[i]);
  DDX_Radio(dx, IDC_FILTRAGE_SEXE, m_sexe);
  DDX_Text(dx, IDC_FILTRAGE_TITRE, m_strTitre);
}

// Matches the column used in the condition: "CodeOrigine" finds the origin list, while
// "Code_coureur", which fills it, gives null.
CComboBoxCheckString* CFiltrage::ComboOf(const char* column) {
  for (const Criterion& c : kCriterionTable)
    if (c.combo >= 0 && std::string(c.column) == column) return &m_combos[c.combo];
  return nullptr;
}

BOOL CFiltrage::OnInitDialog() {
  // Must come first: it runs the data exchange that attaches the buttons and combos used below.
  CResizingDialog::OnInitDialog();
  m_btnValider.SetIcon(232);
  m_btnAnnuler.SetIcon(179);
  m_btnFiltre.SetIcon(178);
  m_btnFiltre.SetDropDown(true);
  if (!m_titleEditable)
    if (CWnd* title = GetDlgItem(IDC_FILTRAGE_TITRE)) title->EnableWindow(FALSE);
  // Comes before LoadNamedFilter, so that the lists have their labels when the stored values are
  // checked.
  FillCriterionLists();
  if (m_table && m_table->FindColumn("Distance") >= 0 && m_table->GetDistanceLabel() == "Section")
    SetDlgItemText(IDC_FILTRAGE_CADRE_DISTANCE, "Par Section");
  ResetFilter();
  // Zero or less means that no named filter is in use, and the dialog then opens with every
  // criterion off.
  const int inUse = GetProfileInt("Filter", "Id", 0);
  if (inUse > 0) {
    m_filterId = inUse;
    LoadNamedFilter(inUse);
  }
  return TRUE;
}

// Gives each combo the distinct values of its column in the order in which the rows first show
// them. Without a table, or for a column the table lacks, the combo stays as it is.
void CFiltrage::FillCriterionLists() {
  if (!m_table) return;
  for (int i = 0; i < kCombos; ++i) {
    CSqlTable& labels = m_combos[i].m_labels;
    const int column = m_table->FindColumn(kComboSource[i]);
    if (column < 0) continue;
    const bool origin = std::string(kComboSource[i]) == "Code_coureur";
    // The labels held, as the engine tells texts apart (two clubs that its
    // collation takes as equal are one value, which selects both), for a
    // lookup that does not read them all again for every entry (a large
    // event has hundreds of clubs).
    std::unordered_set<std::string> held;
    // Labels already in the combo count as held, so filling again adds no second copy.
    for (int r = 0; r < labels.GetNbRows(); ++r) held.insert(FilterTextKey(labels.GetStringAt(0, r)));
    // A text met before is held by then: its key is not worked out again.
    std::unordered_set<std::string> seen;
    for (int r = 0; r < m_table->GetNbRows(); ++r) {
      CString value = m_table->GetStringAt(column, r);
      if (origin) value = value.Left(3);
      // The cheap test on the raw text comes first, so FilterTextKey runs once per distinct text:
      // for "FRA", "FRA", "SUI" the second row stops at `seen`.
      if (!seen.insert(value.str()).second || held.count(FilterTextKey(value))) continue;
      labels.GetRecord().SetString("Label", value);
      labels.AddRow();
      // The key is taken from the label as the new row holds it, as for the labels read before the
      // loop.
      held.insert(FilterTextKey(labels.GetStringAt(0, labels.GetNbRows() - 1)));
    }
  }
}

// Reads m_check and not the button, so the caller must have set m_check or called UpdateData(TRUE)
// before.
void CFiltrage::OnCriterionCheck(int criterion) {
  const Criterion& c = kCriterionTable[criterion];
  const BOOL on = m_check[criterion] ? TRUE : FALSE;
  auto enable = [&](int id) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
  };
  if (c.kind == Kind::Sex) {
    for (int id : {IDC_FILTRAGE_SEXE, IDC_FILTRAGE_DAME, IDC_FILTRAGE_MIXTE}) enable(static_cast<int>(id));
    return;
  }
  enable(c.from);
  // `to` is 0 for criteria with a single value control.
  if (c.to) enable(c.to);
}

BOOL CFiltrage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id == static_cast<int>(IDC_FILTRAGE_MENU)) {
      OnFilterMenu();
      return TRUE;
    }
    for (int i = 0; i < kCriteria; ++i)
      if (kCriterionTable[i].check == id) {
        // Brings the new state of the box into m_check, which OnCriterionCheck reads next.
        UpdateData(TRUE);
        OnCriterionCheck(i);
        return TRUE;
      }
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

// Switches the criteria off but leaves typed values, checked items and m_filterId alone. Those
// leftovers do not count, because OnOK and SaveNamedFilter skip a criterion whose check is 0.
void CFiltrage::ResetFilter() {
  for (int& check : m_check) check = 0;
  m_strTitre.Empty();
  UpdateData(FALSE);
  SetWindowText(kCaption);
  for (int i = 0; i < kCriteria; ++i) OnCriterionCheck(i);
}

void CFiltrage::OnOK() {
  UpdateData(TRUE);
  // Emptied first, and set again only when all checked criteria have passed, so a refusal leaves
  // no earlier or partial condition behind. With nothing checked the dialog closes with an empty
  // condition.
  m_strCondition.Empty();
  CString condition;
  for (int i = 0; i < kCriteria; ++i) {
    if (!m_check[i]) continue;
    const Criterion& c = kCriterionTable[i];
    CString part;
    switch (c.kind) {
      case Kind::Decimal:
      case Kind::Whole: {
        CString from, to;
        GetDlgItemText(c.from, from);
        GetDlgItemText(c.to, to);
        // One missing bound is enough to refuse the range, and the lower one is reported first if
        // both are missing.
        if (from.IsEmpty() || to.IsEmpty()) {
          ShowMessageBox(cp1252::FromUtf8(from.IsEmpty() ? c.missing : c.missingMax).c_str(), kInformation);
          return;
        }
        CString low, high;
        const bool decimal = c.kind == Kind::Decimal;
        // Pass 0 reads the lower bound into `low` and pass 1 the upper into `high`; the first one
        // refused names itself in the message and keeps the dialog open.
        for (int bound = 0; bound < 2; ++bound) {
          if (ReadBound(bound ? to : from, decimal, bound ? high : low)) continue;
          const std::string message = std::string("Zone ") + c.bound + (bound ? " Max" : " Min") +
                                      (decimal ? " : nombre attendu !" : " : nombre entier attendu !");
          ShowMessageBox(cp1252::FromUtf8(message.c_str()).c_str(), kInformation);
          return;
        }
        // Both ends are included: Point from "0" to "12,5" gives " Point >= 0 AND Point <= 12.5".
        // The bounds stand unquoted, which is why ReadBound lets nothing but a number through.
        part = CString(" ") + c.column + " >= " + low + " AND " + c.column + " <= " + high;
        break;
      }
      case Kind::Sex: part = m_sexe == 0 ? " Sexe = 'M' " : m_sexe == 1 ? " Sexe = 'F' " : " Sexe = 'T' "; break;
      case Kind::Edit: {
        CString text;
        GetDlgItemText(c.from, text);
        if (text.IsEmpty()) {
          ShowMessageBox(cp1252::FromUtf8(c.missing).c_str(), kInformation);
          return;
        }
        part = BuildListCondition(c.column, text);
        break;
      }
      case Kind::Combo: {
        // The checked values as they are, not the shown text cut at its
        // commas: a club "SKI CLUB, MEGEVE" stays one value, and the empty
        // value, whose text shows nothing, is a value.
        CStringArray values;
        m_combos[c.combo].GetCheckedValues(values);
        if (values.IsEmpty()) {
          ShowMessageBox(cp1252::FromUtf8(c.missing).c_str(), kInformation);
          return;
        }
        part = BuildValuesCondition(c.column, values);
        break;
      }
    }
    // Added only between parts, so the condition never starts with And.
    if (!condition.IsEmpty()) condition += " And ";
    condition += part;
  }
  m_strCondition = condition;
  CResizingDialog::OnOK();
}

// The command numbers carry the choice: 1000 plus the ID loads a filter, and the round thousands
// from 2000 on are the fixed actions.
void CFiltrage::OnFilterMenu() {
  NamedFilterStore store;
  const std::vector<int> ids = store.Ids();
  CMenu menu, load;
  menu.CreatePopupMenu();
  if (!ids.empty()) {
    load.CreatePopupMenu();
    // IDs have to stay below 1000, or 1000 + id would run into the fixed commands and no longer
    // pass the `command < 2000` test.
    for (int id : ids)
      if (id >= 1 && id <= NamedFilterStore::kMaxId) load.AppendMenu(MF_STRING, 1000 + id, store.Title(id));
    // Detach hands the submenu to `menu`, which destroys it with itself; `load` must not destroy
    // it a second time.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(load.Detach()), "Charger");
  } else {
    menu.AppendMenu(MF_STRING | MF_GRAYED, 1000, "Charger");
  }
  // Unloading, deleting and saving in place act on m_filterId, so they are grayed while none is in
  // use.
  const UINT inUse = m_filterId > 0 ? MF_STRING : MF_STRING | MF_GRAYED;
  menu.AppendMenu(inUse, 2000, cp1252::FromUtf8("Décharger").c_str());
  menu.AppendMenu(inUse, 3000, "Supprimer");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(inUse, 4000, "Enregistrer");
  menu.AppendMenu(MF_STRING, 5000, "Enregistrer sous");

  // The menu opens under the button, drawn pressed meanwhile.
  UINT command = 0;
  if (m_btnFiltre.m_hWnd) {
    command = m_btnFiltre.TrackMenu(&menu);
    m_btnFiltre.ClearDropDownState();
  } else {
    command = static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, 0, 0, this));
  }

  // Zero means that the menu was closed without a choice.
  if (command == 0) return;
  if (command < 2000) {
    const int id = static_cast<int>(command) - 1000;
    m_filterId = id;
    store.SetInUse(id);
    // Saved before LoadNamedFilter, which opens a store of its own.
    store.Save();
    LoadNamedFilter(id);
  } else if (command == 2000) {
    m_filterId = -1;
    store.SetInUse(-1);
    store.Save();
    ResetFilter();
  } else if (command == 3000) {
    // "No" is the default button, so Enter alone does not delete.
    if (ShowMessageBox("Confirmation Suppression ?", "Information Filtre",
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return;
    // Uses m_filterId, so it has to come before the reset to -1.
    store.Remove(m_filterId);
    m_filterId = -1;
    store.SetInUse(-1);
    store.Save();
    ResetFilter();
  } else if (command == 4000) {
    if (m_filterId > 0) SaveNamedFilter(m_filterId);
  } else if (command == 5000) {
    CFiltrageTitle title(this);
    if (title.DoModal() != IDOK) return;
    const int id = store.NextId();
    // Zero means that no ID is left; nothing has been changed at this point.
    if (id == 0) {
      ShowMessageBox(cp1252::FromUtf8("Nombre maximal de filtres atteint : filtre non enregistré !").c_str(),
                     "Information Filtre", MB_ICONEXCLAMATION);
      return;
    }
    m_filterId = id;
    store.SetInUse(id);
    store.Add(id, title.m_strTitre);
    // The new entry must be saved before SaveNamedFilter, which writes the criteria through a
    // separate store. The load that follows puts the new title in the caption and shows the
    // criteria as stored.
    store.Save();
    SaveNamedFilter(id);
    LoadNamedFilter(id);
  }
}

void CFiltrage::SaveNamedFilter(int id) {
  NamedFilterStore store;
  UpdateData(TRUE);
  // An unchecked criterion is stored as an empty text, which LoadNamedFilter takes as off. Bounds
  // are stored as typed; ReadBound sees them only in OnOK.
  auto text = [&](int criterion, int control) {
    CString value;
    if (m_check[criterion]) GetDlgItemText(control, value);
    return value;
  };
  auto list = [&](const char* key) {
    const StoredList* s = FindStoredList(key);
    const Criterion& c = kCriterionTable[s->criterion];
    if (!m_check[s->criterion]) return CString();
    CComboBoxCheckString& combo = m_combos[c.combo];
    // Every item checked is "@ALL@", but for the lists kept as their text.
    if (!s->windowText && combo.IsAllChecked()) return CString("@ALL@");
    CStringArray values;
    combo.GetCheckedValues(values);
    return JoinStoredValues(values, s->windowText ? ", " : ",");
  };
  const char* sexes[] = {"M", "F", "T"};
  // The literal rows here and below are those of kCriterionTable: 0 Point, 1 An, 2 Sexe, 10
  // Dossard, 15 Nom.
  store.Set(id, "Sexe", m_check[2] ? sexes[m_sexe >= 0 && m_sexe < 3 ? m_sexe : 0] : "");
  store.Set(id, "Comite", list("Comite"));
  store.Set(id, "PtsMin", text(0, 1347));
  store.Set(id, "PtsMax", text(0, 1361));
  store.Set(id, "Club", list("Club"));
  store.Set(id, "Categ", list("Categ"));
  store.Set(id, "Groupe", list("Groupe"));
  store.Set(id, "AnMin", text(1, 1349));
  store.Set(id, "AnMax", text(1, 1437));
  store.Set(id, "Equipe", list("Equipe"));
  store.Set(id, "Nation", list("Nation"));
  store.Set(id, "Critere", list("Critere"));
  store.Set(id, "Centre", list("Centre"));
  store.Set(id, "Niveau", list("Niveau"));
  store.Set(id, "DossardMin", text(10, 1351));
  store.Set(id, "DossardMax", text(10, 1469));
  store.Set(id, "Distance", list("Distance"));
  store.Set(id, "OrigineCoureur", list("OrigineCoureur"));
  store.Set(id, "Nom", text(15, IDC_FILTRAGE_NOM));
  store.Set(id, "CodeMoniteur", list("CodeMoniteur"));
  store.Set(id, "Moniteur", list("Moniteur"));
  store.Set(id, "headerTitle", m_strTitre);
  store.Save();
}

void CFiltrage::LoadNamedFilter(int id) {
  // Switches off what the previous filter had set, since the steps below only switch criteria on.
  // The caption is set after it because ResetFilter puts the plain one back.
  ResetFilter();
  NamedFilterStore store;
  SetWindowText(CString(kCaption) + " : " + store.Title(id));
  // Values go in before this call: it checks the box, shows the exchanged fields and enables the
  // controls of the criterion.
  auto apply = [&](int criterion) {
    m_check[criterion] = 1;
    UpdateData(FALSE);
    OnCriterionCheck(criterion);
  };
  auto list = [&](const char* key) {
    const CString value = store.Get(id, key);
    // Empty means off. A list whose one checked value is the empty one was stored as a backslash
    // and so gets past this test.
    if (value.IsEmpty()) return;
    const StoredList* s = FindStoredList(key);
    CComboBoxCheckString& combo = m_combos[kCriterionTable[s->criterion].combo];
    if (value == "@ALL@") {
      combo.SetCheckedText(value);
    } else {
      CStringArray values;
      SplitStoredValues(value, values);
      combo.SetCheckedValues(values);
    }
    apply(s->criterion);
  };
  auto range = [&](int criterion, const char* minKey, const char* maxKey) {
    const CString low = store.Get(id, minKey), high = store.Get(id, maxKey);
    // Both bounds are needed; a range saved with one of them empty comes back switched off.
    if (low.IsEmpty() || high.IsEmpty()) return;
    SetDlgItemText(kCriterionTable[criterion].from, low);
    SetDlgItemText(kCriterionTable[criterion].to, high);
    apply(criterion);
  };
  const CString sexe = store.Get(id, "Sexe");
  if (!sexe.IsEmpty()) {
    if (sexe == "M") m_sexe = 0;
    else if (sexe == "F") m_sexe = 1;
    else if (sexe == "T") m_sexe = 2;
    apply(2);
  }
  list("Comite");
  range(0, "PtsMin", "PtsMax");
  list("Club");
  list("Categ");
  list("Groupe");
  range(1, "AnMin", "AnMax");
  list("Equipe");
  list("Nation");
  list("Critere");
  list("Centre");
  list("Niveau");
  range(10, "DossardMin", "DossardMax");
  list("Distance");
  list("OrigineCoureur");
  const CString nom = store.Get(id, "Nom");
  if (!nom.IsEmpty()) {
    SetDlgItemText(IDC_FILTRAGE_NOM, nom);
    apply(15);
  }
  list("CodeMoniteur");
  list("Moniteur");
  // ResetFilter emptied the title, so it is read from the filter here and shown by the last
  // UpdateData.
  m_strTitre = store.Get(id, "headerTitle");
  UpdateData(FALSE);
}

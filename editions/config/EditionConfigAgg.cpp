/*
 * Edits the grouping and the four criteria rows of an edition, kept as "Agg_" keys in the section
 * of its main band. OnInitDialog reads the keys into members and controls, and Apply reads the
 * controls back and writes every key to the same store. The column and sex lists accept only known
 * codes, so a stored code outside them is remembered and written back unless the user picks a row.
 * The actual save goes through SaveDefinition, which waits for the dialog when it is applying.
 */
#include "editions/config/EditionConfigAgg.h"

#include "editions/EditionInterface.h"
#include "platform/cp1252.h"
#include "sql/SqlText.h"

IMPLEMENT_DYNAMIC(CEditionConfigAgg, CEditionConfigChild)

const CEditionConfigAgg::Row CEditionConfigAgg::kRows[4] = {
    {2185, 2190, 2187, 2191, 1418},
    {2186, 2192, 2189, 2194, 1420},
    {2188, 2198, 2200, 2202, 1422},
    {2196, 2204, 2206, 2208, 1424},
};

namespace {

// Builds the fixed controls, then the same nine controls for each criteria row, with identifiers
// taken from kRows. DoDataExchange binds through the same table, so template and members stay
// matched.
DialogTemplate AggTemplate() {
  DialogTemplate t;
  t.id = IDD_EDITION_CONFIG_AGG;
  t.style = WS_CHILD | DS_CONTROL;
  t.cx = 350;
  t.cy = 180;
  t.controls = {
      {IDC_STATIC, "Static", "Regroupement par", SS_LEFT, 4, 7, 76, 9},
      {static_cast<int>(IDC_AGG_GROUPBY), "Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 82, 5, 66, 12},
      {IDC_STATIC, "Static", "Calcul de la ", SS_LEFT, 152, 7, 50, 9},
      {static_cast<int>(IDC_AGG_TYPECOMPUTE), "ComboBox", "", WS_TABSTOP | CBS_DROPDOWN, 202, 5, 80, 80},
      {IDC_STATIC, "Button", "Avec les critères "_w, BS_GROUPBOX, 2, 24, 342, 92},
  };
  for (int n = 0; n < 4; ++n) {
    const CEditionConfigAgg::Row& r = CEditionConfigAgg::kRows[n];
    // The rows start at 38, 57, 76 and 95. The last ends at 107, inside the group box that ends at
    // 116, so a fifth row would need a taller box.
    const int y = 38 + 19 * n;
    const DWORD number = WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL;
    t.controls.push_back({static_cast<int>(r.column), "ComboBox", "", WS_TABSTOP | CBS_DROPDOWN, 4, y, 84, 80});
    t.controls.push_back({IDC_STATIC, "Static", "pour les", SS_LEFT, 90, y + 2, 36, 9});
    t.controls.push_back({static_cast<int>(r.count), "Edit", "", number, 126, y, 18, 12});
    t.controls.push_back({IDC_STATIC, "Static", "Meilleurs ", SS_LEFT, 146, y + 2, 42, 9});
    t.controls.push_back({static_cast<int>(r.sex), "ComboBox", "", WS_TABSTOP | CBS_DROPDOWN, 188, y, 40, 80});
    t.controls.push_back({IDC_STATIC, "Static", "nés entre"_w, SS_LEFT, 230, y + 2, 42, 9});
    t.controls.push_back({static_cast<int>(r.from), "Edit", "", number, 272, y, 28, 12});
    t.controls.push_back({IDC_STATIC, "Static", "et", SS_LEFT, 302, y + 2, 10, 9});
    t.controls.push_back({static_cast<int>(r.to), "Edit", "", number, 312, y, 28, 12});
  }
  return t;
}
// Runs AggTemplate during static initialisation, which reads kRows, defined earlier in this file.
const DialogTemplateRegistration kAggReg(AggTemplate());

// The first text of each pair is the code written to the definition, the second is what the user
// sees. Changing a code would leave definitions already holding it without a matching row.
const char* const kColumnRows[][2] = {
    {"Tps", "Temps Total"},         {"@BEST_TIME", "Meilleur Temps"}, {"@BEST_2TIME", "2 Meilleur Temps"},
    {"@BEST_3TIME", "3 Meilleur Temps"}, {"Tps1", "Temps Manche 1"}, {"Tps2", "Temps Manche 2"},
    {"Tps3", "Temps Manche 3"},     {"Tps4", "Temps Manche 4"},      {"Tps5", "Temps Manche 5"},
    {"Pts", "Zone Pts"},
};
const char* const kSexRows[][2] = {{"F", "Dames"}, {"M", "Hommes"}, {"T", "Hommes & Dames"}};

// Makes an empty table with a "Code" column and, on request, a "Label" column. Fill sets both
// fields and so must ask for the label.
CSqlTable* ChoiceTable(bool withLabel, const char* codeTitle) {
  auto* table = new CSqlTable;
  table->SetLabelAt(table->AddColumn(new CSqlField(new CSqlString, "Code")), codeTitle);
  if (withLabel) table->SetLabelAt(table->AddColumn(new CSqlField(new CSqlString, "Label")), "Libellé"_w);
  return table;
}

// The number is part of the key and counts from 1, while the arrays count from 0: row index 1
// gives Key("Agg_Sexe", 2), which is "Agg_Sexe2".
CString Key(const char* name, int n) {
  CString key;
  key.Format("%s%d", name, n);
  return key;
}

}  // namespace

CEditionConfigAgg::CEditionConfigAgg(CWnd* parent, CEditionInterface* edition)
    : CEditionConfigChild(IDD_EDITION_CONFIG_AGG, parent), m_edition(edition) {}

// Runs in both directions, under UpdateData. The text of m_compute is not exchanged here, so
// OnInitDialog and Apply move it themselves.
void CEditionConfigAgg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_AGG_TYPECOMPUTE, m_compute);
  DDX_Text(dx, IDC_AGG_GROUPBY, m_groupBy);
  for (int n = 0; n < 4; ++n) {
    DDX_Control(dx, static_cast<int>(kRows[n].column), m_columns[n]);
    DDX_Control(dx, static_cast<int>(kRows[n].sex), m_sexes[n]);
    DDX_Text(dx, static_cast<int>(kRows[n].count), m_count[n]);
    DDX_Text(dx, static_cast<int>(kRows[n].from), m_from[n]);
    DDX_Text(dx, static_cast<int>(kRows[n].to), m_to[n]);
  }
}

// Offers the given rows and selects the one whose code equals `code` exactly. When none matches,
// no row is selected here and GetChosenCode falls back on the stored code.
void CEditionConfigAgg::Fill(CComboGridCtrlTable& combo, const char* const (*rows)[2], int count, const CString& code) {
  CSqlTable* table = ChoiceTable(true, "Code");
  for (int i = 0; i < count; ++i) {
    table->GetRecord().SetString("Code", rows[i][0]);
    table->GetRecord().SetString("Label", cp1252::FromUtf8(rows[i][1]).c_str());
    table->AddRow();
  }
  combo.SetTable(table, nullptr, true, 0);
  for (int i = 0; i < count; ++i)
    if (code == rows[i][0]) {
      combo.SetCurSel(i);
      return;
    }
}

void CEditionConfigAgg::FillColumnCombo(CComboGridCtrlTable& combo, const CString& code) {
  Fill(combo, kColumnRows, static_cast<int>(std::size(kColumnRows)), code);
}

void CEditionConfigAgg::FillSexCombo(CComboGridCtrlTable& combo, const CString& code) {
  Fill(combo, kSexRows, static_cast<int>(std::size(kSexRows)), code);
}

// Gives the code of the selected row, or else the code read when the page opened. A definition
// holding "Tps6", which is not listed, therefore keeps it if the user leaves the combo alone. The
// combo is recognised by address, so it must be one of the page's own members; another one without
// a selection gives an empty text.
CString CEditionConfigAgg::GetChosenCode(CComboGridCtrlTable& combo) const {
  const int row = combo.GetCurSel();
  const CSqlTable* table = combo.GetTable();
  if (table && row >= 0 && row < table->GetNbRows()) return table->GetString("Code", row);
  for (int n = 0; n < 4; ++n) {
    if (&combo == &m_columns[n]) return m_storedColumn[n];
    if (&combo == &m_sexes[n]) return m_storedSex[n];
  }
  return CString();
}

BOOL CEditionConfigAgg::OnInitDialog() {
  CEditionConfigChild::OnInitDialog();
  // Without an edition the page stays blank, and Apply writes nothing.
  if (!m_edition) return TRUE;
  const CSqlIniFile& store = m_edition->m_main.GetStore();
  const CString& section = m_edition->m_main.m_section;
  m_groupBy = store.GetValue(section, "Agg_GroupBy", "");
  CSqlTable* compute = ChoiceTable(false, "Opération"_w);
  // The empty first code lets the user choose no operation.
  for (const char* code : {"", "Somme", "Somme_Pts_Saut"}) {
    compute->GetRecord().SetString("Code", code);
    compute->AddRow();
  }
  m_compute.SetTable(compute, nullptr, true, 0);
  m_typeCompute = store.GetValue(section, "Agg_TypeCompute", "");
  for (int n = 0; n < 4; ++n) {
    m_storedColumn[n] = store.GetValue(section, Key("Agg_ColumnCompute", n + 1), "");
    m_storedSex[n] = store.GetValue(section, Key("Agg_Sexe", n + 1), "");
    FillColumnCombo(m_columns[n], m_storedColumn[n]);
    FillSexCombo(m_sexes[n], m_storedSex[n]);
    m_count[n] = store.GetValue(section, Key("Agg_NbMax", n + 1), "");
    m_to[n] = store.GetValue(section, Key("Agg_AnMax", n + 1), "");
    m_from[n] = store.GetValue(section, Key("Agg_AnMin", n + 1), "");
  }
  // Sends the grouping, count and year texts to their controls; the combos were filled directly
  // above.
  UpdateData(FALSE);
  // Any text, listed or not.
  m_compute.SetEditText(m_typeCompute);
  return TRUE;
}

void CEditionConfigAgg::Apply() {
  if (!m_edition) return;
  // Must come first: until then the text members hold the values from the last exchange, not what
  // the user has typed.
  UpdateData(TRUE);
  CSqlIniFile& store = m_edition->m_main.GetStore();
  const CString& section = m_edition->m_main.m_section;
  store.SetValue(section, "Agg_GroupBy", m_groupBy);
  // Takes the text as typed, so an operation outside the list is stored too, unlike the column and
  // sex codes.
  store.SetValue(section, "Agg_TypeCompute", m_compute.GetEditText());
  for (int n = 0; n < 4; ++n) {
    store.SetValue(section, Key("Agg_ColumnCompute", n + 1), GetChosenCode(m_columns[n]));
    store.SetValue(section, Key("Agg_Sexe", n + 1), GetChosenCode(m_sexes[n]));
    store.SetValue(section, Key("Agg_NbMax", n + 1), m_count[n]);
    // The "et" field is the upper year and the "nés entre" field the lower one: births between
    // 1990 and 1995 store 1995 in "Agg_AnMax" and 1990 in "Agg_AnMin".
    store.SetValue(section, Key("Agg_AnMax", n + 1), m_to[n]);
    store.SetValue(section, Key("Agg_AnMin", n + 1), m_from[n]);
  }
  // Called after the last key, since a page outside an applying dialog writes the file at this
  // point.
  SaveDefinition(store);
}

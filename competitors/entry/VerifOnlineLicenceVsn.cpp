/*
 * Checks the selected competitors against the federation's online licence service and shows the
 * answers in a grid. VerifyLicencesOnline drives the run: BuildLicenceRequest makes one text line
 * per competitor and fills a mapping of replaced codes, the reply is posted back as JSON, and
 * BuildLicenceCheckTable uses that mapping to find the competitors again. The result table holds
 * two rows per answer, the entry as it stands here and then what the service knows. The grid's
 * merged cells, the row colours and the problem filter depend on that pairing.
 */
#include "competitors/entry/VerifOnlineLicenceVsn.h"

#include <cjson/cJSON.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <vector>

#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurSql.h"
#include "competitors/entry/ConcurWeb.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/UserInterface.h"
#include "platform/Utf8Text.h"
#include "platform/cp1252.h"
#include "platform/net/HttpClient.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"
#include "sql/SqlText.h"
#include "sql/SqlValues.h"
#include "sql/registry/SqlDriver.h"
#include "ui/dialogs/GridCtrlMessage.h"
#include "ui/tablegrid/GridPrintMenu.h"

IMPLEMENT_DYNCREATE(CGridCtrlVerifCoureur, CGridCtrlTable)
IMPLEMENT_DYNAMIC(CVerifOnlineLicenceVsn, CResizingDialog)

namespace {

using concur_sql::Quoted;

CString U(const char* utf8) { return CString(cp1252::FromUtf8(utf8).c_str()); }

// The json_alternate column is left out on purpose: it only carries the number from which OnNotify
// picks the row colour.
const char* const kShown =
    "json_id, json_origine, Code_coureur, Nom, Prenom, Sexe, An, json_validite, json_erreurCode, json_erreurChamp, "
    "json_licenceType, json_Commentaire";
// These columns concern the pair as a whole, so GetCell joins their cells over its two rows.
const char* const kMergedColumns[] = {"json_id", "json_validite", "json_erreurCode", "json_erreurChamp",
                                      "json_licenceType"};

DialogTemplate VerifTemplate() {
  DialogTemplate t;
  t.id = IDD_VERIF_LICENCE;
  t.caption = "Vérification des Licences VSN en ligne ..."_w;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 511;
  t.cy = 254;
  t.controls = {
      {static_cast<int>(IDC_VERIF_LICENCE_GRID), "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 4, 4, 503, 222},
      {static_cast<int>(IDC_VERIF_LICENCE_PROBLEMES), "Button", "Uniquement les Fiches à problèmes"_w,
       WS_TABSTOP | BS_AUTOCHECKBOX, 130, 234, 160, 12},
      {static_cast<int>(IDC_VERIF_LICENCE_PRINT), "Button", "Impression (@F5@)", WS_TABSTOP, 4, 232, 100, 16},
      {IDCANCEL, "Button", "Fermer (@Esc@)", WS_TABSTOP, 407, 232, 100, 16},
  };
  return t;
}
// Exists for the effect of its constructor, which runs when the program starts, before a dialog
// can ask for the template.
const DialogTemplateRegistration kVerifReg(VerifTemplate());

// A member's text, converted from UTF-8; false when it is missing or not a text.
bool Text(const cJSON* object, const char* name, CString& out) {
  // A missing member gives a null item, which cJSON_IsString answers with false. On false the
  // caller's text keeps its former value.
  const cJSON* item = cJSON_GetObjectItem(object, name);
  if (!cJSON_IsString(item) || !item->valuestring) return false;
  RepairUtf8Text(item->valuestring, out);
  return true;
}
// A number written as a text, such as "310", is not accepted. On false out is unchanged, so
// callers must test the result before they use it.
bool Number(const cJSON* object, const char* name, long& out) {
  const cJSON* item = cJSON_GetObjectItem(object, name);
  if (!cJSON_IsNumber(item)) return false;
  out = static_cast<long>(item->valuedouble);
  return true;
}

void AddColumn(CSqlTable& table, CSqlData* value, const char* name, const char* label, int width) {
  auto* field = new CSqlField(value, name);
  field->SetLabel(label);
  field->SetWidth(width);
  table.AddColumn(field);
}

}  // namespace

// ---------------------------------------------------------------- texts

CString GetLicenceStatusText(int code) {
  // Converted once: a reply of thousands of elements asks for each.
  static const CString format = U("Problème sur le format des données fournies");
  static const CString individual = U("Licence individuelle valide avec identité différente");
  static const CString family = U("Licence familiale valide avec identité différente");
  switch (code) {
    // Also asked for when the reply gives no erreurCode, so that the comment is empty rather than
    // null.
    case 0: return CString();
    case 200: return format;
    case 300: return "Licence inexistante";
    case 310: return "Licence non valide";
    case 320: return individual;
    case 330: return family;
    default: return "???";
  }
}

// Several bits add up in one text: 0x06 gives "Erreur Champ -> Code Coureur -> Nom ". A bit
// outside the list, such as 0x01, adds nothing after the opening words.
CString GetLicenceFieldErrorText(int bits) {
  if (bits == 0) return CString();
  CString text = "Erreur Champ ";
  static const std::pair<int, CString> parts[] = {{0x02, U("-> Code Coureur ")},
                                                  {0x04, U("-> Nom ")},
                                                  {0x08, U("-> Prénom ")},
                                                  {0x10, U("-> Année de Naissance ")},
                                                  {0x20, U("-> Sexe ")}};
  for (const auto& [bit, part] : parts)
    if (bits & bit) text += part;
  return text;
}

// ---------------------------------------------------------------- request and reply

std::unique_ptr<CSqlTable> NewLicenceMapping() {
  // One row for each code replaced in the request: Code_nivalo is the competitor's own code,
  // Code_www the federation code sent in its place.
  auto mapping = std::make_unique<CSqlTable>("Mapping");
  mapping->AddColumn(new CSqlField(new CSqlString, "Code_nivalo"));
  mapping->AddColumn(new CSqlField(new CSqlString, "Code_www"));
  return mapping;
}

// Makes one line per selected row, such as "VSN12|M|NOM|PRENOM|1990", ended by CR LF. A code that
// doesn't begin with VSN is replaced by its federation code if one is known, with a row added to
// the mapping; otherwise it is sent as it is.
std::string BuildLicenceRequest(CBase* base, const CSqlTable& entries, const CDWordArray& rows, CSqlTable& mapping) {
  // The federation codes of the other codes, read at once: the first one of
  // each code, in the order of the federation codes.
  std::map<std::string, CString> federation;
  CString others;
  for (unsigned row : rows) {
    const CString code = entries.GetString("Code_coureur", static_cast<int>(row));
    if (code.Left(3) != "VSN") others += (others.IsEmpty() ? "" : ",") + Quoted(code);
  }
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  // The query is skipped when no code needs replacing, which also avoids an In () without a value.
  if (engine && !others.IsEmpty()) {
    std::unique_ptr<CSqlTable> found(engine->SelectTable(
        "Select Code1, Code2 From Correspondance Where Code1 In (" + others +
        ") And Code2 Like 'VSN%' Order By Code1, Code2"));
    // Walked from the last row to the first so that the lowest federation code is written last and
    // stays: for a code with VSN1 and VSN2, VSN2 is stored and then overwritten by VSN1. A null
    // result starts at -1 and skips the loop.
    for (int r = found ? found->GetNbRows() - 1 : -1; r >= 0; --r)
      federation[found->GetStringAt(0, r).str()] = found->GetStringAt(1, r);
  }
  std::string bytes;
  for (unsigned u : rows) {
    const int row = static_cast<int>(u);
    CString code = entries.GetString("Code_coureur", row);
    if (code.Left(3) != "VSN") {
      const auto it = federation.find(code.str());
      if (it != federation.end() && !it->second.IsEmpty()) {
        // The rows are added in the order of the request's lines, and the reply is matched on that
        // order when two competitors share one federation code.
        mapping.GetRecord().SetString("Code_nivalo", code);
        mapping.GetRecord().SetString("Code_www", it->second);
        mapping.AddRow();
        code = it->second;
      }
    }
    for (const CString& part : {code, entries.GetString("Sexe", row), entries.GetString("Nom", row),
                                entries.GetString("Prenom", row)})
      bytes += part.str() + "|";
    bytes += entries.GetString("An", row).str() + "\r\n";
  }
  return bytes;
}

// Returns null if the reply can't be used, with the mapping untouched; otherwise the mapping loses
// the rows that were matched. The table starts from the entries' columns, so the identity columns
// are already there and the json_ ones are added.
std::unique_ptr<CSqlTable> BuildLicenceCheckTable(CSqlTable& mapping, const CSqlTable& entries, const CString& discipline,
                                                  const char* reply) {
  std::unique_ptr<cJSON, decltype(&cJSON_Delete)> doc(reply && *reply ? cJSON_Parse(reply) : nullptr, &cJSON_Delete);
  if (!doc || !cJSON_IsObject(doc.get())) return nullptr;
  const cJSON* validite = cJSON_GetObjectItem(doc.get(), "fichierValidite");
  // Accepts true or the number 1; a text "1" is not enough.
  const bool valid = cJSON_IsTrue(validite) || (cJSON_IsNumber(validite) && validite->valueint == 1);
  const cJSON* data = cJSON_GetObjectItem(doc.get(), "fichierDonnees");
  if (!valid || !cJSON_IsArray(data)) return nullptr;

  auto table = std::make_unique<CSqlTable>(entries, false);
  // The texts in the table's column arrays rather than an object a cell:
  // two rows an element of a reply of thousands.
  constexpr int kTextWidth = 255;
  AddColumn(*table, new CSqlLong, "json_id", "Id", 3);
  AddColumn(*table, new CSqlLong, "json_alternate", "", 0);
  AddColumn(*table, new CSqlVarChar(kTextWidth), "json_origine", "Org.", 5);
  AddColumn(*table, new CSqlLong, "json_validite", "V", 3);
  AddColumn(*table, new CSqlLong, "json_erreurCode", "Erreur Code", 3);
  AddColumn(*table, new CSqlLong, "json_erreurChamp", "Erreur Champ", 3);
  AddColumn(*table, new CSqlVarChar(kTextWidth), "json_licenceType", "Type", 5);
  AddColumn(*table, new CSqlVarChar(kTextWidth), "json_Commentaire", "Commentaire", 25);
  const std::pair<const char*, std::pair<const char*, int>> headings[] = {
      {"Code_coureur", {"Code", 8}}, {"Nom", {"Nom", 16}}, {"Prenom", {"Prénom", 12}}, {"Sexe", {"S.", 2}},
      {"An", {"An", 4}}};
  for (const auto& [name, heading] : headings) {
    const int c = table->FindColumn(name);
    // A column the entries don't have is passed over, as there is nothing to label.
    if (c < 0) continue;
    table->SetLabelAt(c, U(heading.first));
    table->GetColumn(c)->SetWidth(heading.second);
  }

  // The columns by number and the two lookups indexed once: the matching
  // stays linear in the reply's elements.
  struct Columns {
    int id, alternate, origine, validite, erreurCode, erreurChamp, licenceType, commentaire;
    int code, nom, prenom, sexe, an;
  };
  // The values are assigned by position, so their order must follow the members of Columns; two
  // swapped lines would compile and fill the wrong columns.
  const Columns col{table->FindColumn("json_id"),
                    table->FindColumn("json_alternate"),
                    table->FindColumn("json_origine"),
                    table->FindColumn("json_validite"),
                    table->FindColumn("json_erreurCode"),
                    table->FindColumn("json_erreurChamp"),
                    table->FindColumn("json_licenceType"),
                    table->FindColumn("json_Commentaire"),
                    table->FindColumn("Code_coureur"),
                    table->FindColumn("Nom"),
                    table->FindColumn("Prenom"),
                    table->FindColumn("Sexe"),
                    table->FindColumn("An")};
  // Index i means the same field here, in identityNames, in entryColumns and in the members array
  // below: name, first name, sex, year. A change of order in one needs the same change in the
  // others.
  const int identityColumns[] = {col.nom, col.prenom, col.sexe, col.an};
  const char* const identityNames[] = {"Nom", "Prenom", "Sexe", "An"};
  int entryColumns[4];
  for (int i = 0; i < 4; ++i) entryColumns[i] = entries.FindColumn(identityNames[i]);

  // The first entry of each code.
  std::unordered_map<std::string, int> entryOf;
  const int entryCode = entries.FindColumn("Code_coureur");
  // try_emplace ignores a code already present, so for duplicates the lowest row number stays.
  for (int r = 0; entryCode >= 0 && r < entries.GetNbRows(); ++r)
    entryOf.try_emplace(entries.GetStringAt(entryCode, r).str(), r);
  // The mapping rows of each code sent, in their order: each is used once.
  struct Mapped {
    std::vector<int> rows;
    // Position of the next unused row. If two competitors were sent under one code, the first
    // answer takes rows[0] and the second rows[1], so each gets its own code back.
    size_t next = 0;
  };
  std::unordered_map<std::string, Mapped> mapped;
  const int mapWww = mapping.FindColumn("Code_www"), mapNivalo = mapping.FindColumn("Code_nivalo");
  for (int m = 0; mapWww >= 0 && m < mapping.GetNbRows(); ++m)
    mapped[mapping.GetStringAt(mapWww, m).str()].rows.push_back(m);
  std::vector<bool> keepMapping(static_cast<size_t>(mapping.GetNbRows()), true);
  // Two rows an element: the column arrays grow once.
  table->GetRows().Reserve(2 * cJSON_GetArraySize(data));

  table->GetRecord().SetNullAll();
  int n = 0;
  const cJSON* element = nullptr;
  cJSON_ArrayForEach(element, data) {
    CString sent;
    // An element without a sent code adds no rows and takes no number, so the rows stay in pairs.
    if (!Text(element, "fichierCode", sent)) continue;
    // Answer n fills rows 2n-2 and 2n-1: the third one has rows 4 and 5. GetCell and
    // ApplyProblemFilter find the pairs by even and odd row numbers, so the two rows must be added
    // together.
    ++n;
    // Null rows without a copy of the record: the entries' table is wide.
    const int first = table->AddNullRow();
    const int second = table->AddNullRow();
    for (int r : {first, second}) {
      table->SetLongAt(col.id, r, n);
      table->SetLongAt(col.alternate, r, n);
    }
    // The first row of a pair is the entry as known here, the second the service's version.
    table->SetStringAt(col.origine, first, "NIVALO");
    table->SetStringAt(col.origine, second, kLicenceServiceLabel);
    long number = 0;
    CString text;
    // Both rows get the validity, because the filter and the cell colours look at one row at a
    // time.
    if (Number(element, "validite", number))
      for (int r : {first, second}) table->SetLongAt(col.validite, r, number);
    if (Number(element, "erreurCode", number)) {
      table->SetLongAt(col.erreurCode, first, number);
      table->SetStringAt(col.commentaire, first, GetLicenceStatusText(static_cast<int>(number)));
    } else {
      table->SetStringAt(col.commentaire, first, GetLicenceStatusText(0));
    }
    if (Number(element, "erreurChamp", number)) {
      // The comment column holds the general status on the first row and the list of wrong fields
      // on the second.
      table->SetLongAt(col.erreurChamp, first, number);
      table->SetStringAt(col.commentaire, second, GetLicenceFieldErrorText(static_cast<int>(number)));
    }
    if (Text(element, "licenceType", text)) table->SetStringAt(col.licenceType, first, text);
    if (Text(element, "licenceNumero", text)) table->SetStringAt(col.code, second, text);
    const cJSON* identities = cJSON_GetObjectItem(element, "vsnIdentites");
    // Only the first identity given is shown; an empty list or a missing member gives null, and
    // the fields stay empty.
    const cJSON* identity = cJSON_IsArray(identities) ? cJSON_GetArrayItem(identities, 0) : nullptr;
    if (identity) {
      const char* const members[] = {"vsnNom", "vsnPrenom", "vsnSexe", "vsnDna"};
      for (int i = 0; i < 4; ++i)
        if (Text(identity, members[i], text)) table->SetStringAt(identityColumns[i], second, text);
    }
    // The code as sent, back to the competitor's own: each mapping row once.
    CString code = sent;
    // A code that was not replaced isn't in the mapping, and then the sent code is already the
    // competitor's own.
    const auto found = mapped.find(sent.str());
    if (found != mapped.end() && found->second.next < found->second.rows.size()) {
      const int m = found->second.rows[found->second.next++];
      code = mapping.GetStringAt(mapNivalo, m);
      keepMapping[static_cast<size_t>(m)] = false;
    }
    table->SetStringAt(col.code, first, code);
    // The entry's values are copied beside the service's for comparison. A code not found among
    // the entries leaves these fields empty.
    const auto entry = entryOf.find(code.str());
    if (entry != entryOf.end())
      for (int i = 0; i < 4; ++i)
        table->SetValueAt(identityColumns[i], first, entries, entryColumns[i], entry->second);
    // No name from the service means that there is no identity to compare, whatever validity it
    // gave; -1 is drawn in grey by OnNotify.
    if (table->GetStringAt(col.nom, second).IsEmpty())
      for (int r : {first, second}) table->SetLongAt(col.validite, r, -1);
    // Outside discipline FP, a valid licence of type DIR is shown as a problem: 1 becomes 0 and
    // the comment is replaced. The test follows the one for a missing name, so a pair already set
    // to -1 stays grey.
    if (discipline != "FP" && !table->IsNullAt(col.validite, first) && table->GetLongAt(col.validite, first) == 1 &&
        table->GetStringAt(col.licenceType, first) == "DIR") {
      for (int r : {first, second}) table->SetLongAt(col.validite, r, 0);
      table->SetStringAt(col.commentaire, first, "Licence Dirigeant ...");
    }
  }
  // The mapping rows used are gone, as each was taken.
  mapping.GetRows().Keep(keepMapping);
  return table;
}

// False means that there was nothing to show, and the caller then reports the reply as unreadable.
// True comes after the user has closed the result window.
bool ParseLicenceCheckReply(CSqlTable& mapping, CConcur& dialog, const char* reply) {
  CSqlTable* entries = dialog.Resultat();
  if (!entries) return false;
  std::unique_ptr<CSqlTable> table = BuildLicenceCheckTable(mapping, *entries, dialog.m_discipline, reply);
  if (!table) return false;
  CVerifOnlineLicenceVsn result(&dialog, table.get());
  // The dialog keeps a bare pointer to the table, which is sound because DoModal returns before
  // the table is freed.
  result.DoModal();
  return true;
}

// ---------------------------------------------------------------- the window

CGridCellBase* CGridCtrlVerifCoureur::GetCell(int row, int col) const {
  CGridCellBase* cell = CGridCtrlTable::GetCell(row, col);
  if (!cell) return cell;
  // The shared cell carries no merge of its own from one call to the next.
  cell->SetMergeRange(CCellRange());
  cell->SetMergeOrigin(-1, -1);
  // The row number without the heading rows. Heading cells give a negative number and are left
  // unmerged.
  const int data = row - GetFixedRowCount();
  if (data < 0 || col < GetFixedColumnCount()) return cell;
  const CString name = GetColumnName(col);
  bool merged = false;
  for (const char* m : kMergedColumns) merged = merged || name == m;
  if (!merged) return cell;
  // With one heading row, grid row 1 is data row 0 and spans rows 1 and 2; grid row 2 is data row
  // 1 and names row 1 as its origin. A last row without a partner is not merged.
  if (data % 2 == 0) {
    if (row + 1 < GetRowCount()) cell->SetMergeRange(CCellRange(row, col, row + 1, col));
  } else {
    cell->SetMergeOrigin(row - 1, col);
  }
  return cell;
}

CVerifOnlineLicenceVsn::CVerifOnlineLicenceVsn(CWnd* parent, CSqlTable* table)
    : CResizingDialog(IDD_VERIF_LICENCE, parent), m_table(table) {
  m_anchors.Add(MakeAnchor(IDC_VERIF_LICENCE_GRID, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_VERIF_LICENCE_PRINT, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  m_keyBindings.Add(new CKeyDialog(VK_F5, 0, 0, 0, &CVerifOnlineLicenceVsn::OnPrint));
}

void CVerifOnlineLicenceVsn::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_VERIF_LICENCE_GRID, m_grid);
  DDX_Control(dx, IDC_VERIF_LICENCE_PRINT, m_btnPrint);
  DDX_Control(dx, IDCANCEL, m_btnClose);
  DDX_Check(dx, IDC_VERIF_LICENCE_PROBLEMES, m_problemsOnly);
}

BOOL CVerifOnlineLicenceVsn::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  m_btnClose.SetIcon(179);
  // GetCell, OnNotify and ApplyProblemFilter subtract or add this count to go between grid rows
  // and table rows.
  m_grid.SetFixedRowCount(1);
  m_grid.SetFixedColumnCount(0);
  m_grid.SetEditable(false);
  m_grid.EnableSelection(true);
  if (m_table) m_grid.SetTableColumnNames(m_table, kShown, this);
  m_grid.ResetSelectedRange();
  m_grid.EnableWindow(TRUE);
  m_grid.Refresh();
  return TRUE;
}

void CVerifOnlineLicenceVsn::OnPrint() {
  RunGridPrintCommand(ID_GRID_PREVIEW_FIRST + 1, this, &m_grid, U("Vérification Licence"));
}

// Hides the valid pairs or brings them back by changing row heights; no row is removed, so row
// numbers and pairing stay as they were. The colours are then numbered again for the rows still
// visible.
void CVerifOnlineLicenceVsn::ApplyProblemFilter() {
  // Brings the state of the check box into m_problemsOnly, which is read just below.
  ExchangeData(TRUE);
  if (!m_table) return;
  // Height 0 hides a row; without the filter, valid rows get the height of the heading row. With
  // no row in the grid, -1 leaves the heights alone.
  const int height = m_problemsOnly ? 0 : (m_grid.GetRowCount() > 0 ? m_grid.GetRowHeight(0) : -1);
  int c = 1;
  for (int i = 0; i < m_table->GetNbRows(); ++i) {
    const int gridRow = i + m_grid.GetFixedRowCount();
    // Both rows of a pair carry the same validity, so they are hidden or shown together.
    if (!m_table->IsNull("json_validite", i) && m_table->GetLong("json_validite", i) == 1 &&
        gridRow < m_grid.GetRowCount() && height >= 0) {
      m_grid.SetRowHeight(gridRow, height);
      if (height == 0) {
        m_table->SetLong("json_alternate", i, 0);
        continue;
      }
    }
    // The number goes up on the first row of a visible pair: rows 0 and 1 get 2, rows 2 and 3 get
    // 3. A hidden pair skips this line, so if rows 2 and 3 are hidden, rows 4 and 5 get 3 and the
    // colours still alternate.
    if (i % 2 == 0) ++c;
    m_table->SetLong("json_alternate", i, c);
  }
  m_grid.Refresh();
}

BOOL CVerifOnlineLicenceVsn::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_VERIF_LICENCE_PROBLEMES) {
    ApplyProblemFilter();
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_VERIF_LICENCE_PRINT) {
    OnPrint();
    return TRUE;
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

BOOL CVerifOnlineLicenceVsn::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->idFrom != IDC_VERIF_LICENCE_GRID) return CResizingDialog::OnNotify(wParam, lParam, result);
  *result = 0;
  // Handled here so that the base dialog doesn't receive selection changes and right clicks from
  // this grid.
  if (header->code == GVN_SELCHANGED || header->code == NM_RCLICK) return TRUE;
  if (header->code != GVN_GETDISPINFO || !m_table) return CResizingDialog::OnNotify(wParam, lParam, result);
  auto* info = reinterpret_cast<GV_DISPINFO*>(lParam);
  // The grid asks for one cell at a time while drawing; its row number includes the heading, the
  // table's does not.
  const int r = info->item.row - m_grid.GetFixedRowCount();
  if (r < 0 || r >= m_table->GetNbRows() || info->item.col < m_grid.GetFixedColumnCount()) return TRUE;
  const long alternate = m_table->IsNull("json_alternate", r) ? 0 : m_table->GetLong("json_alternate", r);
  // An even number gives white and an odd one yellow; a null counts as 0, so white.
  info->item.crBkClr = alternate % 2 == 0 ? RGB(255, 255, 255) : RGB(255, 255, 0);
  if (m_grid.GetColumnName(info->item.col) == "json_validite") {
    const long v = m_table->IsNull("json_validite", r) ? 0 : m_table->GetLong("json_validite", r);
    // Grey for -1, green for 1 and red for the others; a null is read as 0 and so is red. This
    // replaces the pair's colour set above.
    info->item.crBkClr = v == -1 ? RGB(192, 192, 192) : v == 1 ? RGB(0, 192, 0) : RGB(192, 0, 0);
    info->item.crFgClr = RGB(255, 255, 255);
  }
  return TRUE;
}

// ---------------------------------------------------------------- the command

namespace {

// The request file: private to its owner, in the temporary folder, gone
// after the exchange.
class PrivateRequestFile {
 public:
  // Returns false if the folder, the file or the complete write fails; whatever was created is
  // still removed by the destructor.
  bool Write(const std::string& bytes) {
    // With an error code the lookup of the folder reports failure here instead of throwing.
    std::error_code ec;
    std::string folder = std::filesystem::temp_directory_path(ec).string();
    if (ec) return false;
    std::string path = folder + "/VerifConcur-XXXXXX";
    // mkstemp replaces the six X in place, so it needs a buffer it can write to, ended by a zero.
    // The X must stay the last characters of the path.
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());  // created 0600
    if (fd < 0) return false;
    // Noted before the first write, so that the destructor removes the file even if writing stops
    // halfway.
    m_path = name.data();
    size_t written = 0;
    // write may take fewer bytes than it was given: after 4096 of 10000 the next turn starts at
    // byte 4096. An error or a zero ends the loop, and the comparison at the end then gives false.
    while (written < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    ::close(fd);
    return written == bytes.size();
  }
  ~PrivateRequestFile() {
    // The path is empty if no file was created, and then there is nothing to remove.
    if (!m_path.empty()) ::unlink(m_path.c_str());
  }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

CString Progress(int done, int count) {
  CString text;
  // \xE9 is the accented e in cp1252, so this text doesn't go through U. The escape ends there
  // because the following r is not a hexadecimal digit.
  text.Format("V\xE9rification Coureur %-d/%-d", done, count);
  return text;
}

}  // namespace

// Runs from the selection to the result window in one call. The local objects hold everything the
// exchange needs, so each early return also frees the mapping and removes the temporary file.
void CConcur::VerifyLicencesOnline() {
  CSqlTable* table = Resultat();
  if (!table || !m_base) return;
  CDWordArray rows;
  m_grid.GetSelectedVisibleRows(rows);
  if (rows.GetSize() == 0) {
    ShowMessageBox(U("Aucune ligne d'inscription sélectionnée !"), U("Information Vérification"));
    return;
  }
  CString question;
  question.Format(U("Confirmation de la vérification des Identités pour les %-d concurrents sélectionnés ? ").GetString(),
                  rows.GetSize());
  if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;

  auto* window = new CGridCtrlMessage(this, U("Vérification En Ligne des Licences V.S.N. ..."));
  // Gives back nothing, so "return fail(...)" reports the problem and ends the command in one
  // statement. The why line is left out when empty, and the progress window is marked finished
  // with its lines still in it.
  auto fail = [&](const CString& line, const CString& why = CString()) {
    concur_web::ErrorLine(window, line);
    if (!why.IsEmpty()) concur_web::ErrorLine(window, why);
    concur_web::ErrorLine(window, U("Traitement Annulé ..."));
    window->ReleaseOwner();
    window->SetFinished(true);
    SetFocus();
  };
  const int count = rows.GetSize();
  window->AddLine(Progress(0, count));
  // Filled while the request is built and used up when the reply is matched, so the same object
  // must go to both.
  std::unique_ptr<CSqlTable> mapping = NewLicenceMapping();
  const std::string bytes = BuildLicenceRequest(m_base, *table, rows, *mapping);
  // The request is already complete; this loop moves the counter and lets waiting window messages
  // through.
  for (int i = 0; i < count; ++i) {
    window->ModifyLine(Progress(i + 1, count));
    window->PumpMessages();
  }
  PrivateRequestFile file;
  if (!file.Write(bytes)) return fail(U("Création du fichier temporaire impossible !"));
  window->AddLine("Traitement Final ...");

  std::string signature;
  CString why;
  // Read before the connection is opened, so a missing or refused signature sends nothing.
  if (!concur_web::ReadLicenceSignature(signature, why)) return fail("Connexion Internet Impossible !", why);
  CHttpClient client;
  const CString host = concur_web::LicenceHost();
  // An unset host is explained by the name of its setting; a refused connection has no second
  // line.
  if (host.IsEmpty() || !client.Connect(host, concur_web::kUserAgent))
    return fail("Connexion Internet Impossible !", host.IsEmpty() ? U("Réglage [WEB] HOST_LICENCE absent !") : CString());
  client.AddPostArgument("version", "1.0");
  client.AddPostArgument("ident", "VORNInfo");
  client.AddPostArgument("hash", "");
  client.AddPostArgument("signature", signature);
  client.AddPostFile("fileInput", "VerifConcur.txt", bytes);
  window->PumpMessages();
  // False here means that the exchange itself failed; a reply with an error status goes on and is
  // dealt with below.
  if (!client.Request("/lcn-checking/server.php")) return fail("Connexion Internet Impossible !", client.GetError());
  CString reply;
  // The body of an error status is not read. The empty reply then makes ParseLicenceCheckReply
  // return false, and the status is added to the message.
  if (client.GetStatusCode() >= 200 && client.GetStatusCode() <= 299) ReadHttpResponse(client, reply);
  // Kept before Close, because the message below still needs it.
  const int status = client.GetStatusCode();
  client.Close();
  // On success the result window opens inside this call, so the lines after it run once the user
  // has closed that window.
  if (!ParseLicenceCheckReply(*mapping, *this, reply)) {
    CString refused;
    if (status < 200 || status > 299) refused.Format(U("Le service a refusé la demande (%d).").GetString(), status);
    return fail(U("Réponse du service des licences vide ou illisible !"), refused);
  }
  window->AddLine("");
  window->AddLine(U("Traitement éffectué avec succes ..."), concur_web::kSuccessBack, concur_web::kSuccessText);
  window->ReleaseOwner();
  window->SetFinished(true);
  window->CloseNow();
  SetFocus();
  m_grid.Refresh();
}

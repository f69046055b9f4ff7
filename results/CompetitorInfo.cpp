// Competitor information columns: category label, committee, club, values
// on a ranking list, age. Each source table is read once for the whole
// results table (never once per competitor), so that a remote engine is
// not called row by row.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

namespace {

// The rows of a query, keyed by the text of one column (first row wins).
class KeyedRows {
 public:
  // With no base, no engine or no result, the table stays null and the index empty. Find then
  // returns -1, Column returns -1 and Text returns an empty string, so callers can go on without a
  // special case.
  KeyedRows(CBase* base, const CString& sql, const char* key) {
    CSqlEngine* engine = base ? base->GetEngine() : nullptr;
    if (engine) m_table.reset(engine->SelectTable(sql));
    if (m_table) Index(key);
  }
  // Rebuilds the index on another column without a new query; row numbers keep their meaning. It
  // needs a loaded table, so callers check Table() first. An unknown key column leaves the index
  // empty.
  void Index(const char* key) {
    m_index.clear();
    const int c = m_table->FindColumn(key);
    for (int r = 0; c >= 0 && r < m_table->GetNbRows(); ++r)
      m_index.emplace(m_table->GetStringAt(c, r).str(), r);
  }
  // Returns -1 for an unknown key. Text and IsNull accept that row, so a failed lookup can be
  // passed straight on to them.
  int Find(const CString& key) const {
    auto found = m_index.find(key.str());
    return found == m_index.end() ? -1 : found->second;
  }
  // The pointer remains owned by this object and must not outlive it.
  const CSqlTable* Table() const { return m_table.get(); }
  int Column(const char* name) const { return m_table ? m_table->FindColumn(name) : -1; }
  CString Text(const char* column, int row) const {
    const int c = Column(column);
    return c >= 0 && row >= 0 ? m_table->GetStringAt(c, row) : CString();
  }
  // A column obtained from Column() is -1 when there is no table, so the test on column also keeps
  // the null table from being used.
  bool IsNull(int column, int row) const { return column < 0 || row < 0 || m_table->IsNullAt(column, row); }

 private:
  std::unique_ptr<CSqlTable> m_table;
  std::unordered_map<std::string, int> m_index;
};

CString Quoted(const CString& text) { return "'" + SqlEscapeQuotes(text) + "'"; }

// A missing source column, a row of -1 and a null value all end as null in the target. Values
// travel as text, even into number columns such as "@NUMCLUB".
void SetText(CSqlTable& table, int column, int row, const KeyedRows& source, const char* from, int at) {
  const int c = source.Column(from);
  if (c < 0 || source.IsNull(c, at)) table.SetNullAt(column, row);
  else table.SetStringAt(column, row, source.Table()->GetStringAt(c, at));
}

// Returns the index of the new column. The field is handed to the table and not freed here.
int AddLabelled(CSqlTable& table, CSqlData* value, const char* name, const char* label,
                const char* format = nullptr) {
  auto* field = new CSqlField(value, name, format);
  if (label) field->SetLabel(label);
  return table.AddColumn(field);
}

}  // namespace

// False means the column was already there and nothing was refreshed. True means it was added,
// even when no category table was found to fill it.
bool CSqlTableChrono::AddLabelCateg() {
  if (FindColumn("@LABELCATEG") >= 0) return false;
  const int label = AddLabelled(*this, new CSqlString, "@LABELCATEG", "Catégorie"_w);
  CSqlTable* categories = m_base ? m_base->GetTable("CategorieBase") : nullptr;
  if (!categories) return true;
  std::unordered_map<std::string, int> byCode;
  const int code = categories->FindColumn("Code");
  const int libelle = categories->FindColumn("Libelle");
  for (int r = 0; code >= 0 && r < categories->GetNbRows(); ++r)
    byCode.emplace(categories->GetStringAt(code, r).str(), r);
  const int categ = FindColumn("Categ");
  for (int row = 0; row < GetNbRows(); ++row) {
    auto found = byCode.find(GetStringAt(categ, row).str());
    if (found == byCode.end() || libelle < 0) SetNullAt(label, row);
    else SetStringAt(label, row, categories->GetStringAt(libelle, found->second));
  }
  return true;
}

bool CSqlTableChrono::AddLabelComite() {
  if (FindColumn("@LABELCOMITE") >= 0) return false;
  const int label = AddLabelled(*this, new CSqlString, "@LABELCOMITE", "Comité"_w);
  const int number = AddLabelled(*this, new CSqlLong, "@NUMCOMITE", "N°Cr"_w, "%#02d");
  // The whole table is read before the loop, so each competitor costs only a lookup in memory.
  const KeyedRows comites(m_base, "Select * From Comite", "Code");
  const int comite = FindColumn("Comite");
  for (int row = 0; row < GetNbRows(); ++row) {
    const int at = comites.Table() ? comites.Find(GetStringAt(comite, row)) : -1;
    if (at < 0) {
      SetNullAt(label, row);
      SetNullAt(number, row);
      continue;
    }
    SetText(*this, label, row, comites, "Nom", at);
    SetText(*this, number, row, comites, "Numero", at);
  }
  return true;
}

// Fills three club columns in two passes: by the club's short name, then by the club code on the
// competitor's file row. Returns false, changing nothing, if "@LABELCLUB" exists.
bool CSqlTableChrono::AddLabelClub() {
  if (FindColumn("@LABELCLUB") >= 0) return false;
  const int full = AddLabelled(*this, new CSqlString, "@LABELCLUB", "Libellé Club"_w);
  const int shortName = AddLabelled(*this, new CSqlString, "@NOMREDUITCLUB", "Nom Club");
  const int number = AddLabelled(*this, new CSqlLong, "@NUMCLUB", "N°Club"_w, "%#05d");
  KeyedRows clubs(m_base, "Select * From Club", "Nom_reduit");
  if (!clubs.Table()) return true;
  const int club = FindColumn("Club");
  const int coureur = FindColumn("Code_coureur");
  auto fill = [&](int row, int at) {
    SetText(*this, full, row, clubs, "Nom_complet", at);
    SetText(*this, shortName, row, clubs, "Nom_reduit", at);
    SetText(*this, number, row, clubs, "Matric", at);
  };

  // First by the club's short name; the rows left go through the
  // competitor's federation record.
  std::vector<int> left;
  for (int row = 0; row < GetNbRows(); ++row) {
    // All three columns start null because the second pass may find no club for the row and then
    // writes nothing.
    SetNullAt(full, row);
    SetNullAt(shortName, row);
    SetNullAt(number, row);
    const int at = clubs.Find(GetStringAt(club, row));
    if (at >= 0) fill(row, at);
    else left.push_back(row);
  }
  // When every club was found by name, the two further queries are not needed.
  if (left.empty()) return true;
  // The order matters because the first row of each Code1 wins: with several VSN codes for one
  // competitor, the first in the database's order is used.
  const KeyedRows correspondances(m_base,
                                  "Select * From Correspondance Where Code2 Like 'VSN%' "
                                  "Order By Code1, Code2",
                                  "Code1");
  // codes runs parallel to left: codes[i] belongs to row left[i]. Rows must not be reordered
  // before the last loop.
  std::vector<CString> codes(left.size());
  CString inList;
  for (size_t i = 0; i < left.size(); ++i) {
    CString code = GetStringAt(coureur, left[i]);
    // A code of another kind is translated through Correspondance. If no match exists, the text is
    // empty, fails the prefix test and leaves the row without a club.
    if (code.Left(3) != "VSN") code = correspondances.Text("Code2", correspondances.Find(code));
    codes[i] = code;
    if (code.Left(3) != "VSN") continue;
    if (!inList.IsEmpty()) inList += ",";
    inList += Quoted(code);
  }
  // An empty list would give "In ()", which is not standard SQL, and there would be nobody to look
  // up.
  if (inList.IsEmpty()) return true;
  const KeyedRows coureurs(m_base,
                           "Select Code_coureur, Code_club From Coureur Where Code_coureur In (" +
                               inList + ")",
                           "Code_coureur");
  // From here on, clubs.Find expects a club's Matric, no longer its short name. The first pass
  // must be finished before this.
  clubs.Index("Matric");
  for (size_t i = 0; i < left.size(); ++i) {
    if (codes[i].Left(3) != "VSN") continue;
    const CString codeClub = coureurs.Text("Code_club", coureurs.Find(codes[i]));
    if (codeClub.IsEmpty()) continue;
    const int at = clubs.Find(codeClub);
    if (at >= 0) fill(left[i], at);
  }
  return true;
}

namespace {

// The kind chooses the model column, the source column of the query and the type in which the
// value is stored.
enum class ListValue { Pts, Clt, Pen };

// The column name carries the request: five leading characters, a type, then optionally an
// underscore and a list code. After the prefix, "ABC_12" means type ABC in list 12, while "ABC"
// alone takes the base's current list. An existing column is left untouched.
void AddClassementColumn(CSqlTableChrono& table, CBase* base, const char* name, ListValue kind) {
  const CString column(name);
  if (table.FindColumn(column) >= 0) return;
  CString type = column.Mid(5);
  CString liste;
  const int underscore = type.Find('_');
  if (underscore > 0) {
    liste = type.Mid(underscore + 1);
    type = type.Left(underscore);
  } else if (base) {
    liste = FormatInt("%-d", base->GetCodeListe());
  }

  // The model column: the results table's "Point" or "Clt", the list's "Pen";
  // a real number, or a rank, when the model is missing.
  const CSqlField* model = nullptr;
  CSqlTable* list = base ? base->GetTable("Classement_Coureur") : nullptr;
  if (kind == ListValue::Pts) model = table.GetColumn(table.FindColumn("Point"));
  else if (kind == ListValue::Clt) model = table.GetColumn(table.FindColumn("Clt"));
  else if (list) model = list->GetColumn(list->FindColumn("Pen"));
  CSqlField* field;
  if (model) {
    // Copying the model lets the new column take over its settings; only the name is replaced.
    field = new CSqlField(*model);
    field->SetName(column);
  } else {
    // The casts are needed because the two branches create different classes, and the conditional
    // operator needs one common pointer type.
    field = new CSqlField(kind == ListValue::Clt ? static_cast<CSqlData*>(new CSqlClt)
                                                 : static_cast<CSqlData*>(new CSqlDouble),
                          column);
  }
  // Competitors without a value are skipped in the loop below, so the field is made null before
  // the column is added.
  field->GetValue()->SetNull(true);
  const int target = table.AddColumn(field);

  // A list code is a number: anything else finds no row.
  bool numeric = !liste.IsEmpty();
  // The code goes into the query without quotes, so "12" passes and "12a" does not. An empty code
  // fails too, and the column then stays in the table without values.
  for (int i = 0; i < liste.GetLength(); ++i) numeric = numeric && liste[i] >= '0' && liste[i] <= '9';
  if (!numeric || !base) return;
  const char* source = kind == ListValue::Pts ? "Pts" : kind == ListValue::Clt ? "Clt" : "Pen";
  // The join with Resultat limits the rows to competitors of the current event instead of reading
  // the whole list.
  const KeyedRows values(base,
                         "Select c.Code_coureur, c." + CString(source) +
                             " From Classement_Coureur c, Resultat r Where r.Code_evenement = " +
                             FormatInt("%-d", base->GetCodeEvenement()) +
                             " And c.Code_coureur = r.Code_coureur And c.Type_Classement = " +
                             Quoted(type) + " And c.Code_liste = " + liste,
                         "Code_coureur");
  if (!values.Table()) return;
  const int value = values.Column(source);
  const int coureur = table.FindColumn("Code_coureur");
  for (int row = 0; row < table.GetNbRows(); ++row) {
    const int at = values.Find(table.GetStringAt(coureur, row));
    // This covers a competitor absent from the list, a null value and a missing source column
    // alike.
    if (values.IsNull(value, at)) continue;
    const CSqlTable& t = *values.Table();
    if (kind == ListValue::Pts) table.SetDoubleAt(target, row, CSqlTableChrono::NumberAt(t, value, at));
    else if (kind == ListValue::Clt) table.SetLongAt(target, row, t.GetLongAt(value, at));
    else table.SetStringAt(target, row, t.GetStringAt(value, at));
  }
}

}  // namespace

// The three public methods differ only in the kind they pass; the column name has the same
// structure for each.
void CSqlTableChrono::AddClassementPts(const char* column) {
  AddClassementColumn(*this, m_base, column, ListValue::Pts);
}

void CSqlTableChrono::AddClassementClt(const char* column) {
  AddClassementColumn(*this, m_base, column, ListValue::Clt);
}

void CSqlTableChrono::AddClassementPen(const char* column) {
  AddClassementColumn(*this, m_base, column, ListValue::Pen);
}

// An existing column is kept unless recompute is set, in which case it is refilled in place rather
// than added twice. The result tells whether ages were written.
bool CSqlTableChrono::ComputeAge(bool recompute) {
  int age = FindColumn("@AGE");
  if (age >= 0 && !recompute) return false;
  if (age < 0) age = AddColumn(new CSqlField(new CSqlLong, "@AGE"));
  const int year = GetReferenceYear();
  const int an = FindColumn("An");
  for (int row = 0; row < GetNbRows(); ++row) {
    // The age is a difference of years, without regard to the birthday: reference year 2024 and An
    // 2001 give 23. Without a birth year or a reference year the age is null.
    if (an < 0 || IsNullAt(an, row) || year == 0) SetNullAt(age, row);
    else SetLongAt(age, row, year - GetLongAt(an, row));
  }
  return true;
}

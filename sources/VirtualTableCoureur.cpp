/*
 * Keeps the search criteria shared by the person sources and chooses which source to create.
 * Criteria are rows of an in-memory table, m_criteria: AddCriterion appends them,
 * RenameCodeCriterion adapts one to a source's own column, and BuildCriteriaWhere turns them into
 * SQL text. Data not marked as a string goes into that text unquoted, so it must first pass the
 * small parser at the top. The factory matches list type and activity against an ordered rule
 * table, which gives the lists to add and the points column. Free functions reach record fields by
 * column name and load one person from his code's prefix.
 */
#include "sources/VirtualTableCoureur.h"

#include <cctype>

#include "frame/Base.h"
#include "sql/SqlData.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"
#include "sql/SqlValues.h"
#include "sources/VirtualCoureur.h"
#include "sources/VirtualMoniteur.h"
#include "sources/VirtualPistara.h"

namespace {

// Column positions in m_criteria. The constructor must add its four columns in this order, because
// the criteria are read and written by these numbers.
enum CriterionColumn { kField = 0, kOp = 1, kData = 2, kIsString = 3 };

// Accepts an optional sign, then digits with at most one point: "-.5" and "5." pass, while "",
// "-", "." and "1e3" do not. It works on a range rather than a terminated string, so that one item
// inside a list can be tested in place.
bool IsNumber(const char* p, const char* end) {
  if (p < end && (*p == '-' || *p == '+')) ++p;
  bool digits = false, point = false;
  for (; p < end; ++p) {
    // isdigit is undefined for a negative value, which an accented letter can be where char is
    // signed; hence the cast.
    if (std::isdigit(static_cast<unsigned char>(*p))) {
      digits = true;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

// A quoted SQL text whose inner quotes are all doubled.
bool IsQuotedText(const char* p, const char* end) {
  if (end - p < 2 || *p != '\'' || end[-1] != '\'') return false;
  for (const char* q = p + 1; q < end - 1; ++q) {
    // Some SQL servers read a backslash as an escape, which would move the end of the text, so a
    // text holding one is refused whole.
    if (*q == '\\') return false;
    if (*q == '\'') {
      if (q + 1 >= end - 1 || q[1] != '\'') return false;
      ++q;
    }
  }
  return true;
}

const char* SkipBlanks(const char* p, const char* end) {
  while (p < end && *p == ' ') ++p;
  return p;
}

const char* TrimEnd(const char* p, const char* end) {
  while (end > p && end[-1] == ' ') --end;
  return end;
}

// A number, or "(" items ")" where each item is a number or a quoted text.
bool IsSafeNumericData(const CString& data) {
  // For " (12, 'a''b') " the outer blanks go first, then the brackets, and the loop accepts 12 and
  // 'a''b' in turn. An empty text and "()" both give false.
  const char* p = SkipBlanks(data.GetString(), data.GetString() + data.GetLength());
  const char* end = TrimEnd(p, data.GetString() + data.GetLength());
  if (p < end && *p != '(') return IsNumber(p, end);
  if (end - p < 2 || end[-1] != ')') return false;
  ++p;
  --end;
  bool any = false;
  while (p < end) {
    p = SkipBlanks(p, end);
    const char* item = p;
    // Inside quotes a doubled quote is stepped over as a pair, so the item ends at its real
    // closing quote and a comma within the text does not split it.
    if (p < end && *p == '\'') {
      ++p;
      while (p < end && !(*p == '\'' && (p + 1 >= end || p[1] != '\''))) p += (*p == '\'' ? 2 : 1);
      if (p >= end) return false;
      ++p;
    } else {
      while (p < end && *p != ',') ++p;
    }
    const char* itemEnd = TrimEnd(item, p);
    if (!IsNumber(item, itemEnd) && !IsQuotedText(item, itemEnd)) return false;
    any = true;
    p = SkipBlanks(p, end);
    if (p < end) {
      // After an item only blanks and a comma may follow: "'a' 5" stops here with false.
      if (*p != ',') return false;
      ++p;
    }
  }
  return any;
}

}  // namespace

// A null pointer, an empty text and a lone sign give false. The length is not limited, so a true
// result does not mean that the number fits an int.
bool IsWholeNumber(const char* text) {
  if (!text) return false;
  const char* p = text;
  if (*p == '-' || *p == '+') ++p;
  if (!*p) return false;
  for (; *p; ++p)
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  return true;
}

CString FieldText(const CSqlRecord& record, const char* column) {
  const int i = record.Find(column);
  return i < 0 ? CString() : record.GetField(i)->GetText();
}

void SetFieldText(CSqlRecord& record, const char* column, const char* text) {
  const int i = record.Find(column);
  if (i < 0) return;
  // A null or empty text is stored as SQL null, not as an empty string. FieldText gives "" for a
  // missing column, so a value read there and written here becomes null.
  if (!text || !*text)
    record.GetField(i)->GetValue()->SetNull(true);
  else
    record.GetField(i)->Set(text);
}

bool HasField(const CSqlRecord& record, const char* column) { return record.Find(column) >= 0; }

CVirtualTableCoureur::CVirtualTableCoureur(CBase* base, const CSqlTable* model)
    : CSqlTable(model ? CSqlTable(*model, false) : CSqlTable()), m_base(base), m_criteria("Criteres") {
  m_criteria.AddColumn(new CSqlField(new CSqlString, "Field"));
  m_criteria.AddColumn(new CSqlField(new CSqlString, "Op"));
  m_criteria.AddColumn(new CSqlField(new CSqlString, "Data"));
  m_criteria.AddColumn(new CSqlField(new CSqlString, "IsString"));
}

CVirtualTableCoureur::~CVirtualTableCoureur() = default;

int CVirtualTableCoureur::AddCriterion(const char* field, const char* op, const char* data, bool isString) {
  // The row count before the append is the index the new row will take.
  const int row = m_criteria.GetNbRows();
  CSqlRecord& r = m_criteria.GetRecord();
  // The table's own record is reused for each append, so it is cleared before being filled.
  r.SetNullAll(true);
  r.GetField(kField)->Set(field ? field : "");
  r.GetField(kOp)->Set(op ? op : "");
  r.GetField(kData)->Set(data ? data : "");
  r.GetField(kIsString)->Set(isString ? "O" : "N");
  m_criteria.AddRow(&r);
  return row;
}

// With whereWritten false, Sexe = F as a string and Year(Naissance) >= 1990 as a number give "
// Where Sexe = 'F'  And Year(Naissance) >= 1990 ". Passing true makes the first word " And ", for
// a statement that already has its Where. Without criteria the result is empty.
CString CVirtualTableCoureur::BuildCriteriaWhere(bool whereWritten) const {
  CString where;
  for (int i = 0; i < m_criteria.GetNbRows(); ++i) {
    where += whereWritten ? " And " : " Where ";
    whereWritten = true;
    const CString data = m_criteria.GetStringAt(kData, i);
    const bool text = m_criteria.GetStringAt(kIsString, i) == "O";
    // A beginning ("text%"), the text matched as typed.
    if (text && m_criteria.GetStringAt(kOp, i).CompareNoCase("Like") == 0 && data.Right(1) == "%") {
      where += SqlBeginsWith(m_criteria.GetStringAt(kField, i), data.Left(data.GetLength() - 1)) + " ";
      continue;
    }
    where += m_criteria.GetStringAt(kField, i) + " " + m_criteria.GetStringAt(kOp, i);
    if (text)
      where += " '" + SqlEscapeQuotes(data) + "' ";
    else
      where += " " + (IsSafeNumericData(data) ? data : CString("Null")) + " ";
  }
  return where;
}

// Applies the same test that makes BuildCriteriaWhere write Null, so the two conditions must
// change together.
bool CVirtualTableCoureur::HasUnsafeCriterion() const {
  for (int i = 0; i < m_criteria.GetNbRows(); ++i)
    if (m_criteria.GetStringAt(kIsString, i) != "O" && !IsSafeNumericData(m_criteria.GetStringAt(kData, i)))
      return true;
  return false;
}

bool CVirtualTableCoureur::RenameCodeCriterion(const char* column, bool isString, const char* prefix) {
  for (int i = 0; i < m_criteria.GetNbRows(); ++i) {
    if (m_criteria.GetStringAt(kField, i) != "Code") continue;
    m_criteria.SetStringAt(kField, i, column);
    m_criteria.SetStringAt(kIsString, i, isString ? "O" : "N");
    // The prefix goes in front of the data already there: "KLE" and "42" give "KLE42".
    if (prefix && *prefix) m_criteria.SetStringAt(kData, i, CString(prefix) + m_criteria.GetStringAt(kData, i));
    return true;
  }
  return false;
}

// The first criterion on that field wins. An absent criterion and one with empty data both give
// "", so the caller cannot tell them apart.
CString CVirtualTableCoureur::GetCriterionData(const char* field) const {
  for (int i = 0; i < m_criteria.GetNbRows(); ++i)
    if (m_criteria.GetStringAt(kField, i) == field) return m_criteria.GetStringAt(kData, i);
  return CString();
}

CSqlField* CVirtualTableCoureur::AddGridColumn(CObArray& columns, const char* name) {
  const int i = FindColumn(name);
  // A name this table lacks adds nothing, so a caller must test the result before setting a label
  // or format on it.
  if (i < 0) return nullptr;
  CSqlField* field = GetColumn(i);
  columns.Add(field);
  return field;
}

void CVirtualTableCoureur::SetWidth(const char* name, int width) {
  const int i = FindColumn(name);
  if (i >= 0) GetColumn(i)->SetWidth(width);
}

namespace {

struct ListRule {
  const char* typeListe;
  const char* activite;  // null: any
  // Pairs of list code and label, handed to AddList in this order.
  std::vector<std::pair<const char*, const char*>> lists;
};

bool Begins(const CString& text, const char* prefix) { return text.Left(static_cast<int>(strlen(prefix))) == prefix; }

// The points-column suffix of a rule for the discipline; "" for none.
CString Suffix(int rule, const CString& d) {
  // The number is the rule's position in Rules() counted from 1, so these cases and that table
  // must stay in step.
  switch (rule) {
    case 1: return d.IsEmpty() ? CString() : "_IA" + d + "MAS";
    case 2: return Begins(d, "KO") ? "_IFSP" : "_IFDI";
    case 3: return "_FAU";
    case 4: return d.IsEmpty() ? CString() : "_IA" + d;
    case 5: return "_AAU";
    case 6: return "_FFU";
    case 7: return "_FBU";
    case 8: return "_FOU";
    case 9: return "_FTU";
    case 10: return "_FMU";
    case 11: return d.IsEmpty() ? CString() : "_IM" + d;
    case 12: {
      // The default stands unless a prefix below replaces it.
      CString s = "_FNPAR";
      if (Begins(d, "SBX")) s = "_FNBR";
      if (Begins(d, "HP") || Begins(d, "SBS") || Begins(d, "BA")) s = "_FNHP";
      return s;
    }
    case 13: {
      CString s = "_INPAR";
      if (Begins(d, "SBX")) s = "_INSBX";
      if (Begins(d, "HP")) s = "_INHP";
      if (Begins(d, "SBS")) s = "_INSBS";
      if (Begins(d, "BA")) s = "_INBA";
      return s;
    }
    case 14: {
      CString s = "_FRSX";
      if (Begins(d, "SLS")) s = "_FRSLS";
      if (Begins(d, "HP")) s = "_FRHP";
      if (Begins(d, "BO")) s = "_FRBO";
      if (Begins(d, "BA")) s = "_FRSLS";
      return s;
    }
    case 15: {
      CString s = "_IRSX";
      if (Begins(d, "SLS")) s = "_IRSS";
      if (Begins(d, "HP")) s = "_IRHP";
      if (Begins(d, "BO")) s = "_IRMO";
      if (Begins(d, "BA")) s = "_IRBA";
      return s;
    }
  }
  return CString();
}

const std::vector<ListRule>& Rules() {
  // Order carries meaning twice: the first matching rule wins, and its position selects the case
  // in Suffix. Inserting a rule in the middle shifts the cases of all the rules after it.
  static const std::vector<ListRule> rules = {
      {"IMA", nullptr, {{"IASLMAS", "SL"}, {"IAGSMAS", "GS"}, {"IASGMAS", "SG"}}},
      {"IFO", nullptr, {{"IFDI", "F.Ind"}, {"IFSP", "F.Sprint"}}},
      {"VSN", "ALP", {{"FAU", "ALP.VSN"}}},
      {"FIS", "ALP", {{"IADH", "DH"}, {"IASL", "SL"}, {"IAGS", "GS"}, {"IASG", "SG"}, {"IASC", "SC"}}},
      {"FAE", "ALP", {{"AAU", "ALP.AND"}}},
      {"VSN", "FOND", {{"FFU", "Fond"}, {"FPU", "F.Pop."}, {"FBU", "Biath."}, {"FOU", "Rol."}, {"FTU", "Saut"}}},
      {"VSN", "BIATH", {{"FBU", "Biath."}, {"FFU", "Fond"}, {"FPU", "F.Pop."}, {"FOU", "Rol."}, {"FTU", "Saut"}}},
      {"VSN", "ROL", {{"FBU", "Biath."}, {"FFU", "Fond"}, {"FOU", "Rol."}, {"FPU", "F.Pop."}}},
      {"VSN", "SAUT", {{"FTU", "Saut"}, {"FFU", "Fond"}, {"FPU", "F.Pop."}, {"FBU", "Biath."}, {"FOU", "Rol."}}},
      {"VSN", "TM", {{"FMU", "P.VSN"}}},
      {"ITM", "TM", {{"IMCL", "CL"}, {"IMGS", "GS"}, {"IMSP", "SP"}}},
      {"VSN", "SB", {{"FNPAR", "PAR"}, {"FNBR", "SBX"}, {"FNHP", "HP"}}},
      {"ISB", "SB", {{"INPAR", "PAR"}, {"INSBX", "SBX"}, {"INHP", "HP"}, {"INBA", "BA"}, {"INSBS", "SBS"}}},
      {"VSN", "FS", {{"FRSX", "SX"}, {"FRBO", "BO"}, {"FRSLS", "SLS"}, {"FRHP", "HP"}}},
      {"IFS", "FS", {{"IRSX", "SX"}, {"IRMO", "BO"}, {"IRSS", "SLS"}, {"IRHP", "HP"}, {"IRBA", "BA"}}},
  };
  return rules;
}

}  // namespace

CVirtualTableCoureur* CreateVirtualCoureurTable(CBase* base, const char* codeListe, const char* typeListe,
                                                const char* activite, const char* discipline, bool validity) {
  const CString type = typeListe ? typeListe : "";
  const CString act = activite ? activite : "";
  const CString liste = codeListe ? codeListe : "";
  if (type == "KLE") {
    auto* pupils = new CVirtualPistara(base);
    if (act == "KLE") pupils->SetPointColumn("Point");
    return pupils;
  }
  if (type == "MON") return new CVirtualMoniteur(base);
  auto* persons = new CVirtualCoureur(base, type, act, liste, validity);
  // The points column is named after the list code, so without a code the source is returned with
  // no lists and no points column.
  if (liste.IsEmpty()) return persons;
  const CString d = discipline ? discipline : "";
  const std::vector<ListRule>& rules = Rules();
  for (size_t i = 0; i < rules.size(); ++i) {
    const ListRule& rule = rules[i];
    if (type != rule.typeListe || (rule.activite && act != rule.activite)) continue;
    for (const auto& [code, label] : rule.lists) persons->AddList(code, liste, label, false);
    const CString suffix = Suffix(static_cast<int>(i) + 1, d);
    // For type "FIS", activity "ALP", list "123" and discipline "GS", the fourth rule adds five
    // lists and gives "_IAGS", hence "Pts_123_IAGS".
    if (!suffix.IsEmpty()) persons->SetPointColumn("Pts_" + liste + suffix);
    break;
  }
  return persons;
}

CSqlRecord* LoadPersonTableByCode(CBase* base, const char* code) {
  if (!base) return nullptr;
  const CString c = code ? code : "";
  // A code with neither prefix, the empty one included, goes to Coureur.
  const char* name = Begins(c, "KLE") ? "Pistara" : Begins(c, "MON") ? "Moniteur" : "Coureur";
  CSqlTable* table = base->GetTable(name);
  if (!table) return nullptr;
  CSqlRecord& record = table->GetRecord();
  // Pupils and instructors are looked up without their three-letter prefix, "KLE42" as "42", while
  // LoadCoureur takes the whole code. The record returned belongs to the table, so the caller must
  // not delete it.
  if (Begins(c, "KLE"))
    LoadPupilByCode(base, record, c.Mid(3));
  else if (Begins(c, "MON"))
    LoadMoniteurByMatric(base, c.Mid(3), record);
  else
    base->LoadCoureur(c);
  return &record;
}

/*
 * Lists, loads and saves ski-school pupils, choosing at run time between the competition database
 * alone and an attached membership database. A list or a single pupil from the membership side
 * comes from two selects of matching column order, one over the members and one over the circuit
 * table, after which the best-points rule fills Point. Points are decimals in the records but
 * whole hundredths in the membership tables, so reads divide by 100 and writes go through
 * HundredthsOfText. Codes starting with "L" are brought to their normal form before a single pupil
 * is looked up or his points are written.
 */
#include "sources/VirtualPistara.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"
#include "sql/SqlValues.h"

namespace {

bool Begins(const CString& text, const char* prefix) { return std::strncmp(text.GetString(), prefix, std::strlen(prefix)) == 0; }

CString Quoted(const CString& text) { return "'" + SqlEscapeQuotes(text) + "'"; }

// The text length function and the floating type of the engine's dialect.
const char* LengthFunction(const CSqlEngine& engine) { return engine.GetKind() == SqlEngineOdbc ? "len" : "length"; }
const char* FloatType(const CSqlEngine& engine) { return engine.GetKind() == SqlEngineMysql ? "double" : "float"; }

// The test points have no alias, so their place in the list is what ties them to the table's
// columns: keep this order in step with CircuitSelect. Dividing by 100.0 turns 1234 into 12.34,
// and the stored 999999 into 9999.99, which the best-points rule then reads as none. The text
// already ends in a Where clause, so callers go on with "And".
CString MembersSelect(const CSqlEngine& engine, bool withEmail) {
  const CString f = FloatType(engine);
  CString sql =
      "Select a.Numero_Adherent, b.Nom_Eleve, b.Prenom_Eleve, b.Code_Titre_Familial, a.Date_Naissance, "
      "a.Sexe_Adherent, a.Adresse1_Adherent, a.Adresse2_Adherent, a.Adresse3_Adherent, a.Code_Postal_Adherent, "
      "a.Ville_Adherent, a.Code_Pays_Adherent, a.Code_Ecole, Cast(null As " + f + ") Point, Null Niveau, "
      "Cast(a.Point_Open_Bravane/100.0 As " + f + "), Cast(a.Point_Open_Korval/100.0 As " + f + "), "
      "Cast(a.Point_Open_Talpin/100.0 As " + f + "), ";
  // The list form ends in a null Email and Code_Eleve, the form for one pupil in the e-mail alone.
  sql += withEmail ? "a.E_Mail " : "null Email, a.Code_Eleve ";
  return sql + "From Adherent a, Eleve b Where a.Code_Eleve = b.Code_Eleve ";
}

// The circuit table has a single points value, which is repeated for the three tests. Unlike
// MembersSelect, the text has no Where, so the caller's first condition must bring it.
CString CircuitSelect(const CSqlEngine& engine, bool forOne) {
  const CString f = FloatType(engine);
  const CString points = "Cast(Points_Open/100.0 As " + f + ")";
  CString sql =
      "Select Numero_Open, Nom_Open, Prenom_Open, Code_Titre_Familial, Date_Naissance, Sexe_Open, Adresse1_Open, "
      "Adresse2_Open, Adresse3_Open, Code_Postal_Open, Ville_Open, Code_Pays_Open, Code_Ecole_Open, ";
  if (forOne)
    sql += points + " Point, NULL Niveau, " + points + ", " + points + ", " + points + ", E_Mail ";
  else
    sql += "Cast(Null As " + f + ") Point, NULL Niveau, " + points + ", " + points + ", " + points +
           ", null Email, null Code_Eleve ";
  return sql + "From Pistara_ ";
}

// The best-points rule on the three test values and Point.
void BestPoint(CSqlData* point, CSqlData* const tests[3]) {
  bool any = false;
  double best = 0;
  for (int i = 0; i < 3; ++i) {
    CSqlData* v = tests[i];
    if (!v || v->IsNull()) continue;
    // Nulling the cell, and not just skipping it, keeps a "no points" value from being shown or
    // saved as a result. Tests of 12.34, null and 9999.99 leave 12.34, null and null, with 12.34
    // in Point.
    if (v->GetDouble() >= 9999) {
      v->SetNull(true);
      continue;
    }
    // The flag, not a zero in best, tells that nothing was found yet, so a true 0 can still win.
    if (!any || v->GetDouble() < best) best = v->GetDouble();
    any = true;
  }
  if (!point) return;
  if (any)
    point->Set(best);
  else
    point->SetNull(true);
}

// The stored text of a value ("" when null), at full precision.
CString ValueText(const CSqlRecord& record, const char* column) {
  const int i = record.Find(column);
  if (i < 0 || record.IsNullAt(i)) return CString();
  return record.GetValueAt(i)->StorageText();
}

// A missing column, a null and a text that is no decimal number all end as the caller's text for
// none.
CString HundredthsText(const CSqlRecord& record, const char* column, const char* none) {
  long long h = 0;
  return HundredthsOfText(ValueText(record, column), h) ? FormatInt("%-d", static_cast<int32_t>(h)) : CString(none);
}

}  // namespace

// The output is set only on success. Spaces around the number and one leading sign are accepted; a
// comma or any other trailing character makes the text fail.
bool HundredthsOfText(const char* text, long long& hundredths) {
  if (!text) return false;
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  long long whole = 0;
  int digits = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p, ++digits) {
    // Tested before the multiplication, this bound keeps both the next digit and the later factor
    // of 100 well inside a long long.
    if (whole > 1000000000000LL) return false;
    whole = whole * 10 + (*p - '0');
  }
  int fraction = 0, fractionDigits = 0;
  if (*p == '.') {
    // Digits after the second are still read, so they don't count as trailing garbage, but they
    // are dropped without rounding.
    for (++p; std::isdigit(static_cast<unsigned char>(*p)); ++p, ++digits)
      if (fractionDigits < 2) {
        fraction = fraction * 10 + (*p - '0');
        ++fractionDigits;
      }
  }
  while (*p == ' ') ++p;
  // The digits of both parts are counted together: ".5" passes and gives 50, while "." or a lone
  // sign fails.
  if (*p || digits == 0) return false;
  // A single decimal is tenths: in "12.5" the 5 becomes 50, giving 1250.
  if (fractionDigits == 1) fraction *= 10;
  hundredths = whole * 100 + fraction;
  // The sign comes last, over whole and fraction together, so "-0.5" gives -50 although its whole
  // part is 0.
  if (negative) hundredths = -hundredths;
  return true;
}

bool StorePointHundredths(const char* text, CSqlRecord& record, const char* column) {
  const int i = record.Find(column);
  long long value = 0;
  if (!text || !*text || i < 0 || !HundredthsOfText(text, value)) return false;
  // The cell takes a 32-bit value, so a larger number is refused here before the cast could change
  // it.
  if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) return false;
  CSqlData* cell = record.GetValueAt(i);
  // Only a smaller value replaces one already there, so repeated calls on one column keep the best
  // of the texts offered.
  if (!cell->IsNull() && cell->GetLong() <= value) return false;
  cell->Set(static_cast<int32_t>(value));
  return true;
}

// "L123" becomes "L000000123". Without a membership database the result is still true for such a
// code, but the code itself is left as it was, so callers must read the code back and not infer it
// from the result.
bool NormalizeMemberCode(CBase* base, CString& code) {
  if (!Begins(code, "L")) return false;
  const CString digits = code.Mid(1);
  // Only "L" and digits is a membership code: anything else never reaches a statement.
  if (digits.IsEmpty() || digits.GetLength() > 10) return false;
  for (const char* p = digits; *p; ++p)
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  const long long number = std::atoll(digits);
  // Ten digits can exceed 32 bits, and FormatInt is given an int32_t.
  if (number > std::numeric_limits<int32_t>::max()) return false;
  const CString normal = FormatInt("L%09d", static_cast<int32_t>(number));
  // A ten-digit number such as 1234567890 needs no padding, so it already equals its normal form.
  if (normal == code) return false;
  if (CSqlEngine* membership = base ? base->GetMembershipEngine() : nullptr) {
    // Another member holding the normal form already: each keeps his code
    // as stored, and is found and written by it.
    for (const auto& [table, column] : {std::pair<const char*, const char*>{"Adherent", "Numero_Adherent"},
                                        {"Pistara_", "Numero_Open"}}) {
      std::unique_ptr<CSqlTable> both(membership->SelectTable(CString("Select ") + column + " From " + table +
                                                              " Where " + column + " In (" + Quoted(code) + ", " +
                                                              Quoted(normal) + ")"));
      // Both tables are checked before either is updated, so a clash in the second can't leave the
      // first renamed. A query that gives no table counts as a clash.
      if (!both || both->GetNbRows() > 1) return false;
    }
    membership->Execute("Update Adherent Set Numero_Adherent = " + Quoted(normal) +
                        " Where Numero_Adherent = " + Quoted(code));
    membership->Execute("Update Pistara_ Set Numero_Open = " + Quoted(normal) + " Where Numero_Open = " + Quoted(code));
    code = normal;
  }
  return true;
}

void ComputePupilBestPoint(CSqlRecord& record) {
  // A column the record lacks gives a null pointer, which BestPoint skips, so records with only
  // some of the tests work too.
  auto value = [&](const char* name) { return record.Find(name) >= 0 ? record.GetValue(name) : nullptr; };
  CSqlData* const tests[3] = {value("Point_bravane"), value("Point_korval"), value("Point_talpin")};
  BestPoint(value("Point"), tests);
}

CVirtualPistara::CVirtualPistara(CBase* base) : CVirtualTableCoureur(base, base ? base->GetTable("Pistara") : nullptr) {
  // This column comes last because the list selects return Code_Eleve last; Load adds a null one
  // to the local select for the same reason.
  AddColumn(new CSqlField(new CSqlLong, "Code_Eleve", nullptr, "N°Eleve"_w, -1));
}

CVirtualPistara::~CVirtualPistara() = default;

int CVirtualPistara::Load() {
  RemoveAllRows();
  if (!m_base || HasUnsafeCriterion()) return 0;
  CSqlEngine* membership = m_base->GetMembershipEngine();
  if (!membership) {
    CSqlEngine* engine = m_base->GetEngine();
    if (!engine) return 0;
    return engine->SelectInto(this, "Select *, null Code_Eleve From Pistara " + BuildCriteriaWhere(false) +
                                        " Order By Nom, Prenom ", true, -1);
  }
  const CString code = GetCriterionData("Code");
  // The names' criteria are beginnings ("text%"), matched as typed.
  auto typed = [&](const char* column) {
    // The trailing "%" is removed because SqlBeginsWith is given the bare beginning of the name.
    CString text = GetCriterionData(column);
    if (text.Right(1) == "%") text = text.Left(text.GetLength() - 1);
    return text;
  };
  const CString nom = typed("Nom"), prenom = typed("Prenom");
  CString sexe = GetCriterionData("Sexe");
  // Any other value drops the criterion. The two letters let through are put into the statement as
  // they are, without Quoted.
  if (sexe != "M" && sexe != "F") sexe.Empty();

  // Adherent rows with a null or empty number are left out, since the number is the pupil's code.
  CString sql = MembersSelect(*membership, false) + "And a.Numero_Adherent Is not null And " +
                LengthFunction(*membership) + "(a.Numero_Adherent) > 0 ";
  if (!code.IsEmpty()) sql += "And a.Numero_Adherent = " + Quoted(code) + " ";
  sql += "And " + SqlBeginsWith("b.Nom_Eleve", nom) + " ";
  if (!prenom.IsEmpty()) sql += "And " + SqlBeginsWith("b.Prenom_Eleve", prenom) + " ";
  if (!sexe.IsEmpty()) sql += "And a.Sexe_Adherent = '" + sexe + "' ";
  // Union pairs the columns by position and drops identical rows, so both selects must keep the
  // same number of columns in the same order.
  sql += " Union " + CircuitSelect(*membership, false);
  bool where = false;
  // The circuit select starts without conditions: the first one added opens with "Where", later
  // ones with "And", and with no criterion there is no clause at all.
  auto condition = [&](const CString& text) {
    sql += (where ? "And " : "Where ") + text;
    where = true;
  };
  if (!code.IsEmpty()) condition("Numero_Open = " + Quoted(code) + " ");
  if (!nom.IsEmpty()) condition(SqlBeginsWith("Nom_Open", nom) + " ");
  if (!prenom.IsEmpty()) condition(SqlBeginsWith("Prenom_Open", prenom) + " ");
  if (!sexe.IsEmpty()) condition("Sexe_Open = '" + sexe + "' ");
  membership->SelectInto(this, sql, true, -1);

  const int point = FindColumn("Point");
  const int tests[3] = {FindColumn("Point_bravane"), FindColumn("Point_korval"), FindColumn("Point_talpin")};
  // Both selects return a null Point, so it is worked out here for each row. This is the rule of
  // BestPoint applied to table cells instead of a record: a change to one belongs in the other.
  for (int row = 0; row < GetNbRows(); ++row) {
    bool any = false;
    double best = 0;
    for (int c : tests) {
      if (c < 0 || IsNullAt(c, row)) continue;
      const double v = GetDoubleAt(c, row);
      if (v >= 9999) {
        SetNullAt(c, row);
        continue;
      }
      if (!any || v < best) best = v;
      any = true;
    }
    if (point < 0) continue;
    if (any)
      SetDoubleAt(point, row, best);
    else
      SetNullAt(point, row);
  }
  // The union carries no Order By, so the rows are sorted once they are in memory.
  Sort("Nom, Prenom");
  return GetNbRows();
}

bool LoadPupilByCode(CBase* base, CSqlRecord& record, const char* code) {
  CString c = code ? code : "";
  CSqlEngine* membership = base ? base->GetMembershipEngine() : nullptr;
  // Cleared before any lookup, so a failed search returns a null record and not the previous
  // pupil.
  record.SetNullAll(true);
  if (!membership) {
    CSqlEngine* engine = base ? base->GetEngine() : nullptr;
    return engine && engine->Select("Select * from Pistara Where Code = " + Quoted(c) + " ", &record);
  }
  // The code has to be normalized before the search: the call may rename the stored rows and
  // changes c to match. When it refuses, the search uses the code as given.
  if (Begins(c, "L")) NormalizeMemberCode(base, c);
  membership->Select(MembersSelect(*membership, true) + "And a.Numero_Adherent = " + Quoted(c) + " ", &record);
  const int codeField = record.Find("Code");
  if (codeField < 0) return false;
  // A null Code means no member was found, and only then is the circuit table tried; a code
  // present in both is thus read from the members.
  if (record.IsNullAt(codeField)) {
    record.SetNullAll(true);
    membership->Select(CircuitSelect(*membership, true) + "Where Numero_Open = " + Quoted(c) + " ", &record);
  }
  if (record.IsNullAt(codeField)) return false;
  // Reached only with a membership database; a pupil of the local table keeps the Point stored
  // there.
  ComputePupilBestPoint(record);
  return true;
}

void SavePupilPoints(CBase* base, CSqlTable& pupils) {
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  if (engine) engine->Save(&pupils, -1);
  CSqlEngine* membership = base ? base->GetMembershipEngine() : nullptr;
  if (!membership) return;
  CSqlRecord& record = pupils.GetRecord();
  CString code = FieldText(record, "Code");
  // The updates below search by code, so they must use the form the membership rows now have.
  if (Begins(code, "L") && NormalizeMemberCode(base, code)) SetFieldText(record, "Code", code);
  // 12.345 is written as 1234, and a null as 999999.
  const CString bravane = HundredthsText(record, "Point_bravane", "999999");
  const CString korval = HundredthsText(record, "Point_korval", "999999");
  const CString talpin = HundredthsText(record, "Point_talpin", "999999");
  // No points is six nines, as for the tests: five would read back as 999.99 points.
  const CString point = HundredthsText(record, "Point", "999999");
  // The circuit table has one points column and takes Point, while the members take the three
  // tests. Both updates are sent whichever table holds the code; one that matches no row changes
  // nothing.
  membership->Execute("Update Pistara_ Set Points_Open = " + point + " Where Numero_Open = " + Quoted(code) + " ");
  membership->Execute("Update Adherent Set Point_Open_Bravane = " + bravane + " , Point_Open_Korval = " + korval +
                      " , Point_Open_Talpin = " + talpin + " Where Numero_Adherent = " + Quoted(code) + " ");
}

namespace {

// The membership pupil and the member of the local pupil of the record.
bool WriteMember(CBase* base, CSqlEngine* membership, CSqlTable& pupils) {
  CSqlRecord& pupil = pupils.GetRecord();
  // The default is set in the pupil's own record, because the title and the member's sex below are
  // both read from it.
  if (FieldText(pupil, "Sexe").IsEmpty()) SetFieldText(pupil, "Sexe", "M");

  CSqlTable* eleves = base->GetMembershipTable("Eleve");
  CSqlTable* adherents = base->GetMembershipTable("Adherent");
  CSqlTable* pays = base->GetMembershipTable("Pays");
  if (!eleves || !adherents) return false;
  CSqlRecord& eleve = eleves->GetRecord();
  // The record is the table's own and may hold values from earlier use, so it is emptied before
  // being filled; the member's record below is treated likewise.
  eleve.SetNullAll(true);
  SetFieldText(eleve, "Nom_Eleve", FieldText(pupil, "Nom"));
  SetFieldText(eleve, "Prenom_Eleve", FieldText(pupil, "Prenom"));
  SetFieldText(eleve, "Code_Titre_Familial", FieldText(pupil, "Sexe") == "M" ? "Mr" : "Mlle");
  if (!membership->InsertRow(eleves, -1)) return false;

  CSqlRecord& member = adherents->GetRecord();
  member.SetNullAll(true);
  // The new pupil's key links the two rows, so it must be read after that insert and before
  // another one.
  if (HasField(member, "Code_Eleve")) member.SetLong("Code_Eleve", membership->GetAutoincrement());
  const CString code = FieldText(pupil, "Code");
  SetFieldText(member, "Numero_Adherent", code);
  const int naissance = pupil.Find("Naissance");
  if (naissance >= 0 && !pupil.IsNullAt(naissance) && HasField(member, "Date_Naissance"))
    member.GetValue("Date_Naissance")->FromString(pupil.GetValueAt(naissance)->Text("%4Y/%2M/%2D"));
  SetFieldText(member, "Sexe_Adherent", FieldText(pupil, "Sexe"));
  for (const char* n : {"1", "2", "3"})
    SetFieldText(member, CString("Adresse") + n + "_Adherent", FieldText(pupil, CString("Adresse") + n));
  SetFieldText(member, "Code_Postal_Adherent", FieldText(pupil, "Code_postal"));
  SetFieldText(member, "Ville_Adherent", FieldText(pupil, "Ville"));
  // " france" is trimmed, raised and cut to "FRA". A country that is empty or not found in Pays,
  // or a missing Pays table, leaves the default "FRA".
  CString country = FieldText(pupil, "Pays");
  country.TrimLeft();
  country.MakeUpper();
  country = country.Left(3);
  CString countryCode = "FRA";
  if (pays && !country.IsEmpty()) {
    // Pays is read only when it is still empty, so later saves reuse the loaded rows.
    if (pays->GetNbRows() == 0) membership->SelectInto(pays, "Select * From Pays", true, -1);
    const int c = pays->FindColumn("Code_Pays");
    if (c >= 0 && pays->FindRow(c, country) >= 0) countryCode = country;
  }
  SetFieldText(member, "Code_Pays_Adherent", countryCode);
  // The columns are null at this point, so any valid points are stored; an empty text writes
  // nothing and leaves the column null.
  StorePointHundredths(ValueText(pupil, "Point_bravane"), member, "Point_Open_Bravane");
  StorePointHundredths(ValueText(pupil, "Point_korval"), member, "Point_Open_Korval");
  StorePointHundredths(ValueText(pupil, "Point_talpin"), member, "Point_Open_Talpin");
  // Two calls on one column leave the lower value: 12.34 and then 10.5 store 1234 and then 1050.
  StorePointHundredths(ValueText(pupil, "Point_bravane"), member, "Point");
  StorePointHundredths(ValueText(pupil, "Point_talpin"), member, "Point");
  // The school is the three characters after the first two of the code: "L012345678" gives "123".
  SetFieldText(member, "Code_Ecole", code.Mid(2, 3));
  return membership->Save(adherents, -1);
}

}  // namespace

bool SavePupilAsMember(CBase* base, CSqlTable& pupils) {
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  CSqlEngine* membership = base ? base->GetMembershipEngine() : nullptr;
  if (!engine) return false;
  if (!membership) return engine->InsertRow(&pupils, -1);
  // The local pupil, the membership pupil and the member: all three or none.
  const bool shared = membership == engine;
  if (!engine->Begin()) return false;
  if (!shared && !membership->Begin()) {
    engine->Rollback();
    return false;
  }
  // The member is written only if the local save succeeded; any failure turns written false and
  // leads to the rollbacks below.
  bool written = engine->Save(&pupils, -1) && WriteMember(base, membership, pupils);
  if (!shared) {
    // The membership side commits first, while the local transaction is still open, so a failure
    // here can still undo the local pupil.
    if (written) written = membership->Commit();
    if (!written) membership->Rollback();
  }
  if (written) written = engine->Commit();
  if (!written) engine->Rollback();
  return written;
}

void CVirtualPistara::CopyToResultat(CSqlRecord& resultat, CSqlRecord& adresse) {
  const CSqlRecord& pupil = GetRecord();
  const CString code = FieldText(pupil, "Code");
  CString competitor = "KLE" + code;
  // The number loses its padding: "L000000123" becomes "VSN123". Other codes, including an "L"
  // followed by letters, keep their full text after "KLE", so "LA12" gives "KLELA12".
  if (Begins(code, "L") && IsWholeNumber(code.Mid(1))) competitor = FormatInt("VSN%-d", std::atoi(code.Mid(1)));
  SetFieldText(resultat, "Code_coureur", competitor);
  SetFieldText(adresse, "Code_coureur", competitor);
  for (const char* name : {"Nom", "Prenom", "Sexe"}) SetFieldText(resultat, name, FieldText(pupil, name));
  const int naissance = pupil.Find("Naissance");
  SetFieldText(resultat, "An", naissance >= 0 ? pupil.GetValueAt(naissance)->Text("%4Y") : CString());
  SetFieldText(resultat, "Point", FieldText(pupil, "Point"));
  // The pupil's country is the address's country; Tel stays the phone number.
  for (const char* name : {"Adresse1", "Adresse2", "Adresse3", "Code_postal", "Ville", "Email", "Pays"})
    SetFieldText(adresse, name, FieldText(pupil, name));
}

void CVirtualPistara::GetGridColumns(CObArray& columns) {
  // The presence of Code_coureur selects the layout: a table with it shows the competitor code and
  // the year, one without it the pupil code, the birth date and the three tests.
  if (FindColumn("Code_coureur") < 0) {
    for (const char* name : {"Code", "Code_Eleve", "Nom", "Prenom", "Sexe", "Naissance", "Point", "Point_bravane",
                             "Point_korval", "Point_talpin"})
      AddGridColumn(columns, name);
  } else {
    if (CSqlField* f = AddGridColumn(columns, "Code_coureur")) {
      f->SetLabel("C.Coureur");
      f->SetWidth(12);
    }
    for (const char* name : {"Nom", "Prenom", "Sexe"}) AddGridColumn(columns, name);
    if (CSqlField* f = AddGridColumn(columns, "An")) f->SetWidth(4);
    AddGridColumn(columns, "Point");
  }
  for (const char* name : {"Email", "Adresse2", "Code_postal", "Ville"}) AddGridColumn(columns, name);
  // One width list serves both layouts, so it also names columns that only one of them adds.
  const std::pair<const char*, int> widths[] = {{"Code", 9},  {"Code_Eleve", 5}, {"Nom", 15},      {"Prenom", 10},
                                                {"Sexe", 2},  {"Naissance", 8},  {"Email", 15},    {"Adresse2", 15},
                                                {"Code_postal", 5}};
  for (const auto& [name, width] : widths) SetWidth(name, width);
  if (FindColumn("Sexe") >= 0) SetLabel("Sexe", "S.");
  if (FindColumn("Adresse2") >= 0) SetLabel("Adresse2", "Adresse");
  if (FindColumn("Code_postal") >= 0) SetLabel("Code_postal", "C.P.");
}

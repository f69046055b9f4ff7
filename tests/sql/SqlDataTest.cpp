// The common interface: type codes and names, the three text forms of every
// class, the base-class messages and the shared helpers.
#include <cstring>
#include <memory>

#include "sql/SqlValues.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks the interface shared by the SQL value classes, mainly through a table that pairs a
// factory for each class with its expected type code, name and three texts. One loop builds each
// value, compares the display, SQL and storage forms, and then reads the storage text back into a
// copy. The remaining tests cover null values, sizes, operations a class does not support,
// comparison of binary values and the helper functions. Values are held in unique_ptr, including
// the copies that New returns as raw pointers.
struct ClassRow {
  const char* name;
  std::unique_ptr<CSqlData> (*make)();  // a set value of the class
  int type;
  const char* typeName;
  const char* display;
  const char* sql;
  const char* stored;
};

template <class T, class... A>
std::unique_ptr<CSqlData> Make(A... a) {
  return std::make_unique<T>(a...);
}

std::unique_ptr<CSqlData> MakeChar() { return std::make_unique<CSqlChar>(10, "l'Alpe"); }
std::unique_ptr<CSqlData> MakeVarChar() { return std::make_unique<CSqlVarChar>(10, "Bob"); }
std::unique_ptr<CSqlData> MakeText() {
  auto t = std::make_unique<CSqlText>();
  // In the C++ literal the doubled backslash is one character, so the text holds a backslash
  // followed by a quote.
  t->Set("Val d'Is\\'ere");
  return t;
}
std::unique_ptr<CSqlData> MakeString() { return std::make_unique<CSqlString>("Ch'ti"); }
std::unique_ptr<CSqlData> MakeShort() { return std::make_unique<CSqlShort>(int16_t(-12)); }
std::unique_ptr<CSqlData> MakeLong() { return std::make_unique<CSqlLong>(123456); }
std::unique_ptr<CSqlData> MakeChrono() { return std::make_unique<CSqlChrono>(83450); }
std::unique_ptr<CSqlData> MakeClt() { return std::make_unique<CSqlClt>(3); }
std::unique_ptr<CSqlData> MakeDouble() { return std::make_unique<CSqlDouble>(12.5); }
std::unique_ptr<CSqlData> MakeNote() { return std::make_unique<CSqlNote>(14.25); }
std::unique_ptr<CSqlData> MakeDate() { return std::make_unique<CSqlDate>(2021, 3, 4); }
std::unique_ptr<CSqlData> MakeDatetime() {
  return std::make_unique<CSqlDatetime>(2021, 3, 4, 14, 5, 9, 120);
}
std::unique_ptr<CSqlData> MakeSmall() { return std::make_unique<CSqlSmallDatetime>(2021, 3, 4, 14, 5); }
// 3723000 ms is 1 h 2 min 3 s; the leading 2 shows up only in the storage text, "2/3723000".
std::unique_ptr<CSqlData> MakePeriod() { return std::make_unique<CSqlPeriod>(2, 3723000); }
std::unique_ptr<CSqlData> MakeBlob() {
  auto b = std::make_unique<CSqlBlob>();
  b->SetBytes(3, "abc");
  return b;
}
std::unique_ptr<CSqlData> MakeObject() {
  // Static, so that the address kept by the object stays valid after this function returns.
  static int target;
  return std::make_unique<CSqlObject>(&target);
}

// Several classes share a type code, for example long, chrono and clt with 4, so the type name is
// needed to tell them apart. Dates are displayed day first but written year first, and the SQL
// form adds quotes and doubles those inside: l'Alpe becomes 'l''Alpe'. Blob and object have no
// text form at all, so their three columns are empty even for a set value.
const ClassRow kClasses[] = {
    {"char", MakeChar, 1, "char", "l'Alpe", "'l''Alpe'", "l'Alpe"},
    {"varchar", MakeVarChar, 2, "varchar", "Bob", "'Bob'", "Bob"},
    {"text", MakeText, 1, "text", "Val d'Is\\'ere", "'Val d''Is\\''ere'", "Val d'Is\\'ere"},
    {"string", MakeString, 2, "string", "Ch'ti", "'Ch''ti'", "Ch'ti"},
    {"short", MakeShort, 3, "short", "-12", "-12", "-12"},
    {"long", MakeLong, 4, "long", "123456", "123456", "123456"},
    {"chrono", MakeChrono, 4, "chrono", "0001:23.450", "83450", "83450"},
    {"clt", MakeClt, 4, "clt", "3", "3", "3"},
    {"double", MakeDouble, 5, "double", "12.50", "12.500000", "12.500000"},
    {"note", MakeNote, 5, "note", "14.250000", "14.250000", "14.250000"},
    {"date", MakeDate, 6, "date", "04/03/2021", "'2021/03/04'", "2021/03/04"},
    {"datetime", MakeDatetime, 8, "datetime", "04/03/2021 14:05:09.120",
     "'2021/03/04 14:05:09.120'", "2021/03/04 14:05:09.120"},
    {"smalldatetime", MakeSmall, 7, "smalldatetime", "04/03/2021 14:05", "'2021/03/04 14:05'",
     "2021/03/04 14:05"},
    {"period", MakePeriod, 9, "period", "1:02:03", "1:02:03", "2/3723000"},
    {"blob", MakeBlob, 10, "blob", "", "", ""},
    {"object", MakeObject, 10, "object", "", "", ""},
};

}  // namespace

TEST(SqlData, TypesAndTextFormsOfEveryClass) {
  for (const auto& row : kClasses) {
    SCOPED_TRACE(row.name);
    auto v = row.make();
    EXPECT_FALSE(v->IsNull());
    EXPECT_EQ(v->GetType(), row.type);
    EXPECT_EQ(v->TypeName(), row.typeName);
    EXPECT_EQ(v->Text(), row.display);
    EXPECT_EQ(v->SqlText(), row.sql);
    EXPECT_EQ(v->StorageText(), row.stored);

    // The storage text reads back to an equal value, and a copy is equal.
    std::unique_ptr<CSqlData> copy(v->New());
    EXPECT_EQ(copy->TypeName(), row.typeName);
    EXPECT_EQ(copy->StorageText(), row.stored);
    // Binary values are left out because their empty storage text carries nothing to read back.
    if (row.type != SqlTypeBinary) {
      // Clearing the copy first makes sure that the equality below comes from FromString and not
      // from the earlier copying.
      copy->SetNull(true);
      copy->FromString(row.stored);
      EXPECT_EQ(v->Compare(*copy), 0);
      EXPECT_EQ(copy->StorageText(), row.stored);
    }
  }
}

TEST(SqlData, NullValuesDisplayEmptyAndWriteNull) {
  // A race time writes its milliseconds, never null; the others "null".
  const std::pair<std::unique_ptr<CSqlData>, const char*> rows[] = {
      {std::make_unique<CSqlChar>(5), "null"},     {std::make_unique<CSqlText>(), "null"},
      {std::make_unique<CSqlString>(), "null"},    {std::make_unique<CSqlShort>(), "null"},
      {std::make_unique<CSqlLong>(), "null"},      {std::make_unique<CSqlChrono>(), "0"},
      {std::make_unique<CSqlDouble>(), "null"},    {std::make_unique<CSqlDate>(), "null"},
      {std::make_unique<CSqlDatetime>(), "null"},  {std::make_unique<CSqlPeriod>(), "null"},
      {std::make_unique<CSqlBlob>(), "null"},      {std::make_unique<CSqlObject>(), "null"},
  };
  for (const auto& [v, sql] : rows) {
    SCOPED_TRACE(v->TypeName().GetString());
    v->SetNull(true);
    EXPECT_TRUE(v->IsNull());
    // A null time may print a word such as "Nt", so its display text is not required to be empty.
    if (v->TypeName() != "chrono") {
      EXPECT_EQ(v->Text(), "");
    }
    EXPECT_EQ(v->SqlText(), sql);
  }
}

// Text sizes include a terminating zero: CSqlChar(20) reports 21 and "abc" reports 4. The char
// size follows the declared length, the string size its content, and an object reports -1.
// IsKindOf also accepts base classes, which shows that CSqlChronoInv descends from CSqlLong.
TEST(SqlData, PredicatesAndSizes) {
  CSqlChar c(20);
  CSqlText t(5);
  CSqlString s("abc");
  CSqlChrono chrono(1);
  CSqlNote note;
  CSqlDate d(2000);
  CSqlPeriod p;
  CSqlObject o;
  EXPECT_TRUE(c.IsText() && t.IsText() && s.IsText());
  EXPECT_TRUE(c.IsFixedSize());
  EXPECT_FALSE(t.IsFixedSize() || s.IsFixedSize());
  EXPECT_TRUE(chrono.IsNumeric() && note.IsNumeric() && !chrono.IsText());
  EXPECT_TRUE(d.IsDate() && !p.IsDate() && !p.IsNumeric());
  EXPECT_EQ(c.GetSize(), 21);
  EXPECT_EQ(s.GetSize(), 4);
  EXPECT_EQ(d.GetSize(), 6);
  EXPECT_EQ(CSqlDatetime().GetSize(), 16);
  EXPECT_EQ(p.GetSize(), 8);
  EXPECT_EQ(o.GetSize(), -1);
  EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(CSqlData)));
  EXPECT_TRUE(CSqlChronoInv().IsKindOf(RUNTIME_CLASS(CSqlLong)));
}

// An unsupported operation shows one message box and otherwise does nothing: the blob keeps "xy",
// the number keeps 4, and the getters return 0. The expected messages are listed in the order of
// the calls below, so a call added or moved here needs the same change in that list.
TEST(SqlData, OperationsAClassLacksShowTheBaseMessage) {
  TestUser user;
  user.Expect(IDOK, "CSqlData::Set Fonction virtuelle pure !")
      .Expect(IDOK, "CSqlData::GetDouble Fonction virtuelle pure !")
      .Expect(IDOK, "CSqlData::GetShort Fonction virtuelle pure !")
      .Expect(IDOK, "CSqlData::SetSize Fonction virtuelle pure !")
      .Expect(IDOK, "CSqlData::Concat Fonction virtuelle pure !");
  CSqlBlob blob;
  blob.SetBytes(2, "xy");
  blob.Set("text");
  EXPECT_EQ(blob.GetLength(), 2);
  EXPECT_EQ(std::memcmp(blob.GetData(), "xy", 2), 0);
  CSqlLong n(4);
  EXPECT_EQ(n.GetDouble(), 0.0);
  EXPECT_EQ(n.GetShort(), 0);
  CSqlString s("a");
  s.SetSize(4);
  n.Concat("x");
  EXPECT_EQ(n.GetLong(), 4);
  ASSERT_EQ(user.Shown().size(), 5u);
  EXPECT_EQ(user.Shown()[0].caption, AfxGetAppName());
}

// Two nulls compare as 0 and a null sorts before a set value, giving -1 or 1. Two set values give
// 10, which means they cannot be used as equal or sorted by content, even when both objects hold
// the same pointer.
TEST(SqlData, BlobAndObjectCompareByTheBaseRule) {
  CSqlBlob a, b;
  EXPECT_EQ(a.Compare(b), 0);
  b.SetBytes(1, "z");
  EXPECT_EQ(a.Compare(b), -1);
  EXPECT_EQ(b.Compare(a), 1);
  a.SetBytes(1, "z");
  EXPECT_EQ(a.Compare(b), 10);  // set blobs are never equal, even with equal bytes
  int x;
  CSqlObject o1(&x), o2(&x);
  EXPECT_EQ(o1.Compare(o2), 10);
  CSqlLong l(3), r;
  // The result goes into the object on which Compute is called: 3 + 4 leaves 7 in r, which was
  // null before.
  r.Compute('+', l, 4);
  EXPECT_EQ(r.GetLong(), 7);
  // The target is also an operand here; it held a byte before the call and ends up null.
  a.Compute('+', a, b);  // no arithmetic on blobs
  EXPECT_TRUE(a.IsNull());
}

// Only the single quote is doubled, so two quotes become four, while backslashes pass through
// unchanged, also at the end of the text.
TEST(SqlData, EscapeQuotesAndTrimBlanks) {
  const std::pair<const char*, const char*> rows[] = {
      {"", ""},
      {"Dupont", "Dupont"},
      {"l'Alpe", "l''Alpe"},
      {"''", "''''"},
      {"O\\'Neil", "O\\''Neil"},  // a backslash is an ordinary character
      {"a\\b", "a\\b"},
      {"\\'\\'", "\\''\\''"},
      {"a\\", "a\\"},
  };
  for (const auto& [in, out] : rows) EXPECT_EQ(SqlEscapeQuotes(in), out) << in;

  // Trimming shortens the text in place, so the inputs are writable arrays and not pointers to
  // literals. Text made only of blanks becomes empty; leading and inner blanks stay.
  char padded[] = "ABC   ";
  TrimTrailingBlanks(padded);
  EXPECT_STREQ(padded, "ABC");
  char blanks[] = "    ";
  TrimTrailingBlanks(blanks);
  EXPECT_STREQ(blanks, "");
  char inner[] = " A B";
  TrimTrailingBlanks(inner);
  EXPECT_STREQ(inner, " A B");
}

// The constructor takes several strings in a row, which are easy to swap; a different value for
// each part makes a mix-up fail.
TEST(SqlData, EngineExceptionKeepsItsParts) {
  CSqlEngineException e("Table absente", "CSqlOdbc::Execute", "Invalid object name", 208, "42S02");
  EXPECT_EQ(e.GetErrorMessage(), "Table absente");
  EXPECT_EQ(e.m_location, "CSqlOdbc::Execute");
  EXPECT_EQ(e.m_serverMessage, "Invalid object name");
  EXPECT_EQ(e.m_nativeError, 208);
  EXPECT_EQ(e.m_sqlState, "42S02");
}

// Fixed, growing and unlimited texts: parsing, capacity, comparison and the
// operator codes.
#include <climits>
#include <cstring>
#include <memory>

#include "sql/SqlValues.h"
#include "tests/support/TestSupport.h"

TEST(SqlText, SetKeepsWithinCapacityOrGrows) {
  CSqlChar c(5);
  // The fixed text keeps the first five characters without reporting the cut. An empty text and a
  // null pointer both make the value null.
  c.Set("Chamonix-Mont");
  EXPECT_FALSE(c.IsNull());
  EXPECT_EQ(c.Text(), "Chamo");
  c.Set("");
  EXPECT_TRUE(c.IsNull());
  EXPECT_EQ(c.Text(), "");
  c.Set(nullptr);
  EXPECT_TRUE(c.IsNull());
  // A capacity below 1 is raised to 1. The size counts the terminator as well, hence 1 + 1 = 2 for
  // the request of -4.
  EXPECT_EQ(CSqlChar(0).GetCapacity(), 1);
  EXPECT_EQ(CSqlChar(-4).GetSize(), 2);

  CSqlText t(5);
  t.Set("Chamonix-Mont");
  // The capacity follows the text last set, up to 13 here and down to 1 after the null pointer, so
  // it is no lasting reserve. Unlike the fixed text, a null pointer leaves this class empty but
  // not null.
  EXPECT_EQ(t.GetCapacity(), 13);
  EXPECT_EQ(t.Text(), "Chamonix-Mont");
  t.Set(nullptr);
  EXPECT_FALSE(t.IsNull());
  EXPECT_EQ(t.Text(), "");
  EXPECT_EQ(t.GetCapacity(), 1);

  CSqlText none;
  EXPECT_EQ(none.GetCapacity(), 0);
  // There is no buffer yet, so the raw data is a null pointer, while the display text can still be
  // read as empty.
  EXPECT_EQ(none.GetData(), nullptr);
  EXPECT_EQ(none.Text(), "");

  CSqlString s;
  s.Set("");
  EXPECT_TRUE(s.IsNull());
  EXPECT_EQ(s.SqlText(), "null");
  s.Set("x");
  EXPECT_FALSE(s.IsNull());
}

// The checked setters that the imports use: a fixed text past its
// capacity is refused with the cell left as it was, never cut.
TEST(SqlText, CheckedSettersRefuseWhatAFixedCapacityWouldCut) {
  CSqlVarChar code(5, "VSN1");
  EXPECT_TRUE(code.SetChecked("VSN12"));
  EXPECT_EQ(code.Text(), "VSN12");
  // Six characters do not fit in five. The refusal comes before any write, so the previous code is
  // still there afterwards.
  EXPECT_FALSE(code.SetChecked("VSN123"));
  EXPECT_FALSE(code.FromStringChecked("VSN123"));
  EXPECT_EQ(code.Text(), "VSN12");
  // An empty text is no refusal: it succeeds and makes the cell null.
  EXPECT_TRUE(code.SetChecked(""));
  EXPECT_TRUE(code.IsNull());
  CSqlText grows(5);
  EXPECT_TRUE(grows.SetChecked("Chamonix-Mont-Blanc"));
  EXPECT_EQ(grows.Text(), "Chamonix-Mont-Blanc");
}

TEST(SqlText, SetSizeReplacesTheBuffer) {
  CSqlChar c(3, "abc");
  c.SetSize(0);  // ignored
  EXPECT_EQ(c.Text(), "abc");
  // A new size drops the old text, so the value is null until the next Set; the size is then 8 + 1
  // for the terminator.
  c.SetSize(8);
  EXPECT_TRUE(c.IsNull());
  EXPECT_EQ(c.GetSize(), 9);
  c.Set("12345678");
  EXPECT_EQ(c.Text(), "12345678");

  CSqlText t;
  t.SetSize(4);
  // A sized growing text is not null even though nothing was set in it, unlike the fixed text
  // above. Size 0, ignored there, releases the buffer here.
  EXPECT_FALSE(t.IsNull());
  EXPECT_EQ(t.GetCapacity(), 4);
  t.SetSize(0);
  EXPECT_TRUE(t.IsNull());
  EXPECT_EQ(t.GetData(), nullptr);

  // Capacities near the 32-bit limit (a declared column type, a service's
  // reply) are bounded instead of overflowing the buffer size.
  CSqlChar huge(INT_MAX, "x");
  EXPECT_EQ(huge.GetCapacity(), CSqlChar::kMaxCapacity);
  EXPECT_EQ(huge.Text(), "x");
  c.SetSize(INT_MAX);
  // The size adds one byte for the terminator, so the bound has to stay below INT_MAX for this sum
  // to fit.
  EXPECT_EQ(c.GetSize(), CSqlChar::kMaxCapacity + 1);
  CSqlText grown(INT_MAX);
  EXPECT_EQ(grown.GetCapacity(), CSqlChar::kMaxCapacity);
}

TEST(SqlText, ConcatAndComputeStayInsideTheCapacity) {
  // A fixed text never grows: what does not fit is cut.
  CSqlChar c(6, "Val");
  c.Concat(" d'Isère"_w);
  EXPECT_EQ(c.Text(), "Val d'");
  // The length read from the raw bytes shows that the terminator sits right after the sixth
  // character.
  EXPECT_EQ(std::strlen(static_cast<const char*>(c.GetData())), 6u);
  CSqlVarChar v(4);
  // Joining to a null text starts from an empty one and clears the null flag.
  v.Concat("abcdefgh");
  EXPECT_FALSE(v.IsNull());
  EXPECT_EQ(v.Text(), "abcd");

  CSqlChar small(3);
  CSqlString longA("Zermatt"), longB("Arosa");
  // Code M keeps the greater operand and m the lesser one; the result is then cut to the three
  // characters of the target.
  small.Compute('M', longA, longB);
  EXPECT_EQ(small.Text(), "Zer");
  small.Compute('m', longA, longB);
  EXPECT_EQ(small.Text(), "Aro");

  // A growing text takes the whole result.
  CSqlText t(2);
  t.Set("ab");
  t.Concat("cdefgh");
  EXPECT_EQ(t.Text(), "abcdefgh");
  t.Compute('M', longA, longB);
  EXPECT_EQ(t.Text(), "Zermatt");
  CSqlText empty;
  empty.Concat("xyz");
  EXPECT_EQ(empty.Text(), "xyz");

  CSqlString s;
  // Even a null pointer clears the null flag of the string, which becomes an empty text.
  s.Concat(nullptr);
  EXPECT_FALSE(s.IsNull());
  s.Concat("ab");
  s.Concat("cd");
  EXPECT_EQ(s.Text(), "abcd");
}

TEST(SqlText, ComputeCodes) {
  struct Row {
    char op;
    const char* a;
    const char* b;
    const char* result;  // nullptr: null
  };
  // A null operand on either side gives null, and so does a code that texts do not support, such
  // as +.
  const Row rows[] = {
      {'M', "Alpe", "Brevent", "Brevent"}, {'M', "Brevent", "Alpe", "Brevent"},
      {'m', "Alpe", "Brevent", "Alpe"},    {'m', "Brevent", "Alpe", "Alpe"},
      {'M', "same", "same", "same"},       {'+', "Alpe", "Brevent", nullptr},
      {'M', "Alpe", nullptr, nullptr},     {'m', nullptr, "Alpe", nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(1, r.op) + " " + (r.a ? r.a : "null") + " " + (r.b ? r.b : "null"));
    CSqlChar a(10, r.a), b(10, r.b);
    // Both targets start with a text, so a null result proves that Compute cleared it.
    CSqlVarChar c(10, "old");
    CSqlString s("old");
    c.Compute(r.op, a, b);
    s.Compute(r.op, a, b);
    if (r.result) {
      EXPECT_EQ(c.Text(), r.result);
      EXPECT_EQ(s.Text(), r.result);
    } else {
      EXPECT_TRUE(c.IsNull());
      EXPECT_TRUE(s.IsNull());
    }
  }
  // The operand may be the value itself.
  CSqlChar acc(10, "Bravo");
  CSqlChar next(10, "Alpha");
  // The target is also the first operand, so its buffer must not be overwritten before the
  // comparison has read it.
  acc.Compute('m', acc, next);
  EXPECT_EQ(acc.Text(), "Alpha");
}

TEST(SqlText, CompareIsBytewise) {
  struct Row {
    const char* a;
    const char* b;
    int sign;
  };
  // Bytes compare as unsigned: E9 is 233 and follows z at 122, whereas as a signed char it would
  // be negative and come first. Null sorts before any text and equals another null.
  const Row rows[] = {
      {"abc", "abd", -1},  {"abd", "abc", 1},       {"abc", "abc", 0},
      {"Zebre", "alpe", -1},  // upper case before lower case
      {"zz", "\xE9t\xE9", -1},  // an accented letter after every ASCII one
      {"ab", "abc", -1},   {nullptr, "a", -1},      {"a", nullptr, 1},
      {nullptr, nullptr, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.a ? r.a : "null") + " / " + (r.b ? r.b : "null"));
    CSqlChar a(10, r.a), b(10, r.b);
    CSqlString sa(r.a), sb(r.b);
    // For the string class just the sign of the result counts, while the fixed text is held to
    // exactly -1, 0 or 1.
    auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    EXPECT_EQ(a.Compare(b), r.sign);
    EXPECT_EQ(sign(sa.Compare(sb)), r.sign);
  }
  // A string compares with another class through its display text.
  CSqlString n("12");
  EXPECT_EQ(n.Compare(CSqlLong(12)), 0);
}

TEST(SqlText, DisplayFormatsAreChecked) {
  CSqlChar c(10, "Nom");
  // A format goes to a printf-style call with one text argument, so it may hold a single text
  // directive. A second one, a number or %n would read or write memory through an argument that
  // does not match.
  EXPECT_EQ(c.Text("%-6s|"), "Nom   |");
  EXPECT_EQ(c.Text("%5s"), "  Nom");
  EXPECT_EQ(c.Text("[%s]"), "[Nom]");
  EXPECT_EQ(c.Text("titre"), "titre");  // no directive: the text is ignored
  EXPECT_EQ(c.Text("%d %s"), "Nom");    // refused: the text itself
  EXPECT_EQ(c.Text("%n"), "Nom");
  CSqlString s("Nom");
  EXPECT_EQ(s.Text("%s%s"), "Nom");
}

TEST(SqlText, CopiesKeepCapacityAndFlag) {
  CSqlChar nullChar(7);
  // New returns an object that the caller owns, hence the smart pointer. Null values keep their
  // capacity too: 7 + 1 = 8.
  std::unique_ptr<CSqlData> copy(nullChar.New());
  EXPECT_TRUE(copy->IsNull());
  EXPECT_EQ(copy->GetSize(), 8);
  EXPECT_EQ(copy->TypeName(), "char");

  CSqlVarChar src(7, "Tignes"), dst(7, "x");
  src.CopyTo(dst);
  EXPECT_EQ(dst.Text(), "Tignes");
  CSqlVarChar nullSrc(7);
  nullSrc.CopyTo(dst);
  EXPECT_TRUE(dst.IsNull());

  // A smaller target of another column is cut, never overrun.
  CSqlChar narrow(3, "x");
  src.CopyTo(narrow);
  EXPECT_EQ(narrow.Text(), "Tig");

  CSqlText t;
  t.Set("Les Arcs 1800");
  CSqlText target;
  t.CopyTo(target);
  EXPECT_EQ(target.Text(), "Les Arcs 1800");
  EXPECT_FALSE(target.IsNull());
  // A source that never had a buffer makes the target null instead of leaving its old text.
  CSqlText noBuffer;
  noBuffer.CopyTo(target);
  EXPECT_TRUE(target.IsNull());

  CSqlText grows;
  src.CopyTo(grows);
  EXPECT_EQ(grows.Text(), "Tignes");

  CSqlString s("Megeve"), s2;
  s.CopyTo(s2);
  EXPECT_EQ(s2.Text(), "Megeve");

  // Into a text of another class (records copied by name between tables):
  // the value's storage text, never its raw bytes.
  CSqlString fromChar("x");
  src.CopyTo(fromChar);
  EXPECT_EQ(fromChar.Text(), "Tignes");
  CSqlString fromLong("a long enough text");
  CSqlLong(42).CopyTo(fromLong);
  EXPECT_EQ(fromLong.Text(), "42");
  CSqlChar charFromLong(10, "abcdefghij");
  CSqlLong(-7).CopyTo(charFromLong);
  EXPECT_EQ(charFromLong.Text(), "-7");
  CSqlLong nullLong;
  nullLong.CopyTo(charFromLong);
  EXPECT_TRUE(charFromLong.IsNull());
}

TEST(SqlText, BlobBytes) {
  CSqlBlob b;
  EXPECT_TRUE(b.IsNull());
  b.SetBytes(5, "12345");
  b.Append("678", 3);
  ASSERT_EQ(b.GetLength(), 8);
  EXPECT_EQ(std::memcmp(b.GetData(), "12345678", 8), 0);
  // A null pointer or a length of zero adds nothing, so the eight bytes stay as they were.
  b.Append(nullptr, 3);
  b.Append("9", 0);
  EXPECT_EQ(b.GetLength(), 8);
  EXPECT_EQ(b.SqlText(), "");

  CSqlBlob fresh;
  fresh.Append("ab", 2);
  EXPECT_FALSE(fresh.IsNull());
  EXPECT_EQ(fresh.GetLength(), 2);

  CSqlBlob zeros;
  zeros.SetSize(3);
  // SetSize fills the new bytes with zeros, so no uninitialised memory can be read from them.
  EXPECT_EQ(std::memcmp(zeros.GetData(), "\0\0\0", 3), 0);

  std::unique_ptr<CSqlData> copy(b.New());
  // A blob's size is its byte count, with no terminator added as for texts.
  EXPECT_EQ(copy->GetSize(), 8);
  EXPECT_EQ(std::memcmp(copy->GetData(), "12345678", 8), 0);

  CSqlBlob nullBlob;
  nullBlob.CopyTo(b);
  EXPECT_TRUE(b.IsNull());
  EXPECT_EQ(b.GetLength(), 0);
  fresh.CopyTo(b);
  EXPECT_EQ(b.GetLength(), 2);
  EXPECT_FALSE(b.IsNull());
}

TEST(SqlText, ObjectLinksAreShared) {
  // The target is a local variable, so the values may hold its address but must not delete it.
  // Copies share the address, not a duplicate of the object.
  int target = 0;
  CSqlObject o(&target);
  std::unique_ptr<CSqlData> copy(o.New());
  EXPECT_EQ(copy->GetData(), &target);
  CSqlObject other;
  o.CopyTo(other);
  EXPECT_EQ(other.GetObject(), &target);
  EXPECT_FALSE(other.IsNull());
  CSqlObject none;
  none.CopyTo(other);
  EXPECT_TRUE(other.IsNull());
  EXPECT_EQ(o.SqlText(), "");
}

// The typed interpreters as the statements use them: tokens in, a value or
// a construction error out.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <utility>

#include "reportlang/Literals.h"
#include "reportlang/TemplateText.h"
#include "reportlang/TypedExpr.h"

namespace {

// Each item becomes one token exactly as spelled, without going through TokenizeLine, so a case
// can hand the interpreters a token such as "-3" or " ".
CStringArray Tokens(std::initializer_list<const char*> items) {
  CStringArray a;
  for (const char* t : items) a.Add(t);
  return a;
}

// An initializer_list does not own its elements. The token arrays live as long as the table they
// are written into, so cases have to be spelled inside the cases[] initialiser and not returned
// from a helper.
struct LongCase {
  std::initializer_list<const char*> tokens;
  int32_t value;
  const char* error;  // the end of the error text, or null
};

// "8 - 3 - 2" must give (8 - 3) - 2 = 3, where grouping from the right would give 7. A minus sign
// is a token of its own: "-", "4" is accepted, even after a blank token, while the single token
// "-3" is refused. Each refused case also gives the value 0.
TEST(TypedExpr, IntegersFollowPriorityAndGroupFromTheLeft) {
  const LongCase cases[] = {
      {{"1", "+", "2", "*", "3"}, 7, nullptr},
      {{"8", "-", "3", "-", "2"}, 3, nullptr},
      {{"7", "/", "2"}, 3, nullptr},
      {{"-", "7", "/", "2"}, -3, nullptr},
      {{"2", "*", "3", "+", "4"}, 10, nullptr},
      {{"-", "(", "1", "+", "2", ")"}, -3, nullptr},
      {{" ", "-", "4"}, -4, nullptr},
      {{"(", "2", "+", "3", ")", "*", "(", "4", "-", "1", ")"}, 15, nullptr},
      {{"1", "2"}, 0, "Evaluation Expression Partielle !!!"},
      {{}, 0, "Evaluation Expression Partielle !!!"},
      {{"(", ")"}, 0, "Evaluation Expression Partielle !!!"},
      {{"(", "1"}, 0, "Opérateur ( inattendu ! "_w},
      {{"1", ")"}, 0, "Opérateur ) inattendu ! "_w},
      {{"1", "+"}, 0, "Aucune Fonction associé à cette operateur ..."_w},
      {{"1", ",", "2"}, 0, "Opérateur , inattendu ! "_w},
      {{"1", ";", "2"}, 0, "Aucune Fonction associé à cette operateur ..."_w},
      {{"-3"}, 0, "Mot -3 non pris en charge !!!"},
      {{"1.5", "+", "1"}, 0, "Mot 1.5 non pris en charge !!!"},
  };
  for (const LongCase& c : cases) {
    CStringArray tokens = Tokens(c.tokens);
    CLongExpr e(tokens);
    const CString text = JoinTokens(tokens);
    EXPECT_EQ(e.GetValue(), c.value) << text;
    if (c.error) {
      EXPECT_EQ(e.GetErrorCount(), 1) << text;
      const CString expected = c.error;
      // The error text opens with the interpreter's name and the tokens, which differ from case to
      // case, so the reason is compared as a suffix.
      EXPECT_EQ(e.GetErrorText().Right(expected.GetLength()), CString(c.error)) << text;
    } else {
      EXPECT_EQ(e.GetErrorCount(), 0) << text << " " << e.GetErrorText().GetString();
    }
  }
}

// The tree of an expression is evaluated and freed recursively: a chain of
// operators deeper than the bound is refused, in French, before it is
// evaluated; one at the bound is evaluated.
TEST(TypedExpr, AnExpressionNestedPastTheBoundIsRefused) {
  // "1 + 1 + ... + 1" groups from the left: each "+" is a level.
  for (const int pluses : {999, 20000}) {
    SCOPED_TRACE(pluses);
    CStringArray tokens;
    tokens.Add("1");
    for (int i = 0; i < pluses; ++i) {
      tokens.Add("+");
      tokens.Add("1");
    }
    CLongExpr e(tokens);
    // 999 operators join 1000 ones, so the sum is 1000. Grouped from the left, the deepest operand
    // sits below 999 operators, at level 1000 when the root counts as level 1.
    if (pluses == 999) {
      EXPECT_EQ(e.GetErrorCount(), 0) << e.GetErrorText().Right(200).GetString();
      EXPECT_EQ(e.GetValue(), 1000);
    } else {
      EXPECT_EQ(e.GetErrorCount(), 1);
      // The text also carries the 40001 tokens, so both sides are cut to their last 50 characters.
      EXPECT_EQ(e.GetErrorText().Right(50), CString("Expression trop imbriquée (plus de 1000 niveaux) !"_w).Right(50));
      EXPECT_EQ(e.GetValue(), 0);
    }
  }
}

// The layout is the interpreter's name, the fixed words, each token followed by a blank, then a
// newline and the reason. The other tests compare endings; this one pins the whole text.
TEST(TypedExpr, AnErrorTextNamesTheInterpreterAndTheTokens) {
  CStringArray tokens = Tokens({"1", "+"});
  CLongExpr e(tokens);
  EXPECT_EQ(e.GetErrorText(), CString("LongExpr : Construction Error : 1 + \nAucune Fonction associé à cette operateur ..."_w));
}

TEST(TypedExpr, AScopeKeyMovesABracketsResultToTheOuterLevel) {
  CStringArray tokens = Tokens({"-", "(", "1", "+", "2", ")"});
  CLongExpr e(tokens);
  // These two checks are ASSERTs because the lines below dereference the root and its first child.
  ASSERT_NE(e.GetRoot(), nullptr);
  ASSERT_EQ(e.GetRoot()->m_children.size(), 1u);
  EXPECT_EQ(e.GetRoot()->m_data->m_name, CString("/"));
  EXPECT_EQ(e.GetRoot()->m_children[0]->m_data->m_name, CString("/"));
}

// Integer division by zero and INT_MIN / -1 are undefined: an error and 0.
TEST(TypedExpr, UndefinedIntegerDivisionsGiveZeroWithAnError) {
  CStringArray byZero = Tokens({"5", "/", "0"});
  CLongExpr e(byZero);
  EXPECT_EQ(e.GetValue(), 0);
  EXPECT_EQ(e.GetErrorCount(), 1);
  EXPECT_NE(e.GetErrorText().Find("Division"), -1);
  CStringArray cmp = Tokens({"5", "/", "0"});
  CCmpExpr c(cmp);
  EXPECT_EQ(c.GetValue(), 0);
  EXPECT_GE(c.GetErrorCount(), 1);
}

// (0 - 2147483647) - 1 is -2147483648, and dividing it by -1 would need 2147483648, one more than
// INT32_MAX. The minimum has to be computed, since the text "2147483648" reads as INT32_MAX.
TEST(TypedExpr, MinimumIntegerOverMinusOneIsAnError) {
  // INT_MIN is reached as 0 - 2147483647 - 1.
  CStringArray tokens = Tokens({"(", "0", "-", "2147483647", "-", "1", ")", "/", "(", "0", "-", "1", ")"});
  CLongExpr e(tokens);
  EXPECT_EQ(e.GetValue(), 0);
  EXPECT_EQ(e.GetErrorCount(), 1);
}

TEST(TypedExpr, FloatingOperandsNeedAPoint) {
  CStringArray refused = Tokens({"2", "*", "1.5"});
  CDoubleExpr a(refused);
  EXPECT_EQ(a.GetValue(), 0.0);
  EXPECT_EQ(a.GetErrorText().Right(29), CString("Mot 2 non pris en charge !!! "));
  CStringArray accepted = Tokens({"2.0", "*", "1.5"});
  CDoubleExpr b(accepted);
  EXPECT_EQ(b.GetValue(), 3.0);
  EXPECT_EQ(b.GetErrorCount(), 0);
  CStringArray byZero = Tokens({"1.0", "/", "0.0"});
  CDoubleExpr c(byZero);
  EXPECT_TRUE(std::isinf(c.GetValue()));
  EXPECT_EQ(c.GetErrorCount(), 0);
}

// Operands keep their quotes: joining drops the inner pair and leaves one literal. A bracket is
// refused like an unknown word, and the value is then empty, without even quotes.
TEST(TypedExpr, StringsJoinAndKnowNoBrackets) {
  CStringArray join = Tokens({"\"ab\"", "+", "\"cd\""});
  CStringExpr a(join);
  EXPECT_EQ(a.GetValue(), CString("\"abcd\""));
  CStringArray bracket = Tokens({"(", "\"ab\"", ")"});
  CStringExpr b(bracket);
  EXPECT_EQ(b.GetValue(), CString());
  EXPECT_EQ(b.GetErrorText().Right(28), CString("Mot ( non pris en charge !!!"));
}

struct CmpCase {
  std::initializer_list<const char*> tokens;
  int32_t value;
  bool error;
};

// As numbers 2 < 10 holds, but as text '2' sorts after '1'. The closing quote takes part in the
// comparison: in "ab!" the '!' (0x21) meets the '"' (0x22) of "ab", so the longer text is the
// smaller. "||" adds its operands, so 1 || 1 gives 2. In 1 + 1.5 the left side makes the sum an
// integer one, 1 + 1 = 2.
TEST(TypedExpr, ComparisonsDecideTheKindByTheLeftOperand) {
  const CmpCase cases[] = {
      {{"2", "<", "10"}, 1, false},
      {{"\"2\"", "<", "\"10\""}, 0, false},
      {{"\"ab!\"", "<", "\"ab\""}, 1, false},
      {{"1", "||", "1"}, 2, false},
      {{"0", "&&", "5"}, 0, false},
      {{"1", "+", "1.5"}, 2, false},
      {{"1.5", "+", "1"}, 0, true},
      {{"abc"}, 0, true},
      {{"1.5", "<", "2.5"}, 1, false},
      {{"-", "3", "<", "1"}, 1, false},
      {{"3", "==", "3", "&&", "\"a\"", "!=", "\"b\""}, 1, false},
      {{"1", "<>", "1", "||", "2", ">=", "2"}, 1, false},
  };
  for (const CmpCase& c : cases) {
    CStringArray tokens = Tokens(c.tokens);
    CCmpExpr e(tokens);
    EXPECT_EQ(e.GetValue(), c.value) << JoinTokens(tokens).GetString();
    EXPECT_EQ(e.GetErrorCount() > 0, c.error) << JoinTokens(tokens).GetString();
    if (c.error) {
      EXPECT_EQ(e.GetErrorText().Right(24), CString("Evaluation incorrecte ! "));
    }
  }
}

// The operands' texts are read as the C library reads them: short digit
// runs, long ones, signs, blanks and what follows the number.
TEST(TypedExpr, OperandsReadAsTheCLibraryReadsThem) {
  // Values out of range clamp to the nearest 32-bit limit. The 18-digit text still fits in 64 bits
  // and the 20-digit one does not, yet both must clamp. Reading stops at the first character that
  // is not part of the number, and a text without leading digits gives 0.
  const std::pair<const char*, int32_t> integers[] = {
      {"0", 0}, {"007", 7}, {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX},
      {"123456789012345678", INT32_MAX}, {"99999999999999999999", INT32_MAX}, {"12x", 12}, {" 5", 5},
      {"-5", -5}, {"-99999999999", INT32_MIN}, {"", 0}, {"x1", 0},
  };
  for (const auto& [text, value] : integers) EXPECT_EQ(ReadLeadingInt(text), value) << text;
  // EXPECT_EQ compares doubles exactly, so an error in the last bit fails. 0.30000000000000004
  // must stay distinct from 0.3, and the long run of zeros must not overflow the digits read.
  const std::pair<const char*, double> decimals[] = {
      {"0.1", 0.1}, {"2.5", 2.5}, {"10.", 10.0}, {"7", 7.0}, {"0.30000000000000004", 0.30000000000000004},
      {"1.00000000000000000000000000000000000001", 1.0}, {"1234.5678", 1234.5678}, {"1e3", 1000.0},
      {".5", 0.5}, {"-1.25", -1.25}, {" 3.5", 3.5}, {"2.5x", 2.5}, {"", 0.0},
  };
  for (const auto& [text, value] : decimals) EXPECT_EQ(ReadLeadingDouble(text), value) << text;
  // A sum of two decimals is the sum of their nearest values.
  CStringArray tokens = Tokens({"0.1", "+", "0.2"});
  CDoubleExpr e(tokens);
  EXPECT_EQ(e.GetValue(), 0.1 + 0.2);
}

// Addition wraps from 2147483647 to -2147483648, whereas the undefined divisions above give 0 and
// an error.
TEST(TypedExpr, IntegerArithmeticWrapsInsteadOfOverflowing) {
  CStringArray tokens = Tokens({"2147483647", "+", "1"});
  CLongExpr e(tokens);
  EXPECT_EQ(e.GetValue(), INT32_MIN);
}

}  // namespace

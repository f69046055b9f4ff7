/*
 * Evaluates token arrays as expressions over four kinds of value. Each class hands CInterpreter an
 * operator table, a matching operation table and an error prefix, then parses in its constructor;
 * its overrides decide which tokens are operands and build the nodes. GetValue evaluates the root,
 * and the operation functions write a node's value from those of its operands, returning false
 * when they refuse them. Three classes keep typed values, while CCmpExpr keeps values as text and
 * works out their kind at each operation.
 */
#include "reportlang/TypedExpr.h"

#include <cstdio>

#include "reportlang/Literals.h"

namespace {

#define NIVALO_IGNORED {" ", ' ', -1}, {"\t", ' ', -1}, {"\n", ' ', -1}

// Each row holds an operator's text, its kind and its level. 'B' rows take two operands, 'L' rows
// a single one that follows the sign. Levels rise with binding strength, so * at 2 binds tighter
// than + at 1, and they recur in the operation tables below: a level changed here must change
// there too.
const OperatorRow kArithmeticOperators[] = {
    NIVALO_IGNORED,
    {")", ' ', 0}, {",", ' ', 0}, {";", ' ', 0},
    {"+", 'B', 1}, {"-", 'B', 1}, {"*", 'B', 2}, {"/", 'B', 2},
    {"+", 'L', 3}, {"-", 'L', 3},
    {"(", ' ', 1024},
    {"", ' ', 0},
};

// Logic binds loosest, then relations, sums, products and signs, so 1 + 2 < 4 && 1 groups as ((1 +
// 2) < 4) && 1. && and || share level 1, so neither takes precedence over the other.
const OperatorRow kCmpOperators[] = {
    NIVALO_IGNORED,
    {")", ' ', 0}, {",", ' ', 0}, {";", ' ', 0},
    {"&&", 'B', 1}, {"||", 'B', 1},
    {"<", 'B', 2}, {"<=", 'B', 2}, {">", 'B', 2}, {">=", 'B', 2}, {"==", 'B', 2}, {"!=", 'B', 2}, {"<>", 'B', 2},
    {"+", 'B', 3}, {"-", 'B', 3}, {"*", 'B', 4}, {"/", 'B', 4},
    {"+", 'L', 5}, {"-", 'L', 5},
    {"(", ' ', 1024},
    {"", ' ', 0},
};

const OperatorRow kStringOperators[] = {
    NIVALO_IGNORED,
    {"+", 'B', 1},
    {"", ' ', 0},
};

const char* const kDivisionError = "Division entière par zéro ou hors limites ! "_w;

// ---- integers

int32_t& L(CInterpreterData* d) { return static_cast<CLongExprData*>(d)->m_value; }

bool LongSum(CInterpreterData& n, const ExprArguments& a) {
  // The size is one more than the operand count: 3 for two operands, 2 for a sign.
  if (a.GetSize() != 3) return false;
  // Signed addition that overflows is undefined in C++, so sums, differences, products and
  // negation go through the Wrap helpers.
  L(&n) = WrapAdd(L(a.operands[0]), L(a.operands[1]));
  return true;
}
bool LongDiff(CInterpreterData& n, const ExprArguments& a) {
  if (a.GetSize() != 3) return false;
  L(&n) = WrapSub(L(a.operands[0]), L(a.operands[1]));
  return true;
}
bool LongProduct(CInterpreterData& n, const ExprArguments& a) {
  if (a.GetSize() != 3) return false;
  L(&n) = WrapMul(L(a.operands[0]), L(a.operands[1]));
  return true;
}
bool LongQuotient(CInterpreterData& n, const ExprArguments& a) {
  if (a.GetSize() != 3) return false;
  int32_t q = 0;
  // A refused division records the message, leaves 0 in the node and reports failure.
  if (!CheckedDivide(L(a.operands[0]), L(a.operands[1]), q)) {
    a.context->SetConstructionError(kDivisionError);
    L(&n) = 0;
    return false;
  }
  L(&n) = q;
  return true;
}
bool LongPlus(CInterpreterData& n, const ExprArguments& a) {
  if (a.GetSize() != 2) return false;
  L(&n) = L(a.operands[0]);
  return true;
}
bool LongNegate(CInterpreterData& n, const ExprArguments& a) {
  if (a.GetSize() != 2) return false;
  L(&n) = WrapNeg(L(a.operands[0]));
  return true;
}

const OperationRow kLongOperations[] = {
    {"+", LongSum, 1, 2, 2}, {"+", LongPlus, 3, 1, 1}, {"-", LongDiff, 1, 2, 2},
    {"-", LongNegate, 3, 1, 1}, {"*", LongProduct, 2, 2, 2}, {"/", LongQuotient, 2, 2, 2},
    {"", nullptr, 0, 0, 0},
};

// ---- floating values

double& D(CInterpreterData* d) { return static_cast<CDoubleExprData*>(d)->m_value; }

// Op is a template argument, so one body serves four table entries. Division has no check of its
// own: with IEEE doubles 1/0 gives infinity and records no error.
template <int Op>
bool DoubleBinary(CInterpreterData& n, const ExprArguments& a) {
  if (a.GetSize() != 3) return false;
  const double x = D(a.operands[0]), y = D(a.operands[1]);
  D(&n) = Op == '+' ? x + y : Op == '-' ? x - y : Op == '*' ? x * y : x / y;
  return true;
}
bool DoublePlus(CInterpreterData& n, const ExprArguments& a) {
  if (a.GetSize() != 2) return false;
  D(&n) = D(a.operands[0]);
  return true;
}
bool DoubleNegate(CInterpreterData& n, const ExprArguments& a) {
  if (a.GetSize() != 2) return false;
  D(&n) = -D(a.operands[0]);
  return true;
}

const OperationRow kDoubleOperations[] = {
    {"+", DoubleBinary<'+'>, 1, 2, 2}, {"+", DoublePlus, 3, 1, 1}, {"-", DoubleBinary<'-'>, 1, 2, 2},
    {"-", DoubleNegate, 3, 1, 1}, {"*", DoubleBinary<'*'>, 2, 2, 2}, {"/", DoubleBinary<'/'>, 2, 2, 2},
    {"", nullptr, 0, 0, 0},
};

// ---- strings

CString& S(CInterpreterData* d) { return static_cast<CStringExprData*>(d)->m_value; }

// Values carry their quotes, so the left one loses its closing quote and the right one its opening
// quote: "ab" + "cd" becomes "abcd".
bool StringConcat(CInterpreterData& n, const ExprArguments& a) {
  if (a.GetSize() != 3) return false;
  const CString& x = S(a.operands[0]);
  const CString& y = S(a.operands[1]);
  S(&n) = x.Left(x.GetLength() - 1) + y.Mid(1);
  return true;
}

const OperationRow kStringOperations[] = {
    {"+", StringConcat, 1, 2, 2},
    {"", nullptr, 0, 0, 0},
};

// ---- comparisons

CString& C(CInterpreterData* d) { return static_cast<CCmpExprData*>(d)->m_value; }

enum class CmpKind { String, Integer, Decimal, None };

// Takes off one leading minus, because computed values such as -3 are stored with their sign while
// the digit test is made on the rest.
CString Unsigned(const CString& t) { return t.GetAt(0) == '-' ? t.Mid(1) : t; }

// Decides by the left operand alone; the operations then read the right operand as the same kind.
// The quote is tested first, so "12" in quotes is a string and not a number.
CmpKind KindOf(const CString& left) {
  if (left.GetAt(0) == '"') return CmpKind::String;
  const CString u = Unsigned(left);
  if (IsDigitRun(u)) return CmpKind::Integer;
  if (IsDecimalForm(u)) return CmpKind::Decimal;
  return CmpKind::None;
}

CString IntText(int32_t v) {
  CString s;
  s.Format("%d", v);
  return s;
}
// %f writes six decimals, so a decimal result is rounded before the next operation reads it: 0.5 *
// 0.5 is stored as 0.250000, and 1.0 / 3.0 as 0.333333.
CString DecimalText(double v) {
  CString s;
  s.Format("%f", v);
  return s;
}

template <int Op>
bool CmpArithmetic(CInterpreterData& n, const ExprArguments& a) {
  if (a.GetSize() != 3) return false;
  const CString& l = C(a.operands[0]);
  const CString& r = C(a.operands[1]);
  switch (KindOf(l)) {
    case CmpKind::String:
      if (Op != '+') return false;
      C(&n) = l.Left(l.GetLength() - 1) + r.Mid(1);
      return true;
    case CmpKind::Integer: {
      const int32_t x = ReadLeadingInt(l), y = ReadLeadingInt(r);
      int32_t v = 0;
      if (Op == '/') {
        if (!CheckedDivide(x, y, v)) {
          a.context->SetConstructionError(kDivisionError);
          return false;
        }
      } else {
        v = Op == '+' ? WrapAdd(x, y) : Op == '-' ? WrapSub(x, y) : WrapMul(x, y);
      }
      C(&n) = IntText(v);
      return true;
    }
    case CmpKind::Decimal: {
      const double x = ReadLeadingDouble(l), y = ReadLeadingDouble(r);
      C(&n) = DecimalText(Op == '+' ? x + y : Op == '-' ? x - y : Op == '*' ? x * y : x / y);
      return true;
    }
    case CmpKind::None:
      break;
  }
  return false;
}

// The minus is applied to the number, not to the text, so - on -3 gives 3. A decimal is rewritten
// even by +: +1.5 becomes 1.500000. Strings are refused.
template <bool Negate>
bool CmpPrefix(CInterpreterData& n, const ExprArguments& a) {
  if (a.GetSize() != 2) return false;
  const CString& o = C(a.operands[0]);
  const CString u = Unsigned(o);
  if (IsDigitRun(u)) {
    const int32_t v = ReadLeadingInt(o);
    C(&n) = IntText(Negate ? WrapNeg(v) : v);
    return true;
  }
  if (IsDecimalForm(u)) {
    const double v = ReadLeadingDouble(o);
    C(&n) = DecimalText(Negate ? -v : v);
    return true;
  }
  return false;
}

enum Relation { Lt, Le, Gt, Ge, Eq, Ne };

// Yields the text 1 or 0, an integer form that CmpLogic and GetValue can read in turn.
template <Relation R>
bool CmpRelation(CInterpreterData& n, const ExprArguments& a) {
  if (a.GetSize() != 3) return false;
  const CString& l = C(a.operands[0]);
  const CString& r = C(a.operands[1]);
  int c = 0;
  switch (KindOf(l)) {
    case CmpKind::String:
      // Both texts are compared with their quotes on, so "1" == 1 does not hold.
      c = l.Compare(r);
      break;
    case CmpKind::Integer: {
      const int32_t x = ReadLeadingInt(l), y = ReadLeadingInt(r);
      c = x < y ? -1 : x > y ? 1 : 0;
      break;
    }
    case CmpKind::Decimal: {
      const double x = ReadLeadingDouble(l), y = ReadLeadingDouble(r);
      // Compared directly instead of through c, since the three-way test would count a NaN as
      // equal.
      const bool holds = R == Lt ? x < y : R == Le ? x <= y : R == Gt ? x > y : R == Ge ? x >= y : R == Eq ? x == y : x != y;
      C(&n) = holds ? "1" : "0";
      return true;
    }
    case CmpKind::None:
      return false;
  }
  const bool holds = R == Lt ? c < 0 : R == Le ? c <= 0 : R == Gt ? c > 0 : R == Ge ? c >= 0 : R == Eq ? c == 0 : c != 0;
  C(&n) = holds ? "1" : "0";
  return true;
}

// && is the product and || the sum: 2 && 3 gives 6, 1 || 1 gives 2, so a true result need not be
// 1. The left operand must be an integer; a string or a decimal fails.
template <bool Product>
bool CmpLogic(CInterpreterData& n, const ExprArguments& a) {
  if (a.GetSize() != 3) return false;
  const CString& l = C(a.operands[0]);
  if (!IsDigitRun(Unsigned(l))) return false;
  const int32_t x = ReadLeadingInt(l), y = ReadLeadingInt(C(a.operands[1]));
  C(&n) = IntText(Product ? WrapMul(x, y) : WrapAdd(x, y));
  return true;
}

const OperationRow kCmpOperations[] = {
    {"+", CmpArithmetic<'+'>, 3, 2, 2}, {"+", CmpPrefix<false>, 5, 1, 1},
    {"-", CmpArithmetic<'-'>, 3, 2, 2}, {"-", CmpPrefix<true>, 5, 1, 1},
    {"*", CmpArithmetic<'*'>, 4, 2, 2}, {"/", CmpArithmetic<'/'>, 4, 2, 2},
    {"<", CmpRelation<Lt>, 2, 2, 2}, {"<=", CmpRelation<Le>, 2, 2, 2},
    {">", CmpRelation<Gt>, 2, 2, 2}, {">=", CmpRelation<Ge>, 2, 2, 2},
    {"==", CmpRelation<Eq>, 2, 2, 2}, {"!=", CmpRelation<Ne>, 2, 2, 2},
    {"<>", CmpRelation<Ne>, 2, 2, 2},
    {"&&", CmpLogic<true>, 1, 2, 2}, {"||", CmpLogic<false>, 1, 2, 2},
    {"", nullptr, 0, 0, 0},
};

}  // namespace

// ---- CLongExpr

CLongExpr::CLongExpr(const CStringArray& tokens)
    : CInterpreter(tokens, kArithmeticOperators, kLongOperations, "LongExpr : Construction Error : ") {
  // Parse is called here and not in the base constructor, where virtual calls would not yet reach
  // this class's overrides.
  Parse();
}
bool CLongExpr::AcceptOperand(const CString& token) const { return IsDigitRun(token); }
std::unique_ptr<CInterpreterData> CLongExpr::MakeLiteral(const CString& token) const {
  auto d = std::make_unique<CLongExprData>();
  ReadLiteral(*d, token);
  return d;
}
// Fills an existing node, which must be a CLongExprData since the cast is unchecked. A literal has
// no operation to run and its value is ready at once, hence the null m_operation and the m_valid
// of 1.
void CLongExpr::ReadLiteral(CInterpreterData& data, const CString& token) const {
  auto& d = static_cast<CLongExprData&>(data);
  d.m_value = ReadLeadingInt(token);
  d.m_operation = nullptr;
  d.m_valid = 1;
}
std::unique_ptr<CInterpreterData> CLongExpr::MakeNode() const { return std::make_unique<CLongExprData>(); }
// A missing root gives the same 0 as a real result of 0, so the value alone does not show an
// error.
int32_t CLongExpr::GetValue() {
  CInterpreterData* d = EvaluateRoot();
  return d ? L(d) : 0;
}

// ---- CDoubleExpr

CDoubleExpr::CDoubleExpr(const CStringArray& tokens)
    : CInterpreter(tokens, kArithmeticOperators, kDoubleOperations, "CDoubleExpr : Construction Error : ") {
  Parse();
}
bool CDoubleExpr::AcceptOperand(const CString& token) const { return IsUnsignedDecimal(token); }
CString CDoubleExpr::RejectMessage(const CString& token) const {
  return "Mot " + token + " non pris en charge !!! ";
}
std::unique_ptr<CInterpreterData> CDoubleExpr::MakeLiteral(const CString& token) const {
  auto d = std::make_unique<CDoubleExprData>();
  ReadLiteral(*d, token);
  return d;
}
void CDoubleExpr::ReadLiteral(CInterpreterData& data, const CString& token) const {
  auto& d = static_cast<CDoubleExprData&>(data);
  d.m_value = ReadLeadingDouble(token);
  d.m_operation = nullptr;
  d.m_valid = 1;
}
std::unique_ptr<CInterpreterData> CDoubleExpr::MakeNode() const { return std::make_unique<CDoubleExprData>(); }
double CDoubleExpr::GetValue() {
  CInterpreterData* d = EvaluateRoot();
  return d ? D(d) : 0.0;
}

// ---- CStringExpr

CStringExpr::CStringExpr(const CStringArray& tokens)
    : CInterpreter(tokens, kStringOperators, kStringOperations, "CStringExpr : Construction Error : ") {
  Parse();
}
bool CStringExpr::AcceptOperand(const CString& token) const { return IsQuotedToken(token); }
std::unique_ptr<CInterpreterData> CStringExpr::MakeLiteral(const CString& token) const {
  auto d = std::make_unique<CStringExprData>();
  ReadLiteral(*d, token);
  return d;
}
void CStringExpr::ReadLiteral(CInterpreterData& data, const CString& token) const {
  auto& d = static_cast<CStringExprData&>(data);
  // The token is kept whole, quotes included, because StringConcat cuts them off.
  d.m_value = token;
  d.m_operation = nullptr;
  d.m_valid = 1;
}
std::unique_ptr<CInterpreterData> CStringExpr::MakeNode() const { return std::make_unique<CStringExprData>(); }
CString CStringExpr::GetValue() {
  CInterpreterData* d = EvaluateRoot();
  return d ? S(d) : CString();
}

// ---- CCmpExpr

CCmpExpr::CCmpExpr(const CStringArray& tokens)
    : CInterpreter(tokens, kCmpOperators, kCmpOperations, "CmpExpr : Construction Error : ") {
  Parse();
}
bool CCmpExpr::AcceptOperand(const CString& token) const {
  return IsQuotedToken(token) || IsIntegerForm(token) || IsDecimalForm(token);
}
std::unique_ptr<CInterpreterData> CCmpExpr::MakeLiteral(const CString& token) const {
  auto d = std::make_unique<CCmpExprData>();
  ReadLiteral(*d, token);
  return d;
}
void CCmpExpr::ReadLiteral(CInterpreterData& data, const CString& token) const {
  auto& d = static_cast<CCmpExprData&>(data);
  d.m_value = token;
  d.m_operation = nullptr;
  d.m_valid = 1;
}
std::unique_ptr<CInterpreterData> CCmpExpr::MakeNode() const { return std::make_unique<CCmpExprData>(); }
int32_t CCmpExpr::GetValue() {
  CInterpreterData* d = EvaluateRoot();
  // Integer texts pass, such as the 1 or 0 of a relation; a lone string or a result like 0.250000
  // sets the error. It is set during this call, so an error count read earlier does not include
  // it.
  if (d && IsIntegerForm(C(d))) return ReadLeadingInt(C(d));
  SetConstructionError("Evaluation incorrecte ! ");
  return 0;
}

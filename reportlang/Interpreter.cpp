/*
 * Builds an expression tree from an array of tokens and evaluates it. Parse pushes operands and
 * operators on two stacks; HandleOperator compares priorities and calls Reduce, which replaces
 * operands by a node that owns them. Each operand carries a scope key, the brackets and commas
 * open around it, so that an operator takes operands of its own scope only. Evaluation then runs
 * from the leaves up, and the leaves are remembered so that new values can be read into the same
 * tree.
 */
#include "reportlang/Interpreter.h"

#include <algorithm>

#include "platform/DataFormat.h"
#include "platform/cp1252.h"

namespace {

// A construction error raised inside the build and caught by Parse.
struct BuildError {
  CString message;
};

}  // namespace

bool CParserStringArray::Next(CString& token) {
  // The position moves only when a token is given, so after the end it still designates the last
  // token.
  if (m_position + 1 >= m_tokens.GetSize()) return false;
  token = m_tokens[++m_position];
  return true;
}

CString CParserStringArray::GetText() {
  CString text;
  for (const CString& t : m_tokens) {
    text += t;
    text += ' ';
  }
  return text;
}

void CInterpreterData::Evaluate(const ExprArguments& args) {
  m_valid = 0;
  if (!m_operation) return;
  m_valid = m_operation(*this, args) ? 1 : 0;
}

// Freeing the children recurses through the tree; the depth limit in Reduce bounds that recursion.
CInterpreterTree::~CInterpreterTree() {
  m_data.reset();
  while (!m_children.empty()) m_children.pop_back();
}

CInterpreterData* CInterpreterTree::Evaluate(CInterpreter* context) {
  if (m_children.empty()) return m_data.get();
  // Operators take one or two operands: those are held on the stack.
  constexpr size_t kFew = 4;
  CInterpreterData* few[kFew];
  std::vector<CInterpreterData*> many(m_children.size() > kFew ? m_children.size() : 0);
  CInterpreterData** values = many.empty() ? few : many.data();
  // Every operand is evaluated, even after one has failed; the operation sees their m_valid flags.
  // The pointers belong to the child nodes, and a new evaluation overwrites their values in place.
  for (size_t i = 0; i < m_children.size(); ++i) values[i] = m_children[i]->Evaluate(context);
  ExprArguments args;
  args.context = context;
  args.operands = {values, m_children.size()};
  m_data->Evaluate(args);
  return m_data.get();
}

// The parser keeps a reference to the tokens, so the array must outlive the interpreter. Parsing
// cannot start here, as it calls virtual functions of the derived class.
CInterpreter::CInterpreter(const CStringArray& tokens, const OperatorRow* operators,
                           const OperationRow* operations, const char* prefix)
    : m_parser(std::make_unique<CParserStringArray>(operators, tokens)),
      m_operatorTable(operators),
      m_operationTable(operations),
      m_prefix(prefix) {}

CInterpreter::~CInterpreter() {
  m_root.reset();
  m_operands.clear();
  m_operators.clear();
}

void CInterpreter::SetConstructionError(const CString& message) {
  ++m_errorCount;
  m_errorText = CString(m_prefix) + m_parser->GetText() + "\n" + message;
}

CString CInterpreter::RejectMessage(const CString& token) const {
  return "Mot " + token + " non pris en charge !!!";
}

const OperatorRow* CInterpreter::FindOperator(const CString& symbol, char kind) const {
  // The table ends with an empty symbol. Kind 0 accepts the first row of that symbol, whatever its
  // kind.
  for (const OperatorRow* row = m_operatorTable; row->symbol[0]; ++row)
    if (symbol == row->symbol && (kind == 0 || row->kind == kind)) return row;
  return nullptr;
}

// With brackets 1 and 4 open the key is "1,4/", and with none it is "/". Serials are not reused
// within a parse, so two neighbouring brackets never share a key.
CString CInterpreter::ScopeKey() const {
  CString brackets, commas;
  for (const auto& entry : m_operators) {
    const bool bracket = entry->m_symbol == "(";
    if (!bracket && entry->m_symbol != ",") continue;
    CString& list = bracket ? brackets : commas;
    if (!list.IsEmpty()) list += ',';
    list.AppendFormat("%d", entry->m_serial);
  }
  return brackets + "/" + commas;
}

void CInterpreter::Parse() {
  m_serial = 0;
  m_errorCount = 0;
  m_leaves.clear();
  try {
    CString token;
    while (m_parser->Next(token)) {
      const OperatorRow* row = FindOperator(token, 0);
      // Ignored tokens leave m_previous alone, so they do not affect whether the next operator is
      // read as a prefix.
      if (row && row->priority < 0) continue;
      if (row) {
        HandleOperator(token);
        m_previous = token;
        continue;
      }
      if (!AcceptOperand(token)) throw BuildError{RejectMessage(token)};
      std::unique_ptr<CInterpreterData> data = MakeLiteral(token);
      data->m_name = ScopeKey();
      m_operands.push_back(std::make_unique<CInterpreterTree>(std::move(data)));
      // The raw pointer stays good when the operand moves into a parent: only the owning pointer
      // moves, not the node.
      m_leaves.emplace_back(m_parser->GetPosition(), m_operands.back().get());
      m_previous = token;
    }
    while (!m_operators.empty()) Reduce();
    // Refuses an empty expression as well as operands with no operator between them, such as 1 2.
    if (m_operands.size() != 1) throw BuildError{"Evaluation Expression Partielle !!!"};
    m_root = std::move(m_operands.back());
    m_operands.pop_back();
  } catch (const BuildError& error) {
    SetConstructionError(error.message);
  }
}

void CInterpreter::HandleOperator(const CString& token) {
  const OperatorRow* row = nullptr;
  // At the start, or after an operator other than ")", a symbol is first sought as a prefix: the
  // second minus in 1 - -2 is one.
  if (m_previous.IsEmpty() || (m_previous != ")" && FindOperator(m_previous, 0)))
    row = FindOperator(token, 'L');
  if (!row) row = FindOperator(token, 0);
  const int32_t d = row->priority;
  while (!m_operators.empty()) {
    const int32_t e = m_operators.back()->m_priority;
    if (e >= 1024) break;
    // Equal priorities reduce, so 8-3-2 is read as (8-3)-2. A closing or separating token reduces
    // everything back to the bracket.
    if (!(d <= 0 || (d < 1024 && e >= d))) break;
    Reduce();
  }
  if (token == ")") {
    if (m_operators.empty() || m_operators.back()->m_symbol != "(")
      throw BuildError{"Opérateur ) inattendu ! "_w};
    const CString outer = ScopeKey();
    m_operators.pop_back();
    const CString inner = ScopeKey();
    // Moves the bracket's result to the surrounding scope. In (1+2)*3 the sum is made under key
    // "1/" and becomes "/", the key of 3, so the product finds both.
    if (!m_operands.empty() && m_operands.back()->m_data->m_name == outer)
      m_operands.back()->m_data->m_name = inner;
    return;
  }
  m_operators.push_back(std::make_unique<COperatorEntry>(token, ++m_serial, d));
}

bool CInterpreter::Reduce() {
  if (m_operators.empty()) return false;
  const COperatorEntry& entry = *m_operators.back();
  if (entry.m_symbol == ",") throw BuildError{"Opérateur , inattendu ! "_w};
  if (entry.m_symbol == "(") throw BuildError{"Opérateur ( inattendu ! "_w};
  const CString key = ScopeKey();
  int32_t n = 0;
  // Counts the operands on top of the stack that share the current scope.
  for (auto it = m_operands.rbegin(); it != m_operands.rend() && (*it)->m_data->m_name == key; ++it) ++n;
  const OperationRow* found = nullptr;
  for (const OperationRow* row = m_operationTable; row->operation; ++row) {
    if (entry.m_symbol != row->name || row->priority != entry.m_priority || row->minimum > n) continue;
    // A row fits when its maximum can be filled; in 1+2*3 three operands are in scope, and a
    // binary row for * takes the last two.
    if (row->maximum == -1 || n >= row->maximum) {
      found = row;
      break;
    }
  }
  if (!found) throw BuildError{"Aucune Fonction associé à cette operateur ..."_w};
  if (found->maximum != -1) n = found->maximum;
  std::unique_ptr<CInterpreterData> data = MakeNode();
  data->m_name = key;
  data->m_operation = found->operation;
  auto tree = std::make_unique<CInterpreterTree>(std::move(data));
  for (auto it = m_operands.end() - n; it != m_operands.end(); ++it) {
    tree->m_depth = std::max(tree->m_depth, (*it)->m_depth + 1);
    tree->m_children.push_back(std::move(*it));
  }
  // A left chain deepens by one level per operator: 999 additions reach depth 1000 and pass, one
  // more is refused.
  if (tree->m_depth > kMaxExpressionDepth)
    throw BuildError{FormatInt("Expression trop imbriquée (plus de %-d niveaux) !"_w, kMaxExpressionDepth)};
  m_operands.erase(m_operands.end() - n, m_operands.end());
  m_operands.push_back(std::move(tree));
  m_operators.pop_back();
  return true;
}

CInterpreterData* CInterpreter::EvaluateRoot() { return m_root ? m_root->Evaluate(this) : nullptr; }

std::vector<int> CInterpreter::GetOperandPositions() const {
  std::vector<int> positions;
  positions.reserve(m_leaves.size());
  for (const auto& leaf : m_leaves) positions.push_back(leaf.first);
  return positions;
}

// Only leaves change; computed nodes keep their former values until the next evaluation.
void CInterpreter::RereadOperands() {
  const CStringArray& tokens = m_parser->GetTokens();
  // Each leaf holds the literal its interpreter made: read again in place.
  for (auto& [position, leaf] : m_leaves) ReadLiteral(*leaf->m_data, tokens[position]);
  ClearErrors();
}

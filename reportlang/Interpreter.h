// The engine shared by the four typed interpreters of the report language:
// a token reader, a build that turns the tokens into a tree by operator
// priority, a tree evaluator and an error record. Construction errors never
// leave the interpreter: they become its error count and error text.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Collections.h"
#include "platform/CString.h"

class CInterpreter;
class CInterpreterData;

// The operands' values, in order; the array is the evaluator's.
struct ExprOperands {
  CInterpreterData* const* items = nullptr;
  size_t count = 0;
  CInterpreterData* operator[](size_t i) const { return items[i]; }
  size_t size() const { return count; }
};

// What an operation receives: the interpreter first, then its operands.
struct ExprArguments {
  CInterpreter* context = nullptr;
  ExprOperands operands;
  // The size of the argument array, the context included.
  size_t GetSize() const { return operands.size() + 1; }
};

// Computes the node's value from its operands; false when it could not.
using OperationFn = bool (*)(CInterpreterData& node, const ExprArguments& args);

// kind: ' ' separators and brackets, 'B' binary, 'L' prefix. priority: -1
// ignored, 0 closing or separating, 1..1023 strength, 1024 "(".
struct OperatorRow {
  const char* symbol;
  char kind;
  int32_t priority;
};

struct OperationRow {
  char name[24];
  OperationFn operation;
  int32_t priority;
  int32_t minimum;
  int32_t maximum;  // -1: no upper bound
};

class CParser : public CObject {
 public:
  virtual bool Next(CString& token) = 0;
  // Every token followed by one blank.
  virtual CString GetText() = 0;
};

class CParserStringArray : public CParser {
 public:
  CParserStringArray(const OperatorRow* operators, const CStringArray& tokens)
      : m_operators(operators), m_tokens(tokens) {}
  bool Next(CString& token) override;
  CString GetText() override;
  const OperatorRow* GetOperators() const { return m_operators; }
  const CStringArray& GetTokens() const { return m_tokens; }
  // The index of the token that Next gave last.
  int GetPosition() const { return m_position; }

 private:
  const OperatorRow* m_operators;
  const CStringArray& m_tokens;
  int m_position = -1;
};

// One operator waiting on the stack; the four interpreters' entries are alike.
class COperatorEntry : public CObject {
 public:
  COperatorEntry(const CString& symbol, int32_t serial, int32_t priority)
      : m_symbol(symbol.Left(3)), m_serial(serial), m_priority(priority) {}
  CString m_symbol;
  int32_t m_serial;
  int32_t m_priority;
};
using CLongOperator = COperatorEntry;
using CDoubleOperator = COperatorEntry;
using CStringOperator = COperatorEntry;
using CCmpOperator = COperatorEntry;

class CInterpreterData : public CObject {
 public:
  // Clears the validity flag, then lets the operation compute the value.
  virtual void Evaluate(const ExprArguments& args);

  CString m_name;  // the scope key current when the node was made
  OperationFn m_operation = nullptr;
  uint8_t m_valid = 0;
};

class CLongExprData : public CInterpreterData {
 public:
  int32_t m_value = 0;
};
class CDoubleExprData : public CInterpreterData {
 public:
  double m_value = 0.0;
};
// A quoted string, quotes kept.
class CStringExprData : public CInterpreterData {
 public:
  CString m_value;
};
// Any literal text: a quoted string, an integer or a decimal.
class CCmpExprData : public CInterpreterData {
 public:
  CString m_value;
};

class CInterpreterTree {
 public:
  explicit CInterpreterTree(std::unique_ptr<CInterpreterData> data) : m_data(std::move(data)) {}
  ~CInterpreterTree();
  CInterpreterData* Evaluate(CInterpreter* context);

  std::unique_ptr<CInterpreterData> m_data;
  std::vector<std::unique_ptr<CInterpreterTree>> m_children;
  int m_depth = 1;  // levels from this node to its deepest leaf
};

// Beyond this an expression is refused: evaluating and freeing its tree go
// down it recursively.
constexpr int kMaxExpressionDepth = 1000;

class CInterpreter : public CObject {
 public:
  ~CInterpreter() override;

  // Builds the tree from the tokens; the typed constructors call it.
  virtual void Parse();
  // Counts the error and replaces the error text: the prefix, the tokens,
  // a line feed and the message.
  virtual void SetConstructionError(const CString& message);

  int32_t GetErrorCount() const { return m_errorCount; }
  const CString& GetErrorText() const { return m_errorText; }
  CInterpreterTree* GetRoot() const { return m_root.get(); }

  // Whether the token would be read as an operand.
  bool ReadsAsOperand(const CString& token) const { return AcceptOperand(token); }
  // The positions of the token array that were read as operands.
  std::vector<int> GetOperandPositions() const;
  // After the token array was given other operands in the same places,
  // the operators unchanged, reads them into the tree that the earlier
  // ones built instead of building it again; the error count starts again.
  void RereadOperands();
  // The operands' leaves in the order of their tokens, for a caller that
  // sets their values in place rather than their tokens; it clears the
  // error count before evaluating again.
  size_t GetOperandCount() const { return m_leaves.size(); }
  CInterpreterData& GetOperand(size_t k) const { return *m_leaves[k].second->m_data; }
  void ClearErrors() {
    m_errorCount = 0;
    m_errorText.Empty();
  }

 protected:
  CInterpreter(const CStringArray& tokens, const OperatorRow* operators, const OperationRow* operations,
               const char* prefix);

  virtual bool AcceptOperand(const CString& token) const = 0;
  virtual CString RejectMessage(const CString& token) const;
  virtual std::unique_ptr<CInterpreterData> MakeLiteral(const CString& token) const = 0;
  // Sets a literal made by MakeLiteral to the token's value, in place.
  virtual void ReadLiteral(CInterpreterData& data, const CString& token) const = 0;
  virtual std::unique_ptr<CInterpreterData> MakeNode() const = 0;
  // The root's data after evaluation, null without a root.
  CInterpreterData* EvaluateRoot();

 private:
  void HandleOperator(const CString& token);
  bool Reduce();
  CString ScopeKey() const;
  const OperatorRow* FindOperator(const CString& symbol, char kind) const;

  std::unique_ptr<CInterpreterTree> m_root;
  std::unique_ptr<CParserStringArray> m_parser;
  int32_t m_errorCount = 0;
  CString m_errorText;
  std::vector<std::unique_ptr<COperatorEntry>> m_operators;
  std::vector<std::unique_ptr<CInterpreterTree>> m_operands;
  // Each operand's leaf, with the position of its token.
  std::vector<std::pair<int, CInterpreterTree*>> m_leaves;
  CString m_previous;
  int32_t m_serial = 0;
  const OperatorRow* m_operatorTable;
  const OperationRow* m_operationTable;
  const char* m_prefix;
};

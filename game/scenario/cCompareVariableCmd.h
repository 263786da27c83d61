#pragma once
// "compare_variable": every item holds one comparison ("#a >= 3",
// "#x == #other.y"); the children see "true" when all of them hold. A side
// that is a number on either end compares as numbers, otherwise as texts.

#include <cstdint>
#include <string>
#include <vector>

#include "scenario/cCachedNameRef.h"
#include "scenario/cCommand.h"

enum class ValueKind : int32_t { Variable = 0, Number = 1, Text = 2 };

// Invalid: the operator text was none of the six; such a comparison never holds.
enum class CompareOp : int32_t {
  Equal = 0,
  NotEqual = 1,
  Less = 2,
  LessEqual = 3,
  Greater = 4,
  GreaterEqual = 5,
  Invalid = -1
};

// A leading "#" is removed (Variable); digits and dots with at least one
// digit are a Number ("1.2.3" too); anything else, the empty text included,
// is Text.
ValueKind ClassifyValue(std::string& text);
// left OP right; an op outside the six gives false.
bool CompareNumbers(float left, float right, CompareOp op);
// Byte-wise; a prefix is smaller than the longer text.
bool CompareTexts(const std::string& left, const std::string& right, CompareOp op);

// A variable's text and the number it read as: values change far more
// rarely than rules are tried.
struct CompareNumberMemo {
  std::string text;
  float number = 0;
  bool read = false;
};

struct CompareCondition {
  std::string lhs;
  ValueKind lhsKind = ValueKind::Text;
  std::string rhs;
  ValueKind rhsKind = ValueKind::Text;
  CompareOp op = CompareOp::Invalid;
  // The operands read as numbers once: rules are evaluated every frame.
  float lhsNumber = 0;
  float rhsNumber = 0;
  // The variables named, resolved once.
  cCachedNameRef lhsVariable;
  cCachedNameRef rhsVariable;
  CompareNumberMemo lhsMemo;
  CompareNumberMemo rhsMemo;
};

class cCompareVariableCmd : public cCommand {
 public:
  void Start() override;
  CommandStatus Update() override { return CommandStatus::Done; }
  void ParseItem(const cXmlNode& node) override;
  std::string GetName() const override { return "compare_variable"; }
  // Only the branch the current game state takes.
  void BuildHints(cHintNode& node) override;
  void Describe(std::string& text) override;

  bool Evaluate();
  const std::vector<CompareCondition>& GetConditions() const { return m_conditions; }

 private:
  bool Holds(CompareCondition& condition);
  // The variable's current value (empty without a record), or the literal
  // as written.
  const std::string& OperandValue(const std::string& operand, ValueKind kind, cCachedNameRef& variable);

  std::vector<CompareCondition> m_conditions;
};

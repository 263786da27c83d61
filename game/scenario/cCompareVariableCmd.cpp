/*
 * Splits each item's text into a left side, an operator and a right side, then judges the stored
 * conditions against the current variable values. ParseItem does the text work once, so evaluation
 * only looks up variables and compares. Start and BuildHints both go through Evaluate, which asks
 * Holds about one condition after another, so play and hints follow the same rule. The name
 * references and number memos live inside the conditions and are updated while evaluating.
 */
#include "scenario/cCompareVariableCmd.h"

#include <cstring>

#include "foundation/StringUtils.h"
#include "foundation/XmlUtils.h"

namespace {

// ParseItem takes a whole run of these characters as the operator, so "=<" is cut out as one text
// and then matches none of the six.
constexpr const char* kCompareOperatorChars = "!<=>";
// The position in this table is the CompareOp value (0 to 5) in both directions, so the table and
// the enum must keep the same order.
constexpr const char* kCompareOperatorTexts[] = {"==", "!=", "<", "<=", ">", ">="};

CompareOp CompareOpFromText(const std::string& text) {
  for (int32_t op = 0; op < 6; ++op)
    if (text == kCompareOperatorTexts[op]) return static_cast<CompareOp>(op);
  return CompareOp::Invalid;
}

const char* CompareOpText(CompareOp op) {
  int32_t index = static_cast<int32_t>(op);
  return index >= 0 && index < 6 ? kCompareOperatorTexts[index] : "";
}

// Both compare functions share the one reading of "left OP right".
template <class T>
bool CompareByScriptOp(const T& left, const T& right, CompareOp op) {
  // The default branch catches Invalid, so a misspelt operator makes the comparison false whatever
  // the operands are.
  switch (op) {
    case CompareOp::Equal:
      return left == right;
    case CompareOp::NotEqual:
      return left != right;
    case CompareOp::Less:
      return left < right;
    case CompareOp::LessEqual:
      return left <= right;
    case CompareOp::Greater:
      return left > right;
    case CompareOp::GreaterEqual:
      return left >= right;
    default:
      return false;
  }
}

// Digits and dots with at least one digit.
bool IsCompareNumberText(const std::string& text) {
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != '.')
      return false;
  }
  // Without this flag the empty text and "." would pass as numbers.
  return digit;
}

// A literal is a number as it was classified; a variable as its value reads.
bool IsCompareNumberSide(ValueKind kind, const std::string& value) {
  return kind == ValueKind::Number || (kind == ValueKind::Variable && IsCompareNumberText(value));
}

float ReadCompareNumber(const std::string& text, CompareNumberMemo& memo) {
  // The read flag tells a memo that was never filled from one filled with an empty text, since
  // both hold an empty string.
  if (!memo.read || memo.text != text) {
    memo.text = text;
    memo.number = ParseFloat(text);
    memo.read = true;
  }
  return memo.number;
}

}  // namespace

ValueKind ClassifyValue(std::string& text) {
  // Changes the caller's text: "#a" becomes "a". Only the first "#" goes, and the name is not
  // checked further.
  if (!text.empty() && text[0] == '#') {
    text.erase(0, 1);
    return ValueKind::Variable;
  }
  return IsCompareNumberText(text) ? ValueKind::Number : ValueKind::Text;
}

bool CompareNumbers(float left, float right, CompareOp op) { return CompareByScriptOp(left, right, op); }

bool CompareTexts(const std::string& left, const std::string& right, CompareOp op) {
  // std::string compares as unsigned bytes, a prefix first.
  return CompareByScriptOp(left, right, op);
}

void cCompareVariableCmd::ParseItem(const cXmlNode& node) {
  std::string expression = XmlGetAttribute(&node, "name", "");
  size_t opStart = expression.find_first_of(kCompareOperatorChars);
  // opEnd is npos both when there is no operator and when the operator ends the text; in either
  // case rhs stays empty.
  size_t opEnd = opStart == std::string::npos ? opStart : expression.find_first_not_of(kCompareOperatorChars, opStart);
  CompareCondition condition;
  // For "#a >= 3" opStart is 3 and opEnd is 5, giving "#a ", ">=" and " 3" before trimming.
  // Without an operator the whole text lands in lhs and op becomes Invalid, so the command yields
  // false.
  condition.lhs = expression.substr(0, opStart);
  std::string opText;
  if (opStart != std::string::npos) {
    opText = expression.substr(opStart, opEnd == std::string::npos ? std::string::npos : opEnd - opStart);
    if (opEnd != std::string::npos) condition.rhs = expression.substr(opEnd);
  }
  // Trimming has to come before classification: a leading blank would hide the "#", and a blank
  // around digits would turn a number into Text.
  TrimBlanks(condition.lhs);
  TrimBlanks(condition.rhs);
  condition.lhsKind = ClassifyValue(condition.lhs);
  condition.rhsKind = ClassifyValue(condition.rhs);
  TrimBlanks(opText);
  condition.op = CompareOpFromText(opText);
  // Read for Text literals too: "-5" is Text because of its minus sign, yet its number is used
  // when the other side is a number.
  condition.lhsNumber = ParseFloat(condition.lhs);
  condition.rhsNumber = ParseFloat(condition.rhs);
  // ClassifyValue has already removed the "#", so the reference is built from the bare name.
  if (condition.lhsKind == ValueKind::Variable) condition.lhsVariable = cCachedNameRef(condition.lhs);
  if (condition.rhsKind == ValueKind::Variable) condition.rhsVariable = cCachedNameRef(condition.rhs);
  m_conditions.push_back(std::move(condition));
}

const std::string& cCompareVariableCmd::OperandValue(const std::string& operand, ValueKind kind,
                                                     cCachedNameRef& variable) {
  // Static because a reference to it is returned and must outlive the call.
  static const std::string kNoVariable;
  if (kind != ValueKind::Variable) return operand;
  const std::string* value = FindVariable(variable);
  return value ? *value : kNoVariable;
}

bool cCompareVariableCmd::Holds(CompareCondition& condition) {
  // Reading the right side may add that variable to the profile: the left
  // value is copied first when both are variables.
  std::string leftCopy;
  const std::string* left = &OperandValue(condition.lhs, condition.lhsKind, condition.lhsVariable);
  if (condition.lhsKind == ValueKind::Variable && condition.rhsKind == ValueKind::Variable) {
    leftCopy = *left;
    left = &leftCopy;
  }
  const std::string& right = OperandValue(condition.rhs, condition.rhsKind, condition.rhsVariable);
  // One numeric side is enough to compare as numbers. With a variable holding "10", "#a > 9" is
  // true as numbers, while as texts "10" sorts before "9". The kind of a variable is judged anew
  // on each call because its value may change.
  if (!IsCompareNumberSide(condition.lhsKind, *left) && !IsCompareNumberSide(condition.rhsKind, right))
    return CompareTexts(*left, right, condition.op);
  float leftValue =
      condition.lhsKind == ValueKind::Variable ? ReadCompareNumber(*left, condition.lhsMemo) : condition.lhsNumber;
  float rightValue =
      condition.rhsKind == ValueKind::Variable ? ReadCompareNumber(right, condition.rhsMemo) : condition.rhsNumber;
  return CompareNumbers(leftValue, rightValue, condition.op);
}

// A command without conditions is true. The loop stops at the first condition that fails, so
// variables named only in later ones are not looked up.
bool cCompareVariableCmd::Evaluate() {
  for (CompareCondition& condition : m_conditions)
    if (!Holds(condition)) return false;
  return true;
}

void cCompareVariableCmd::Start() { m_value = BoolToString(Evaluate()); }

// Evaluates afresh instead of reading m_value, so the hints do not depend on Start having run.
void cCompareVariableCmd::BuildHints(cHintNode& node) { BuildAcceptingChildHints(BoolToString(Evaluate()), node); }

void cCompareVariableCmd::Describe(std::string& text) {
  cCommand::Describe(text);
  text += "(";
  // Variables appear without their "#" and a comma follows each condition: "#a >= 3" gives
  // "(a>=3,)".
  for (const CompareCondition& condition : m_conditions)
    text += condition.lhs + CompareOpText(condition.op) + condition.rhs + ",";
  text += ")";
}

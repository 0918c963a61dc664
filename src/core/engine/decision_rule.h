#pragma once
// The value check of a decision step: the entered value x against the bounds A (value_1) and
// B (value_2) by the step's rule and value type.
#include <string>

namespace tolmo {

enum class RuleOutcome {
    Satisfied,     // the yes branch
    NotSatisfied,  // the no branch
    BadInput,      // x does not parse for the value type (or is outside 16 bits for "integer")
    BadBound,      // A, or B for "between", does not parse for the value type
    UnknownRule,   // a numeric type with a rule outside the table
    UnknownType,   // a value type other than "integer", "decimal" and "text"
};

// "integer": 16-bit signed decimal integers. "decimal": 32-bit floating point after every ","
// became "."; a bound or an entry that is not finite does not parse. "text": A and x equal after
// lower-casing, whatever the rule. Rules: "equal_to", "greater_than", "greater_than_or_equal_to",
// "smaller_than", "less_than_or_equal_to", "between" (both bounds included).
RuleOutcome evaluateDecisionRule(const std::string& rule, const std::string& value1, const std::string& value2,
                                 const std::string& valueType, const std::string& input);

// Lower case of ASCII and of the Latin-1 letters (À to Þ) in UTF-8 text; other bytes stay.
std::string lowerText(const std::string& text);

}  // namespace tolmo

#pragma once
// The value check of a decision step: the entered value x against the bounds A (value_1) and
// B (value_2) by the step's rule and value type.
#include <cstdint>
#include <optional>
#include <string>

namespace tolmo {

enum class RuleOutcome {
    Satisfied,        // the yes branch
    NotSatisfied,     // the no branch
    BadInput,         // x does not parse for the value type
    InputOutOfRange,  // x is a whole number outside 16 bits, for "integer"
    BadBound,         // A, or B for "between", does not parse for the value type
    UnknownRule,      // a numeric type with a rule outside the table
    UnknownType,      // a value type other than "integer", "decimal" and "text"
};

// The decision's selected value when its rule could not check the entry: neither yes (1) nor no (0).
inline constexpr std::int32_t kDecisionNotEvaluated = -1;
// Tag of the yes/no buttons with which the technician chooses the way on after such an entry.
inline constexpr const char* kRuleChoiceTag = "ruleChoice";

// "integer": 16-bit signed decimal integers. "decimal": 32-bit floating point after every ","
// became "."; a bound or an entry that is not finite does not parse. "text": A and x equal after
// lower-casing, whatever the rule. Rules: "equal_to", "greater_than", "greater_than_or_equal_to",
// "smaller_than", "less_than_or_equal_to", "between" (both bounds included).
// What keeps the rule from being evaluated for any entry (BadBound, UnknownRule or UnknownType),
// or nothing when every entry can be checked.
std::optional<RuleOutcome> ruleFault(const std::string& rule, const std::string& value1, const std::string& value2,
                                     const std::string& valueType);
// Why, in a few words, for the diagnostic log.
const char* ruleFaultText(RuleOutcome fault);

RuleOutcome evaluateDecisionRule(const std::string& rule, const std::string& value1, const std::string& value2,
                                 const std::string& valueType, const std::string& input);

// Lower case of ASCII and of the Latin-1 letters (À to Þ) in UTF-8 text; other bytes stay.
std::string lowerText(const std::string& text);

}  // namespace tolmo

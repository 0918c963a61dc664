/*
 * Checks an entered text against one or two bounds by rule and value type, and can tell beforehand
 * whether a rule is usable at all. Texts are compared in lower case; the numeric types share
 * compare, which reads the bounds and the entry with the same parser. ruleFault makes the type,
 * rule and bound tests of evaluateDecisionRule in the same order, so the two must be changed
 * together. No state is kept between calls.
 */
#include "core/engine/decision_rule.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tolmo {

namespace {

// The result is a view into the caller's text and lives no longer than it; white space alone gives
// an empty view.
std::string_view trimmed(std::string_view s) {
    const auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && white(s.front())) s.remove_prefix(1);
    while (!s.empty() && white(s.back())) s.remove_suffix(1);
    return s;
}

// An optional sign, then what `digits` accepts; the whole text must be used.
template <class T>
std::optional<T> parseNumber(const std::string& text) {
    std::string_view s = trimmed(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // from_chars takes a minus sign itself, so without this test "+-5" would be read as -5.
    if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
    T value{};
    const char* end = s.data() + s.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>) {
        r = std::from_chars(s.data(), end, value, std::chars_format::general);
    } else {
        r = std::from_chars(s.data(), end, value, 10);
    }
    // The end test turns away a text that is a number only at its start: "12a", or "1.5" for an
    // integer.
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars also reads "inf" and "nan" as floating-point values.
        if (!std::isfinite(value)) return std::nullopt;
        return negative ? -value : value;
    } else {
        return negative ? static_cast<T>(-value) : value;
    }
}

// A whole number written in decimal, whatever its size.
bool isWholeNumber(const std::string& text) {
    std::string_view s = trimmed(text);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<std::int16_t> parseInt16(const std::string& text) {
    // Parsed wider, so that -32768 and out-of-range values are told apart.
    auto v = parseNumber<std::int32_t>(text);
    if (!v || *v < -32768 || *v > 32767) return std::nullopt;
    return static_cast<std::int16_t>(*v);
}

std::optional<float> parseDecimal(std::string text) {
    // "1,5" is read as 1.5, while "1.234,5" becomes "1.234.5" and fails, because parsing stops at
    // the second point.
    for (char& c : text)
        if (c == ',') c = '.';
    return parseNumber<float>(text);
}

enum class Rule { EqualTo, GreaterThan, GreaterOrEqual, SmallerThan, LessOrEqual, Between };

std::optional<Rule> ruleOf(const std::string& rule) {
    if (rule == "equal_to") return Rule::EqualTo;
    if (rule == "greater_than") return Rule::GreaterThan;
    if (rule == "greater_than_or_equal_to") return Rule::GreaterOrEqual;
    if (rule == "smaller_than") return Rule::SmallerThan;
    if (rule == "less_than_or_equal_to") return Rule::LessOrEqual;
    if (rule == "between") return Rule::Between;
    return std::nullopt;
}

template <class T, class Parse>
RuleOutcome compare(Rule rule, const std::string& value1, const std::string& value2, const std::string& input,
                    Parse parse) {
    // The bounds are read before the entry, so a bad bound is reported even when the entry is bad
    // too.
    const auto a = parse(value1);
    if (!a) return RuleOutcome::BadBound;
    std::optional<T> b;
    // The second bound is parsed for "between" alone; under the other rules value2 may hold
    // anything.
    if (rule == Rule::Between) {
        b = parse(value2);
        if (!b) return RuleOutcome::BadBound;
    }
    const auto x = parse(input);
    // For integers, "40000" is a whole number beyond 16 bits and gives InputOutOfRange, while "4x"
    // gives BadInput. For decimals both kinds of failure are BadInput.
    if (!x) return std::is_integral_v<T> && isWholeNumber(input) ? RuleOutcome::InputOutOfRange : RuleOutcome::BadInput;
    bool ok = false;
    switch (rule) {
        case Rule::EqualTo:
            // The comparison is exact for decimals as well, yet "0,10" equals a bound of "0.1",
            // since both texts give the same float.
            ok = *x == *a;
            break;
        case Rule::GreaterThan:
            ok = *x > *a;
            break;
        case Rule::GreaterOrEqual:
            ok = *x >= *a;
            break;
        case Rule::SmallerThan:
            ok = *x < *a;
            break;
        case Rule::LessOrEqual:
            ok = *x <= *a;
            break;
        case Rule::Between:
            // b is set here because the same rule made it be parsed above. The bounds are not
            // swapped: with A 10 and B 5 no entry passes.
            ok = *a <= *x && *x <= *b;
            break;
    }
    return ok ? RuleOutcome::Satisfied : RuleOutcome::NotSatisfied;
}

}  // namespace

std::string lowerText(const std::string& text) {
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00C0..U+00DE are C3 80..C3 9E; their small forms are 0x20 further. U+00D7 is "×".
            const auto d = static_cast<unsigned char>(out[i + 1]);
            // "É" is C3 89 and becomes C3 A9, "é". Only the second byte changes, so the text keeps
            // its length.
            if (d >= 0x80 && d <= 0x9E && d != 0x97) out[i + 1] = static_cast<char>(d + 0x20);
            ++i;
        }
    }
    return out;
}

std::optional<RuleOutcome> ruleFault(const std::string& rule, const std::string& value1, const std::string& value2,
                                     const std::string& valueType) {
    // Any two texts can be compared, so neither the rule name nor the bounds are looked at.
    if (valueType == "text") return std::nullopt;
    if (valueType != "integer" && valueType != "decimal") return RuleOutcome::UnknownType;
    const auto r = ruleOf(rule);
    if (!r) return RuleOutcome::UnknownRule;
    const bool between = *r == Rule::Between;
    const bool bounds = valueType == "integer" ? parseInt16(value1) && (!between || parseInt16(value2))
                                               : parseDecimal(value1) && (!between || parseDecimal(value2));
    if (!bounds) return RuleOutcome::BadBound;
    return std::nullopt;
}

const char* ruleFaultText(RuleOutcome fault) {
    switch (fault) {
        case RuleOutcome::BadBound:
            return "a bound is not a number of the value type";
        case RuleOutcome::UnknownRule:
            return "the rule is not one the check knows";
        case RuleOutcome::UnknownType:
            return "the value type is not integer, decimal or text";
        // The remaining outcomes are no faults of the rule; they give an empty text, not null.
        default:
            return "";
    }
}

RuleOutcome evaluateDecisionRule(const std::string& rule, const std::string& value1, const std::string& value2,
                                 const std::string& valueType, const std::string& input) {
    if (valueType == "text")
        return lowerText(value1) == lowerText(input) ? RuleOutcome::Satisfied : RuleOutcome::NotSatisfied;
    if (valueType != "integer" && valueType != "decimal") return RuleOutcome::UnknownType;
    const auto r = ruleOf(rule);
    if (!r) return RuleOutcome::UnknownRule;
    // The 16-bit type argument is what lets compare report InputOutOfRange; parseInt16 does the
    // range test itself.
    if (valueType == "integer") return compare<std::int16_t>(*r, value1, value2, input, parseInt16);
    return compare<float>(*r, value1, value2, input, parseDecimal);
}

}  // namespace tolmo

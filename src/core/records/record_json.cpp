/*
 * The overloads for single values and integer arrays that the record templates call for each
 * field, picked by the member's C++ type. Reading never fails: each overload overwrites its
 * target, with the empty value when the node is unusable, so nothing from an earlier read
 * survives. Integers all pass through int32Of, so fields, array elements and callers that refuse a
 * bad id agree on what counts as one.
 */
#include "core/records/record_json.h"

#include <cmath>
#include <limits>

#include "core/runtime/decimal.h"

namespace tolmo {

std::optional<std::int32_t> int32Of(const Json* node) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    if (!node) return std::nullopt;
    // Must come before the next test, which is also true for unsigned numbers: there a value above
    // the signed 64-bit range would wrap.
    if (node->is_number_unsigned()) {
        const auto v = node->get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(hi)) return static_cast<std::int32_t>(v);
    } else if (node->is_number_integer()) {
        const auto v = node->get<std::int64_t>();
        if (v >= lo && v <= hi) return static_cast<std::int32_t>(v);
    } else if (node->is_number_float()) {
        // 12.0 gives 12, while 12.5 fails the trunc test. The range is checked before the cast
        // because converting a double that does not fit is undefined.
        const double d = node->get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && d >= static_cast<double>(lo) && d <= static_cast<double>(hi))
            return static_cast<std::int32_t>(d);
    } else if (node->is_string()) {
        return parseInt32(node->get_ref<const std::string&>());
    }
    return std::nullopt;
}

std::string idNotInteger(const Json* id) {
    constexpr std::size_t kShown = 40;
    if (!id) return "no id";
    std::string text = nodeText(id);
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    return "id " + text + " is not a 32-bit integer";
}

namespace record_json {

void read(std::string& out, const Json* node) {
    out = node && node->is_string() ? node->get_ref<const std::string&>() : std::string();
}

// Keeps absent apart from empty: "" stays a text, while null, a number or no node resets it.
void read(Text& out, const Json* node) {
    if (node && node->is_string())
        out = node->get_ref<const std::string&>();
    else
        out.reset();
}

void read(StepType& out, const Json* node) {
    std::string text;
    read(text, node);
    out = StepType(std::move(text));
}

void read(std::int32_t& out, const Json* node) {
    out = int32Of(node).value_or(0);
}

void read(std::vector<std::int32_t>& out, const Json* node) {
    out.clear();
    if (!node || !node->is_array()) return;
    // Sized before reading so that positions hold: [3,"x",5] gives 3, 0, 5.
    out.resize(node->size());
    for (std::size_t i = 0; i < out.size(); ++i) read(out[i], &(*node)[i]);
}

Json write(const std::string& value) {
    return Json(value);
}

Json write(const Text& value) {
    return value ? Json(*value) : Json(nullptr);
}

Json write(const StepType& value) {
    return Json(value.text());
}

Json write(std::int32_t value) {
    return Json(value);
}

Json write(const std::vector<std::int32_t>& value) {
    Json j = Json::array();
    for (std::int32_t v : value) j.push_back(v);
    return j;
}

}  // namespace record_json

std::size_t visitCount(std::int32_t total_records, std::size_t present) {
    // Must precede the cast, which would turn -1 into a huge count and let every present element
    // through.
    if (total_records <= 0) return 0;
    const auto total = static_cast<std::size_t>(total_records);
    return total < present ? total : present;
}

}  // namespace tolmo

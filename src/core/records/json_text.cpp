/*
 * Guards and wraps the JSON library: text is scanned for NUL bytes and nesting depth before the
 * library sees it, and failures come back as a Result or false. The readers take a node or a null
 * pointer and return a pointer into the tree, or null, so that lookups can be chained without
 * checking each step. nodeText and dumpCompact turn what was found back into text.
 */
#include "core/records/json_text.h"

#include <cmath>
#include <cstdint>
#include <exception>

namespace tolmo {

bool nestingWithin(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    // Brackets inside strings are skipped, so "[[[" as a string value adds no depth. Outside
    // strings, with a limit of 2, the third open bracket ends the scan.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > limit) return false;
                break;
            case ']':
            case '}':
                // A stray closing bracket must not wrap the unsigned depth; whether brackets pair
                // up is left to the parser.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return true;
}

Result<Json> parseJson(const std::string& text) {
    // The library's lexer takes a NUL byte for the end of the input and ignores what follows; a raw
    // NUL is never part of JSON text, in a string or outside one.
    if (text.find('\0') != std::string::npos) return fail("not valid JSON: NUL byte");
    if (!nestingWithin(text, kMaxJsonDepth)) return fail("JSON nested too deeply");
    try {
        // With exceptions off, a syntax error yields a discarded value, tested next; the catch
        // covers whatever is still thrown.
        Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/false);
        if (value.is_discarded()) return fail("not valid JSON");
        return value;
    } catch (const std::exception& e) {
        return fail(std::string("not valid JSON: ") + e.what());
    }
}

bool isJsonObjectText(const std::string& text) {
    if (text.find('\0') != std::string::npos || !nestingWithin(text, kMaxJsonDepth)) return false;
    // Skips the four white-space characters JSON allows; the first character after them decides
    // the kind, so accept() need not build a tree.
    const std::size_t first = text.find_first_not_of(" \t\n\r");
    if (first == std::string::npos || text[first] != '{') return false;
    try {
        return Json::accept(text, /*ignore_comments=*/false);
    } catch (const std::exception&) {
        return false;
    }
}

const Json* member(const Json& node, std::string_view name) {
    if (!node.is_object()) return nullptr;
    // Taken by reference, so the returned pointer refers to the member inside the node and lasts
    // only while the tree is unchanged.
    const auto& members = node.get_ref<const Json::object_t&>();
    const auto it = members.find(name);
    return it == members.end() ? nullptr : &it->second;
}

const Json* member(const Json* node, std::string_view name) {
    return node ? member(*node, name) : nullptr;
}

const Json* at(const Json& node, std::size_t index) {
    if (!node.is_array() || index >= node.size()) return nullptr;
    return &node[index];
}

const Json* at(const Json* node, std::size_t index) {
    return node ? at(*node, index) : nullptr;
}

std::size_t elementCount(const Json* node) {
    return node && node->is_array() ? node->size() : 0;
}

namespace {

std::string floatText(double d) {
    // Integral values that a double holds exactly print without a fraction.
    constexpr double kExact = 9007199254740992.0;  // 2^53
    // The finite and range tests also keep the cast to int64 defined. -0.0 passes and gives "0";
    // 2.5 and 1e300 go to the library's own number format.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) <= kExact)
        return std::to_string(static_cast<std::int64_t>(d));
    return dumpCompact(Json(d));
}

}  // namespace

// Strings come back without quotes, so the string "null" and a null node read the same, as do an
// empty string and an absent node.
std::string nodeText(const Json* node) {
    if (!node) return {};
    switch (node->type()) {
        case Json::value_t::string:
            return node->get_ref<const std::string&>();
        case Json::value_t::number_integer:
            return std::to_string(node->get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return std::to_string(node->get<std::uint64_t>());
        case Json::value_t::number_float:
            return floatText(node->get<double>());
        case Json::value_t::boolean:
            return node->get<bool>() ? "true" : "false";
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
        case Json::value_t::array:
            return dumpCompact(*node);
        default:
            return {};
    }
}

std::string nodeText(const Json& parent, std::string_view name) {
    return nodeText(member(parent, name));
}

std::string dumpCompact(const Json& node) {
    return node.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

}  // namespace tolmo

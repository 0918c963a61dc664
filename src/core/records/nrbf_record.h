#pragma once
// One object in the [MS-NRBF] encoding of a record file: a class name and its members in order,
// each an Int32 or a String that may be null.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/runtime/text.h"

namespace tolmo::nrbf {

// Record type bytes of the format that record files use.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
};

enum class BinaryType : std::uint8_t { Primitive = 0, String = 1 };
constexpr std::uint8_t kPrimitiveInt32 = 8;

enum class MemberType { Int32, String };

using Value = std::variant<std::int32_t, Text>;

struct Member {
    std::string name;
    Value value;
    bool operator==(const Member&) const = default;
};

struct ClassRecord {
    std::string className;
    std::vector<Member> members;
    bool operator==(const ClassRecord&) const = default;
};

struct MemberShape {
    std::string name;
    MemberType type;
};

// What a reader expects: the class name and the members' names and types, in order.
struct ClassShape {
    std::string className;
    std::vector<MemberShape> members;
};

inline MemberType typeOf(const Value& v) {
    return std::holds_alternative<std::int32_t>(v) ? MemberType::Int32 : MemberType::String;
}

}  // namespace tolmo::nrbf

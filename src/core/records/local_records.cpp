/*
 * Turns records into file bytes and back by walking one field list per type. encode() pairs each
 * field's name with its value; decodeRecord() has the bytes read against a shape made from the
 * same list and then fills the fields by position. A new type needs a ClassName, a RecordFields
 * list, a macro line and an entry in localRecordShapes().
 */
#include "core/records/local_records.h"

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/records/nrbf_reader.h"
#include "core/records/nrbf_writer.h"

namespace tolmo {
namespace {

// The file's class name of each record type; its members come from RecordFields<T>.
template <class T>
struct ClassName;
template <>
struct ClassName<Ambient> {
    // Written into the file and compared by findRecordShape(), so a change here changes the
    // format.
    static constexpr const char* name = "Ambient";
};
template <>
struct ClassName<Instruction> {
    static constexpr const char* name = "Instruction";
};
template <>
struct ClassName<ProcessSave> {
    static constexpr const char* name = "ProcessSave";
};
template <>
struct ClassName<PictogramsSave> {
    static constexpr const char* name = "PictogramsSave";
};
template <>
struct ClassName<LogSave> {
    static constexpr const char* name = "LogSave";
};

template <class V>
constexpr nrbf::MemberType memberType() {
    // Stops the build for a field of another type, which would otherwise be labelled String.
    static_assert(std::is_same_v<V, std::int32_t> || std::is_same_v<V, Text>, "record files hold Int32 and String");
    return std::is_same_v<V, std::int32_t> ? nrbf::MemberType::Int32 : nrbf::MemberType::String;
}

template <class T, class Fn>
void forEachField(Fn&& fn) {
    std::size_t i = 0;
    // The comma fold calls fn from left to right, so i is the field's place in the list.
    std::apply([&](const auto&... f) { (fn(i++, f), ...); }, RecordFields<T>::list);
}

template <class T>
nrbf::ClassShape makeShape() {
    nrbf::ClassShape shape{ClassName<T>::name, {}};
    forEachField<T>([&](std::size_t, const auto& f) {
        using V = std::remove_cvref_t<decltype(std::declval<T>().*(f.member))>;
        shape.members.push_back({std::string(f.name), memberType<V>()});
    });
    return shape;
}

template <class T>
Bytes encode(const T& record) {
    nrbf::ClassRecord out{ClassName<T>::name, {}};
    forEachField<T>([&](std::size_t, const auto& f) {
        out.members.push_back({std::string(f.name), nrbf::Value{record.*(f.member)}});
    });
    return nrbf::writeClassRecord(out);
}

}  // namespace

template <class T>
const nrbf::ClassShape& recordShape() {
    // Built at the first call and kept until the program ends, so the pointers in
    // localRecordShapes() stay valid.
    static const nrbf::ClassShape shape = makeShape<T>();
    return shape;
}

template <class T>
Result<T> decodeRecord(const Bytes& bytes) {
    auto read = nrbf::readClassRecord(bytes, recordShape<T>());
    if (!read) return fail(read.error());
    T record;
    // The shape check guarantees that each value has its field's type.
    forEachField<T>([&](std::size_t i, const auto& f) {
        using V = std::remove_cvref_t<decltype(record.*(f.member))>;
        // The value at i belongs to field i because the shape and this walk use the same list.
        record.*(f.member) = std::get<V>(std::move(read->members[i].value));
    });
    return record;
}

// The templates are defined in this .cpp, so each type has to be instantiated here for other units
// to link. encodeRecord() is an ordinary overload for each type.
#define TOLMO_LOCAL_RECORD(T)                               \
    template const nrbf::ClassShape& recordShape<T>();      \
    template Result<T> decodeRecord<T>(const Bytes& bytes); \
    Bytes encodeRecord(const T& record) {                   \
        return encode(record);                              \
    }

TOLMO_LOCAL_RECORD(Ambient)
TOLMO_LOCAL_RECORD(Instruction)
TOLMO_LOCAL_RECORD(ProcessSave)
TOLMO_LOCAL_RECORD(PictogramsSave)
TOLMO_LOCAL_RECORD(LogSave)
#undef TOLMO_LOCAL_RECORD

const std::vector<const nrbf::ClassShape*>& localRecordShapes() {
    static const std::vector<const nrbf::ClassShape*> all{&recordShape<Ambient>(), &recordShape<Instruction>(),
                                                          &recordShape<ProcessSave>(), &recordShape<PictogramsSave>(),
                                                          &recordShape<LogSave>()};
    return all;
}

// Compares the whole name with its case: "LogSave" gives a shape, "logsave" gives null.
const nrbf::ClassShape* findRecordShape(std::string_view className) {
    for (const nrbf::ClassShape* shape : localRecordShapes())
        if (shape->className == className) return shape;
    return nullptr;
}

}  // namespace tolmo

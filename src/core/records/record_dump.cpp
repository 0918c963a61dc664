/*
 * Turns record bytes into one-line JSON and JSON back into record bytes, with a generic class
 * record as the middle form. Decoding parses first, then looks up the shape by the class name
 * found in the bytes and checks the record against it. Encoding starts from the caller's type name
 * and walks the shape's members, so the order of keys in the JSON has no effect on the order
 * written.
 */
#include "core/records/record_dump.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/records/json_text.h"
#include "core/records/local_records.h"
#include "core/records/nrbf_reader.h"
#include "core/records/nrbf_writer.h"

namespace tolmo {

Result<nrbf::ClassRecord> decodeAnyLocalRecord(const Bytes& bytes) {
    std::size_t most = 0;
    // The type is known only after parsing, so the reader is given the member count of the widest
    // shape; checkShape then compares with the actual one.
    for (const nrbf::ClassShape* s : localRecordShapes()) most = std::max(most, s->members.size());
    auto record = nrbf::readClassRecord(bytes, most);
    if (!record) return record;
    const nrbf::ClassShape* shape = findRecordShape(record->className);
    if (shape == nullptr) return fail("not a record type of this module: " + record->className);
    if (auto shaped = nrbf::checkShape(*record, *shape); !shaped) return fail(shaped.error());
    return record;
}

std::string recordToJsonText(const nrbf::ClassRecord& record) {
    Json fields = Json::object();
    for (const nrbf::Member& m : record.members) {
        // A value that is not an Int32 is taken as Text. std::get throws on another alternative,
        // so a new value kind needs its own branch.
        if (const auto* i = std::get_if<std::int32_t>(&m.value))
            fields[m.name] = *i;
        else if (const Text& t = std::get<Text>(m.value); t)
            fields[m.name] = *t;
        else
            fields[m.name] = nullptr;
    }
    Json out;
    out["type"] = record.className;
    out["fields"] = std::move(fields);
    // Without the replace handler, dump throws on bytes that are not UTF-8.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Result<Bytes> encodeRecordFromJsonText(std::string_view type, const std::string& jsonText) {
    const nrbf::ClassShape* shape = findRecordShape(type);
    if (shape == nullptr) return fail("unknown record type " + std::string(type));
    const auto parsed = parseJson(jsonText);
    if (!parsed.ok() || !parsed->is_object()) return fail("input is not a JSON object");
    const Json& json = *parsed;

    const Json* fields = &json;
    // The presence of "fields" alone selects the dump form, so no shape can have a member of that
    // name and be given bare. An absent "type" is accepted here; one that differs or is not a
    // string is refused.
    if (json.contains("fields")) {
        const auto t = json.find("type");
        if (t != json.end() && (!t->is_string() || t->get<std::string>() != type))
            return fail("input holds a record of type " + t->dump() + ", not " + std::string(type));
        fields = &*json.find("fields");
        if (!fields->is_object()) return fail("\"fields\" is not a JSON object");
    }

    nrbf::ClassRecord record{shape->className, {}};
    for (const nrbf::MemberShape& m : shape->members) {
        const auto v = fields->find(m.name);
        if (v == fields->end()) return fail("missing field " + m.name);
        if (m.type == nrbf::MemberType::Int32) {
            // is_number_integer is also true for unsigned numbers, hence the split: 2147483648
            // fails the first test, -5 passes the second. 12.0 is a float and fails both.
            const bool fits = (v->is_number_unsigned() &&
                               v->get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()}) ||
                              (v->is_number_integer() && !v->is_number_unsigned() &&
                               v->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                               v->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
            if (!fits) return fail("field " + m.name + " must be an Int32 integer");
            record.members.push_back({m.name, nrbf::Value{static_cast<std::int32_t>(v->get<std::int64_t>())}});
        } else if (v->is_string()) {
            record.members.push_back({m.name, nrbf::Value{Text{v->get<std::string>()}}});
        } else if (v->is_null()) {
            record.members.push_back({m.name, nrbf::Value{Text{}}});
        } else {
            return fail("field " + m.name + " must be a string or null");
        }
    }
    // Each shape member was found above, so equal counts mean no extra keys; the loop only finds
    // the name to report.
    if (fields->size() != shape->members.size()) {
        for (auto it = fields->begin(); it != fields->end(); ++it) {
            bool known = false;
            for (const nrbf::MemberShape& m : shape->members) known = known || m.name == it.key();
            if (!known) return fail("unknown field " + it.key() + " for " + shape->className);
        }
    }
    return nrbf::writeClassRecord(record);
}

}  // namespace tolmo

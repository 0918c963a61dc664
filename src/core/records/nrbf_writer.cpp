/*
 * Builds the stream in one go by appending to an Out buffer, in the order in which the reader
 * consumes it. The members are walked four times, since names, type bytes, primitive codes and
 * values each form a run of their own.
 */
#include "core/records/nrbf_writer.h"

#include <cstdint>

namespace tolmo::nrbf {
namespace {

// Written both as the root id and as the class record's object id, so that the header points at
// the record.
constexpr std::int32_t kRecordId = 1;
// Must be the same in the library record and at the end of the class record, or the reader reports
// an unknown library.
constexpr std::int32_t kLibraryId = 2;

class Out {
public:
    void byte(std::uint8_t b) { bytes_.push_back(static_cast<char>(b)); }
    void record(RecordType t) { byte(static_cast<std::uint8_t>(t)); }
    void int32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) byte(static_cast<std::uint8_t>(u >> shift));
    }
    // LengthPrefixedString: the byte length in 7-bit groups, low group first, then the UTF-8 bytes.
    void string(const std::string& s) {
        // The do-while writes one zero byte for an empty string. A length of 300 becomes AC 02: 44
        // with the continuation bit set, then 2.
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t group = n & 0x7F;
            n >>= 7;
            if (n != 0) group |= 0x80;
            byte(group);
        } while (n != 0);
        bytes_ += s;
    }
    Bytes take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

}  // namespace

Bytes writeClassRecord(const ClassRecord& record) {
    Out out;
    out.record(RecordType::SerializedStreamHeader);
    out.int32(kRecordId);  // root id
    out.int32(-1);         // header id
    out.int32(1);          // major version
    out.int32(0);          // minor version

    out.record(RecordType::BinaryLibrary);
    out.int32(kLibraryId);
    out.string(kLibraryName);

    out.record(RecordType::ClassWithMembersAndTypes);
    out.int32(kRecordId);
    out.string(record.className);
    out.int32(static_cast<std::int32_t>(record.members.size()));
    for (const Member& m : record.members) out.string(m.name);
    for (const Member& m : record.members)
        out.byte(static_cast<std::uint8_t>(typeOf(m.value) == MemberType::Int32 ? BinaryType::Primitive
                                                                                : BinaryType::String));
    for (const Member& m : record.members)
        if (typeOf(m.value) == MemberType::Int32) out.byte(kPrimitiveInt32);
    out.int32(kLibraryId);

    // Only a present text takes a number: for "a", null, "b" the ids are 3 and 4.
    std::int32_t nextId = kLibraryId + 1;
    for (const Member& m : record.members) {
        if (const auto* i = std::get_if<std::int32_t>(&m.value)) {
            out.int32(*i);
        } else if (const Text& t = std::get<Text>(m.value); t) {
            out.record(RecordType::BinaryObjectString);
            out.int32(nextId++);
            out.string(*t);
        } else {
            out.record(RecordType::ObjectNull);
        }
    }
    out.record(RecordType::MessageEnd);
    return out.take();
}

}  // namespace tolmo::nrbf

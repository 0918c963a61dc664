/*
 * Parses a record in one forward pass. Parser::run calls header, classRecord, values and end in
 * that order; each takes its bytes from one shared cursor and fills the record under construction.
 * A step returns false at the first problem and the message stays in the cursor, so the chain
 * stops there and run turns the message into a failed Result. classRecord leaves behind the member
 * types that tell values how to read, and the ids seen so far are kept for checking later records.
 * The overload that takes a shape parses first and compares afterwards.
 */
#include "core/records/nrbf_reader.h"

#include <cstdint>
#include <limits>
#include <map>
#include <set>

namespace tolmo::nrbf {
namespace {

// A bounds-checked cursor over the stream. Every read either succeeds or leaves an error.
class In {
public:
    explicit In(const Bytes& bytes) : bytes_(bytes) {}

    std::size_t offset() const { return pos_; }
    // Cannot wrap below zero: each advance of `pos_` comes after a check that the bytes are there.
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Keeps the first message only, so a later failure cannot hide the cause. It returns false so
    // that callers can write `return fail(...)`, and the text is never empty, which is what
    // failed() relies on.
    bool fail(const std::string& what) {
        if (error_.empty()) error_ = what + " near byte " + std::to_string(pos_);
        return false;
    }

    bool byte(std::uint8_t& out) {
        if (remaining() < 1) return fail("unexpected end of file");
        out = static_cast<std::uint8_t>(bytes_[pos_++]);
        return true;
    }

    // Little-endian, assembled unsigned so that the top bit is not shifted into a sign: 01 02 00
    // 00 gives 1 + 512 = 513, and FF FF FF FF gives -1. Each byte passes through uint8_t first,
    // because a signed char of FF would otherwise extend to all ones.
    bool int32(std::int32_t& out) {
        if (remaining() < 4) return fail("unexpected end of file");
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= std::uint32_t{static_cast<std::uint8_t>(bytes_[pos_ + i])} << (8 * i);
        pos_ += 4;
        out = static_cast<std::int32_t>(u);
        return true;
    }

    // LengthPrefixedString: at most 5 groups of 7 bits, a length within int32 and within the file.
    bool string(std::string& out) {
        // Low group first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300. Five groups can carry 35
        // bits, hence the 64-bit accumulator.
        std::uint64_t length = 0;
        for (int group = 0;; ++group) {
            std::uint8_t b = 0;
            if (!byte(b)) return false;
            length |= std::uint64_t{b & 0x7Fu} << (7 * group);
            if ((b & 0x80) == 0) break;
            // A fifth byte that still has its continuation bit set is refused here, so the shift
            // never exceeds 28.
            if (group == 4) return fail("string length prefix longer than 5 bytes");
        }
        if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return fail("string length " + std::to_string(length) + " out of range");
        // Must come before the assign: a length larger than the file is refused without allocating
        // for it.
        if (length > remaining()) return fail("string length " + std::to_string(length) + " runs past the end");
        out.assign(bytes_, pos_, static_cast<std::size_t>(length));
        pos_ += static_cast<std::size_t>(length);
        return true;
    }

private:
    // Held by reference, so the bytes must outlive the cursor and the Parser that contains it.
    const Bytes& bytes_;
    std::size_t pos_ = 0;
    std::string error_;
};

// Good for one run: `record_` is moved out at the end, and the id sets are not reset.
class Parser {
public:
    Parser(const Bytes& bytes, std::size_t maxMembers)
        : in_(bytes), maxMembers_(maxMembers), copyBudget_(bytes.size()) {}

    Result<ClassRecord> run() {
        // The `||` chain fixes the order and skips the remaining steps after a failure. The `fail`
        // called here is the runtime's, which builds the error Result; `in_.fail` only records a
        // message.
        if (!header() || !classRecord() || !values() || !end()) return fail("damaged record file: " + in_.error());
        return std::move(record_);
    }

private:
    bool header() {
        std::uint8_t type = 0;
        if (!in_.byte(type)) return false;
        if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            return in_.fail("no serialization header");
        // The two ids are read to step over them; only the version pair decides.
        std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
        if (!in_.int32(rootId) || !in_.int32(headerId) || !in_.int32(major) || !in_.int32(minor)) return false;
        if (major != 1 || minor != 0)
            return in_.fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        return true;
    }

    // Library records, then the class record.
    bool classRecord() {
        // Ends on every input, since each turn consumes at least one byte or fails. With no
        // library record at all the loop still passes, but the library id check at the end of this
        // method then refuses the file.
        for (;;) {
            std::uint8_t type = 0;
            if (!in_.byte(type)) return false;
            if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                std::int32_t id = 0;
                std::string name;
                if (!in_.int32(id) || !in_.string(name)) return false;
                if (!libraries_.insert(id).second) return in_.fail("library id " + std::to_string(id) + " repeated");
                continue;
            }
            if (type != static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes))
                return in_.fail("unexpected record type " + std::to_string(type));
            break;
        }
        std::int32_t objectId = 0, count = 0;
        if (!in_.int32(objectId) || !in_.string(record_.className) || !in_.int32(count)) return false;
        // Registers the class record's id so that a string carrying the same id is refused as
        // repeated.
        ids_.insert(objectId);
        // The sign is tested before the cast, which would turn a negative count into a huge size.
        if (count < 0 || static_cast<std::size_t>(count) > maxMembers_)
            return in_.fail("member count " + std::to_string(count) + " that no record type has");
        // Each member takes at least a name length byte and a type byte.
        if (static_cast<std::size_t>(count) > in_.remaining() / 2)
            return in_.fail("member count " + std::to_string(count) + " impossible for the file size");
        record_.members.resize(static_cast<std::size_t>(count));
        // The stream keeps the member descriptions in three runs: all names, then one type byte
        // for each member, then one primitive code for each Int32 member only. For String, Int32,
        // String the type bytes are 1 0 1, followed by a single 8.
        for (Member& m : record_.members)
            if (!in_.string(m.name)) return false;
        types_.reserve(record_.members.size());
        for (std::size_t i = 0; i < record_.members.size(); ++i) {
            std::uint8_t t = 0;
            if (!in_.byte(t)) return false;
            if (t == static_cast<std::uint8_t>(BinaryType::Primitive))
                types_.push_back(MemberType::Int32);
            else if (t == static_cast<std::uint8_t>(BinaryType::String))
                types_.push_back(MemberType::String);
            else
                return in_.fail("unsupported binary type " + std::to_string(t) + " of member " +
                                record_.members[i].name);
        }
        for (std::size_t i = 0; i < types_.size(); ++i) {
            if (types_[i] != MemberType::Int32) continue;
            std::uint8_t primitive = 0;
            if (!in_.byte(primitive)) return false;
            if (primitive != kPrimitiveInt32)
                return in_.fail("unsupported primitive type " + std::to_string(primitive) + " of member " +
                                record_.members[i].name);
        }
        std::int32_t libraryId = 0;
        if (!in_.int32(libraryId)) return false;
        if (libraries_.count(libraryId) == 0) return in_.fail("unknown library id " + std::to_string(libraryId));
        return true;
    }

    // Walks members and types by the same index. A null run spends bytes once and then covers
    // several members: a run of 3 sets the first String to null and leaves 2 pending, and the next
    // two Strings are filled without reading anything.
    bool values() {
        std::int64_t pendingNulls = 0;  // left over from an ObjectNullMultiple record
        for (std::size_t i = 0; i < record_.members.size(); ++i) {
            Member& m = record_.members[i];
            if (types_[i] == MemberType::Int32) {
                // An Int32 has no null form, so a run that reaches one does not fit the declared
                // types.
                if (pendingNulls > 0) return in_.fail("null run covers Int32 member " + m.name);
                std::int32_t v = 0;
                if (!in_.int32(v)) return false;
                m.value = v;
                continue;
            }
            // Sets the variant to a null Text before anything is read. Null records then need no
            // assignment of their own, and typeOf still reports String for them.
            m.value = Text{};
            if (pendingNulls > 0) {
                --pendingNulls;
                continue;
            }
            if (!stringValue(m, pendingNulls)) return false;
        }
        // With a single String member left, a run of 3 would end here with 2 still pending.
        if (pendingNulls > 0) return in_.fail("null run longer than the members left");
        return true;
    }

    // Reads one record for a String member. The caller has already made the value null, so the
    // null cases only have to set how many further members the run covers.
    bool stringValue(Member& m, std::int64_t& pendingNulls) {
        std::uint8_t type = 0;
        if (!in_.byte(type)) return false;
        switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryObjectString: {
                std::int32_t id = 0;
                std::string s;
                if (!in_.int32(id) || !in_.string(s)) return false;
                // The positive test comes first, so a bad id is never inserted.
                if (id <= 0 || !ids_.insert(id).second)
                    return in_.fail("string object id " + std::to_string(id) + " not positive or repeated");
                // Stores a copy for later references; it has to precede the move on the next line,
                // which empties `s`.
                strings_.emplace(id, s);
                m.value = Text{std::move(s)};
                return true;
            }
            case RecordType::MemberReference: {
                std::int32_t ref = 0;
                if (!in_.int32(ref)) return false;
                // Only strings already read are in the map, so a reference forward, or to the
                // class record's own id, fails.
                const auto it = strings_.find(ref);
                if (it == strings_.end()) return in_.fail("reference to unknown object id " + std::to_string(ref));
                // Each reference copies its string: bound the copies by the input's size.
                if (it->second.size() > copyBudget_)
                    return in_.fail("member references copy more text than the file holds");
                // The comparison above keeps this from wrapping. In a 1000-byte file with a
                // 400-byte string, two references leave 200 of the budget and a third is refused.
                copyBudget_ -= it->second.size();
                m.value = Text{it->second};
                return true;
            }
            case RecordType::ObjectNull:
                return true;
            case RecordType::ObjectNullMultiple256: {
                std::uint8_t n = 0;
                if (!in_.byte(n)) return false;
                if (n == 0) return in_.fail("empty null run");
                // The count includes the current member, so one less remains.
                pendingNulls = n - 1;
                return true;
            }
            case RecordType::ObjectNullMultiple: {
                std::int32_t n = 0;
                if (!in_.int32(n)) return false;
                if (n <= 0) return in_.fail("empty null run");
                // The count may be far larger than the member list; nothing is sized by it, and
                // values refuses whatever is left over.
                pendingNulls = std::int64_t{n} - 1;
                return true;
            }
            default:
                return in_.fail("unexpected record type " + std::to_string(type) + " for member " + m.name);
        }
    }

    // Also catches surplus values: a string record after the last member puts a 6 where the 11 of
    // the message end must be.
    bool end() {
        std::uint8_t type = 0;
        if (!in_.byte(type)) return false;
        if (type != static_cast<std::uint8_t>(RecordType::MessageEnd)) return in_.fail("no message end record");
        return true;
    }

    In in_;
    std::size_t maxMembers_;
    std::size_t copyBudget_;
    ClassRecord record_;
    std::vector<MemberType> types_;
    std::set<std::int32_t> libraries_;
    // Object ids of the class record and of the strings, together, to detect repeats.
    std::set<std::int32_t> ids_;
    std::map<std::int32_t, std::string> strings_;
};

const char* typeName(MemberType t) {
    return t == MemberType::Int32 ? "Int32" : "String";
}

}  // namespace

Result<ClassRecord> readClassRecord(const Bytes& bytes, std::size_t maxMembers) {
    return Parser(bytes, maxMembers).run();
}

Result<ClassRecord> readClassRecord(const Bytes& bytes, const ClassShape& shape) {
    // The shape's member count is the cap, so a larger count is refused before the member list is
    // allocated.
    auto record = readClassRecord(bytes, shape.members.size());
    if (!record) return record;
    if (auto shaped = checkShape(*record, shape); !shaped) return fail(shaped.error());
    return record;
}

// Stops at the first difference and names it.
Status checkShape(const ClassRecord& record, const ClassShape& shape) {
    if (record.className != shape.className)
        return fail("record file holds a " + record.className + ", expected a " + shape.className);
    // Has to precede the loop, which indexes both lists with the shape's length.
    if (record.members.size() != shape.members.size())
        return fail(shape.className + " record has " + std::to_string(record.members.size()) + " members, expected " +
                    std::to_string(shape.members.size()));
    for (std::size_t i = 0; i < shape.members.size(); ++i) {
        const Member& got = record.members[i];
        const MemberShape& want = shape.members[i];
        if (got.name != want.name)
            return fail(shape.className + " member " + std::to_string(i) + " is " + got.name + ", expected " +
                        want.name);
        if (typeOf(got.value) != want.type)
            return fail(shape.className + " member " + want.name + " is " + typeName(typeOf(got.value)) +
                        ", expected " + typeName(want.type));
    }
    return Ok{};
}

}  // namespace tolmo::nrbf

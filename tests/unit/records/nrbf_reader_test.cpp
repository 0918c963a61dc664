/*
 * Checks that readClassRecord() turns an NRBF byte stream into a ClassRecord, accepts layouts
 * another writer may choose and refuses damaged ones with a message. It is called in two ways:
 * with a ClassShape, which fixes the class name and the members, or with no more than a highest
 * member count. Input comes from writeClassRecord() or is put together with NrbfBytes, which can
 * also build streams that are wrong on purpose. Refusals arrive through the Result, so ok() has to
 * be checked before the value or the error is used.
 */
#include "core/records/nrbf_reader.h"

#include <gtest/gtest.h>

#include <cctype>

#include "core/records/nrbf_writer.h"
#include "unit/records/nrbf_bytes.h"

namespace tolmo::nrbf {
namespace {

using test::NrbfBytes;

// More members than any record of these tests has.
constexpr std::size_t kAnyCount = 16;

// Names, types and order of the members all have to match when a stream is read against this
// shape.
const ClassShape kPair{"Pair", {{"first", MemberType::String}, {"second", MemberType::String}}};

// Holds the values most easily lost on the way: non-ASCII text, a negative number, the largest
// Int32, and an absent text next to an empty one, which must stay different after reading.
ClassRecord sample() {
    return {"Sample",
            {{"name", Text{"n\xC3\xA3o"}},
             {"count", std::int32_t{-7}},
             {"missing", Text{}},
             {"empty", Text{""}},
             {"big", std::int32_t{2147483647}}}};
}

TEST(NrbfReader, ReadsBackWhatTheWriterWrote) {
    const auto back = readClassRecord(writeClassRecord(sample()), kAnyCount);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, sample());
}

// Another writer may reuse a string object by reference, and mark nulls in runs.
TEST(NrbfReader, ResolvesReferencesAndNullRuns) {
    // The first string has id 5 although 3 would be the next free one; ids need only agree with
    // the references to them.
    const Bytes refs = NrbfBytes().prologue().stringClass("Pair", {"first", "second"}).str(5, "same").ref(5).end();
    auto r = readClassRecord(refs, kPair);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(std::get<Text>(r->members[0].value), Text{"same"});
    EXPECT_EQ(std::get<Text>(r->members[1].value), Text{"same"});

    // Record 13 carries its count in one byte and record 14 in four. In both streams a single
    // record stands for two nulls and so fills both members.
    const Bytes run256 = NrbfBytes().prologue().stringClass("Pair", {"first", "second"}).bytes({13, 2}).end();
    const Bytes run = NrbfBytes().prologue().stringClass("Pair", {"first", "second"}).u8(14).i32(2).end();
    for (const Bytes& b : {run256, run}) {
        r = readClassRecord(b, kPair);
        ASSERT_TRUE(r.ok()) << r.error();
        EXPECT_EQ(std::get<Text>(r->members[0].value), Text{});
        EXPECT_EQ(std::get<Text>(r->members[1].value), Text{});
    }
}

TEST(NrbfReader, AcceptsAnyLibraryNameAndIds) {
    // The ids only have to fit each other: the header's root 9 is the class record's id, and
    // library 40 is named again after the member types. The string ids 77 and 12 show that they
    // need not rise.
    const Bytes b = NrbfBytes()
                        .u8(0)
                        .i32(9)
                        .i32(-1)
                        .i32(1)
                        .i32(0)
                        .u8(12)
                        .i32(40)
                        .lps("Some.Other, Version=1.0")
                        .u8(5)
                        .i32(9)
                        .lps("Pair")
                        .i32(2)
                        .lps("first")
                        .lps("second")
                        .bytes({1, 1})
                        .i32(40)
                        .str(77, "a")
                        .str(12, "b")
                        .end();
    const auto r = readClassRecord(b, kPair);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(std::get<Text>(r->members[1].value), Text{"b"});
}

// Files are written over without being shortened: whatever follows the end record is old data.
TEST(NrbfReader, IgnoresBytesAfterTheEnd) {
    const Bytes longer = writeClassRecord({"Pair", {{"first", Text{"a much longer old value"}}, {"second", Text{}}}});
    const Bytes fresh = writeClassRecord({"Pair", {{"first", Text{"new"}}, {"second", Text{"x"}}}});
    // Makes sure the old file has a tail left over, or the overwritten bytes would equal the fresh
    // ones and prove nothing.
    ASSERT_LT(fresh.size(), longer.size());
    const Bytes overwritten = fresh + longer.substr(fresh.size());
    const auto r = readClassRecord(overwritten, kPair);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(std::get<Text>(r->members[0].value), Text{"new"});
    // FF begins no known record, so this passes only if reading stops at the end record.
    EXPECT_TRUE(readClassRecord(fresh + std::string(1000, '\xFF'), kPair).ok());
}

TEST(NrbfReader, EveryTruncationIsAnError) {
    const Bytes whole = writeClassRecord(sample());
    // Runs from the empty prefix to the one that lacks just the end byte, so even a stream with
    // all its values present is refused.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const auto r = readClassRecord(whole.substr(0, n), kAnyCount);
        EXPECT_FALSE(r.ok()) << "prefix of " << n << " bytes";
    }
}

// Flipping any single byte must never crash or read out of bounds (run under ASan); a flip in a
// type, count or length byte must be refused.
TEST(NrbfReader, SurvivesEveryFlippedByte) {
    const Bytes whole = writeClassRecord(sample());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // The masks flip the lowest bit, the top bit and all bits. On a length byte the top bit
        // means that another byte follows: the 06 before "Sample" becomes 86 and draws the next
        // byte into the length.
        for (const std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            Bytes b = whole;
            b[i] = static_cast<char>(b[i] ^ mask);
            (void)readClassRecord(b, kAnyCount);
        }
    }
    Bytes badType = whole;
    // A stream has to open with the header record, whose type byte is 0.
    badType[0] = 0x07;
    EXPECT_FALSE(readClassRecord(badType, kAnyCount).ok());
}

struct Damaged {
    const char* what;
    Bytes bytes;
};

// Prints the label of a failed case and not its bytes, many of which are unreadable.
void PrintTo(const Damaged& d, std::ostream* os) {
    *os << d.what;
}

class NrbfDamaged : public ::testing::TestWithParam<Damaged> {};

TEST_P(NrbfDamaged, IsRefusedWithAMessage) {
    // Every row is read against the shape of Pair, so a well-formed stream with another class name
    // or other members is refused too.
    const auto r = readClassRecord(GetParam().bytes, kPair);
    ASSERT_FALSE(r.ok());
    EXPECT_FALSE(r.error().empty());
}

// A sound stream up to the point where the value of first is due. Rows built on it are therefore
// refused for what they append, not for their header or class record.
NrbfBytes pair() {
    return NrbfBytes().prologue().stringClass("Pair", {"first", "second"});
}

// In a length prefix FF FF FF FF 07 is 2147483647, a legal Int32 for which the bytes are lacking,
// while a last byte of 0F gives 4294967295 and exceeds Int32. The type bytes of all members come
// before any extra ones, so {1, 0, 8} reads as String, primitive, and then Int32 for that
// primitive. The run {13, 3} offers three nulls for two members, and {13, 2} over String and Int32
// would put a null into a number. In the forward reference, id 4 is used before its string has
// been read.
INSTANTIATE_TEST_SUITE_P(
    Table, NrbfDamaged,
    ::testing::Values(
        Damaged{"empty", ""}, Damaged{"text file", "{\"option\":\"YES\"}"},
        Damaged{"zip file", Bytes("PK\x03\x04\x14\x00\x00\x00", 8)},
        Damaged{"version 2.0", NrbfBytes().u8(0).i32(1).i32(-1).i32(2).i32(0)},
        Damaged{"unknown record type", NrbfBytes().prologue().u8(0x42)},
        Damaged{"system class record", NrbfBytes().prologue().u8(4).i32(1).lps("Pair").i32(0)},
        Damaged{"huge string length", NrbfBytes().prologue().u8(5).i32(1).bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07})},
        Damaged{"length prefix of 6 bytes",
                NrbfBytes().prologue().u8(5).i32(1).bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00})},
        Damaged{"length beyond Int32", NrbfBytes().prologue().u8(5).i32(1).bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
        Damaged{"negative member count", NrbfBytes().prologue().u8(5).i32(1).lps("Pair").i32(-1)},
        Damaged{"absurd member count", NrbfBytes().prologue().u8(5).i32(1).lps("Pair").i32(0x7FFFFFFF).raw("abc")},
        Damaged{"unsupported binary type",
                NrbfBytes().prologue().u8(5).i32(1).lps("Pair").i32(1).lps("first").u8(4).u8(0).i32(2).end()},
        Damaged{"primitive other than Int32",
                NrbfBytes().prologue().u8(5).i32(1).lps("Pair").i32(1).lps("first").u8(0).u8(1).i32(2).u8(1).end()},
        Damaged{"unknown library id",
                NrbfBytes().prologue().u8(5).i32(1).lps("Pair").i32(2).lps("first").lps("second").bytes({1, 1}).i32(3)},
        Damaged{"wrong class name",
                NrbfBytes().prologue().stringClass("Pairs", {"first", "second"}).null().null().end()},
        Damaged{"member names swapped",
                NrbfBytes().prologue().stringClass("Pair", {"second", "first"}).null().null().end()},
        Damaged{"member missing", NrbfBytes().prologue().stringClass("Pair", {"first"}).null().end()},
        Damaged{"member added",
                NrbfBytes().prologue().stringClass("Pair", {"first", "second", "third"}).null().null().null().end()},
        Damaged{"member of wrong type",
                NrbfBytes()
                    .prologue()
                    .u8(5)
                    .i32(1)
                    .lps("Pair")
                    .i32(2)
                    .lps("first")
                    .lps("second")
                    .bytes({1, 0, 8})
                    .i32(2)
                    .null()
                    .i32(5)
                    .end()},
        Damaged{"reference to unknown id", pair().str(3, "a").ref(4).end()},
        Damaged{"reference to the record itself", pair().ref(1).null().end()},
        Damaged{"forward reference", pair().ref(4).str(4, "b").end()},
        Damaged{"repeated string id", pair().str(3, "a").str(3, "b").end()},
        Damaged{"string id zero", pair().str(0, "a").null().end()},
        Damaged{"null run too long", pair().bytes({13, 3}).end()},
        Damaged{"empty null run", pair().bytes({13, 0}).null().null().end()},
        Damaged{"null run over Int32", NrbfBytes()
                                           .prologue()
                                           .u8(5)
                                           .i32(1)
                                           .lps("Pair")
                                           .i32(2)
                                           .lps("first")
                                           .lps("second")
                                           .bytes({1, 0, 8})
                                           .i32(2)
                                           .bytes({13, 2})
                                           .end()},
        Damaged{"class record where a value belongs", pair().u8(5).null().end()},
        Damaged{"no end record", pair().null().null()},
        Damaged{"something else where the end belongs", pair().null().null().null()},
        Damaged{"string length past the end", pair().u8(6).i32(3).u8(50).raw("short")}),
    [](const ::testing::TestParamInfo<Damaged>& info) {
        // GoogleTest allows only letters, digits and underscores in a case name, so "version 2.0"
        // becomes version_2_0. Labels that differ only in punctuation would collide. The cast is
        // needed because isalnum() is undefined for negative char values.
        std::string name;
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// A crafted file must not make the reader size tables or copies by what the file claims.
TEST(NrbfReader, RefusesCountsAndCopiesBeyondWhatRecordsHave) {
    // 128 bytes declaring 30 members with empty names: room enough for them, refused on the count.
    NrbfBytes crafted;
    crafted.prologue().u8(5).i32(1).lps("Pair").i32(30);
    // 40 bytes are written so far, which leaves 88 zeros. Each zero reads as an empty name, so 30
    // names would fit, and a check against the remaining size alone would let the count pass.
    crafted.raw(std::string(128 - crafted.get().size(), '\0'));
    auto r = readClassRecord(crafted, kPair);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("member count 30"), std::string::npos) << r.error();
    // The limit is inclusive: 29 refuses 30 members here, while the limit of 30 further down lets
    // the count through.
    r = readClassRecord(crafted, 29);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("member count 30"), std::string::npos) << r.error();

    // One 120-byte string and 29 references to it copy about ten times the file: refused.
    NrbfBytes refs;
    refs.prologue().u8(5).i32(1).lps("Wide").i32(30);
    // One-letter names from A onwards keep the 30 members distinct at two bytes each.
    for (int i = 0; i < 30; ++i) refs.lps(std::string(1, static_cast<char>('A' + i)));
    for (int i = 0; i < 30; ++i) refs.u8(1);
    refs.i32(2).str(3, std::string(120, 'x'));
    // Each reference costs 5 bytes but yields another 120 characters. The whole stream is 406
    // bytes, and its members would hold 30 * 120 = 3600.
    for (int i = 1; i < 30; ++i) refs.ref(3);
    refs.end();
    r = readClassRecord(refs, 30);
    ASSERT_FALSE(r.ok());
    // The text of the message matters, as it shows that the refusal came from the copies and not
    // from the member count.
    EXPECT_NE(r.error().find("references"), std::string::npos) << r.error();
}

TEST(NrbfReader, ErrorNamesTheExpectedType) {
    // Neither side has members, so the class name is the only difference, and the message must
    // give both the name found and the one expected.
    const auto r = readClassRecord(writeClassRecord({"Ambient", {}}), ClassShape{"Instruction", {}});
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("Ambient"), std::string::npos);
    EXPECT_NE(r.error().find("Instruction"), std::string::npos);
}

}  // namespace
}  // namespace tolmo::nrbf

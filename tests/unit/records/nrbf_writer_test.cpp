/*
 * Compares the output of writeClassRecord with byte streams put together by hand through the
 * NrbfBytes builder. One stream is spelled out byte by byte, a second uses typed helpers to show
 * the order of names, types and values, and the length prefix is checked at the sizes where it
 * grows. Texts of those sizes also go back through readClassRecord, which holds writer and reader
 * to the same encoding.
 */
#include "core/records/nrbf_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/records/nrbf_reader.h"
#include "unit/records/nrbf_bytes.h"

namespace tolmo::nrbf {
namespace {

using test::NrbfBytes;

// The length bytes can be checked by eye: 0x0C precedes the 12 letters of TolmoProcess, 0x0B the
// 11 of Instruction, 0x06 option and 0x03 YES. Four-byte integers are little-endian, so 0x02,
// 0x00, 0x00, 0x00 is 2.
TEST(NrbfWriter, InstructionYesIsByteExact) {
    const std::string expected = NrbfBytes()
                                     .bytes({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF})
                                     .bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})
                                     .bytes({0x0C, 0x02, 0x00, 0x00, 0x00, 0x0C})
                                     .raw("TolmoProcess")
                                     .bytes({0x05, 0x01, 0x00, 0x00, 0x00, 0x0B})
                                     .raw("Instruction")
                                     .bytes({0x01, 0x00, 0x00, 0x00, 0x06})
                                     .raw("option")
                                     .bytes({0x01, 0x02, 0x00, 0x00, 0x00})
                                     .bytes({0x06, 0x03, 0x00, 0x00, 0x00, 0x03})
                                     .raw("YES")
                                     .bytes({0x0B});
    const ClassRecord record{"Instruction", {{"option", Text{"YES"}}}};
    EXPECT_EQ(writeClassRecord(record), expected);
}

// Types first, then the Int32 infos in member order; texts numbered 3, 4, ... skipping nulls.
TEST(NrbfWriter, MixedMembersFollowTheLayout) {
    const ClassRecord record{"LogSave",
                             {{"logId", Text{"a"}},
                              {"processId", std::int32_t{-2}},
                              {"processRevisionsId", std::int32_t{0x01020304}},
                              {"jsonHeader", Text{}},
                              {"type", Text{"b"}}}};
    // The bytes 1, 0, 0, 1, 1 tell text members from Int32 members, and 8, 8 has one entry per
    // Int32 member. -2 becomes FE FF FF FF and 0x01020304 becomes 04 03 02 01, low byte first. The
    // null takes no number, so "b" gets 4 and not 5.
    const std::string expected = NrbfBytes()
                                     .u8(0)
                                     .i32(1)
                                     .i32(-1)
                                     .i32(1)
                                     .i32(0)
                                     .u8(12)
                                     .i32(2)
                                     .lps("TolmoProcess")
                                     .u8(5)
                                     .i32(1)
                                     .lps("LogSave")
                                     .i32(5)
                                     .lps("logId")
                                     .lps("processId")
                                     .lps("processRevisionsId")
                                     .lps("jsonHeader")
                                     .lps("type")
                                     .bytes({1, 0, 0, 1, 1})
                                     .bytes({8, 8})
                                     .i32(2)
                                     .str(3, "a")
                                     .bytes({0xFE, 0xFF, 0xFF, 0xFF})
                                     .bytes({0x04, 0x03, 0x02, 0x01})
                                     .null()
                                     .str(4, "b")
                                     .end();
    EXPECT_EQ(writeClassRecord(record), expected);
}

// The 7-bit length prefix around its group boundaries; UTF-8 is counted in bytes.
TEST(NrbfWriter, LengthPrefixUsesSevenBitGroups) {
    struct Case {
        std::size_t length;
        std::vector<std::uint8_t> prefix;
    };
    // Each byte carries seven bits, lowest group first, with 0x80 set while more follow. 300 is 2
    // * 128 + 44, which gives 44 + 0x80 = 0xAC and then 0x02; 16384 is 128 * 128 and needs a third
    // byte.
    const Case cases[] = {
        {0, {0x00}},         {127, {0x7F}},         {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}}, {16383, {0xFF, 0x7F}}, {16384, {0x80, 0x80, 0x01}},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        const Bytes bytes = writeClassRecord({"C", {{"s", Text{text}}}});
        NrbfBytes value;
        value.u8(6).i32(3);
        for (auto b : c.prefix) value.u8(b);
        value.raw(text).end();
        // If the output were shorter than the expected tail, the subtraction below would wrap
        // around and substr would throw.
        ASSERT_GE(bytes.size(), value.get().size());
        // The text is the record's last value, so its encoding and the end marker form the tail,
        // and the header need not be spelled out.
        EXPECT_EQ(bytes.substr(bytes.size() - value.get().size()), value.get()) << "length " << c.length;
        const auto back = readClassRecord(bytes, 1);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(std::get<Text>(back->members[0].value), Text{text});
    }
    const std::string utf8 = "a\xC3\xA7\xE2\x82\xAC";  // "a", c-cedilla, euro sign: 6 bytes
    const Bytes bytes = writeClassRecord({"C", {{"s", Text{utf8}}}});
    EXPECT_NE(bytes.find(NrbfBytes().str(3, utf8).get()), std::string::npos);
}

}  // namespace
}  // namespace tolmo::nrbf

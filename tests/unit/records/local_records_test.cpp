/*
 * Checks the records kept in files: encodeRecord() writes a C++ struct as an NRBF class record and
 * decodeRecord() reads it back. recordShape() describes a struct by class name and ordered member
 * list, and a file whose class name or member order differs is refused. A text field is optional,
 * and an absent one is written as a null record, which is not the same as empty text. Where the
 * exact bytes matter they are built by hand with NrbfBytes, so the encoder is not merely compared
 * with its own reader.
 */
#include "core/records/local_records.h"

#include <gtest/gtest.h>

#include "core/records/nrbf_reader.h"
#include "unit/records/nrbf_bytes.h"

namespace tolmo {
namespace {

using test::NrbfBytes;

// The values are positional and have to follow the order of the struct's fields. No two numbers
// and no two texts are alike, so a swapped pair of fields shows up in the tests that use this
// record; the four users, for instance, have the ids 41 to 44.
ProcessSave fullProcess() {
    return ProcessSave{7,
                       Text{"PR-0007"},
                       Text{"Inspe\xC3\xA7\xC3\xA3o da bomba"},
                       12,
                       31,
                       Text{"Bomba 3"},
                       2,
                       Text{"Inspection"},
                       99,
                       Text{"2024-01-02 03:04:05"},
                       Text{"2024-02-03 04:05:06"},
                       Text{"00:30"},
                       1,
                       0,
                       3,
                       Text{"Published"},
                       41,
                       Text{"Ana"},
                       42,
                       Text{"Bruno"},
                       43,
                       Text{"Carla"},
                       44,
                       Text{"Davi"},
                       Text{"{\"diagram\":[]}"},
                       Text{"{\"steps\":[]}"}};
}

// Two neighbouring fields of the same type could trade places and still compile. These checks by
// name catch that, because each expected value belongs to one field only.
TEST(LocalRecords, ProcessSaveConstructorTakesFieldsInOrder) {
    const ProcessSave p = fullProcess();
    EXPECT_EQ(p.processId, 7);
    EXPECT_EQ(p.processCustomersProcessesId, Text{"PR-0007"});
    EXPECT_EQ(p.processCertificationCycle, 12);
    EXPECT_EQ(p.processAssetsId, 31);
    EXPECT_EQ(p.processProcessesTypesId, 2);
    EXPECT_EQ(p.processRevisionsId, 99);
    EXPECT_EQ(p.processRevisionsDuration, Text{"00:30"});
    EXPECT_EQ(p.processRevisionsComplianceCheck, 1);
    EXPECT_EQ(p.processRevisionsSequential, 0);
    EXPECT_EQ(p.processRevisionsProcessesStatusId, 3);
    EXPECT_EQ(p.processRevisionsCreatedByUserId, 41);
    EXPECT_EQ(p.processRevisionsUpdatedByUserName, Text{"Bruno"});
    EXPECT_EQ(p.processCreatedByUserId, 43);
    EXPECT_EQ(p.processUpdatedByUserId, 44);
    EXPECT_EQ(p.processUpdatedByUserName, Text{"Davi"});
    EXPECT_EQ(p.jsonDiagram, Text{"{\"diagram\":[]}"});
    EXPECT_EQ(p.jsonSteps, Text{"{\"steps\":[]}"});
}

// The file's member list is the record's field list, names and types in declaration order.
TEST(LocalRecords, ShapesListTheFieldsInOrder) {
    const auto& p = recordShape<ProcessSave>();
    EXPECT_EQ(p.className, "ProcessSave");
    // Stops the test on a wrong count, since the loop below indexes members up to 25.
    ASSERT_EQ(p.members.size(), 26u);
    constexpr auto I = nrbf::MemberType::Int32;
    constexpr auto S = nrbf::MemberType::String;
    const std::vector<nrbf::MemberShape> expected{{"processId", I},
                                                  {"processCustomersProcessesId", S},
                                                  {"processName", S},
                                                  {"processCertificationCycle", I},
                                                  {"processAssetsId", I},
                                                  {"processAssetsName", S},
                                                  {"processProcessesTypesId", I},
                                                  {"processProcessesTypesName", S},
                                                  {"processRevisionsId", I},
                                                  {"processRevisionsCreatedAt", S},
                                                  {"processRevisionsUpdatedAt", S},
                                                  {"processRevisionsDuration", S},
                                                  {"processRevisionsComplianceCheck", I},
                                                  {"processRevisionsSequential", I},
                                                  {"processRevisionsProcessesStatusId", I},
                                                  {"processRevisionsProcessesStatusName", S},
                                                  {"processRevisionsCreatedByUserId", I},
                                                  {"processRevisionsCreatedByUserName", S},
                                                  {"processRevisionsUpdatedByUserId", I},
                                                  {"processRevisionsUpdatedByUserName", S},
                                                  {"processCreatedByUserId", I},
                                                  {"processCreatedByUserName", S},
                                                  {"processUpdatedByUserId", I},
                                                  {"processUpdatedByUserName", S},
                                                  {"jsonDiagram", S},
                                                  {"jsonSteps", S}};
    // Name and type are compared apart, and the type check adds the member's name, as the enum
    // value alone would not tell which entry is wrong.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(p.members[i].name, expected[i].name);
        EXPECT_EQ(p.members[i].type, expected[i].type) << expected[i].name;
    }
    const auto& log = recordShape<LogSave>();
    EXPECT_EQ(log.className, "LogSave");
    ASSERT_EQ(log.members.size(), 5u);
    EXPECT_EQ(log.members[1].name, "processId");
    EXPECT_EQ(log.members[1].type, nrbf::MemberType::Int32);
    EXPECT_EQ(log.members[4].name, "type");
    ASSERT_EQ(localRecordShapes().size(), 5u);
    // The addresses are compared, so the lookup must return the very object recordShape() refers
    // to and not an equal copy. The name has to match in case, as the next line shows.
    EXPECT_EQ(findRecordShape("PictogramsSave"), &recordShape<PictogramsSave>());
    EXPECT_EQ(findRecordShape("pictogramssave"), nullptr);
}

// A failed ASSERT leaves only this helper, so the caller goes on with its next record. Comparing
// inside EXPECT_TRUE keeps a mismatch from printing a whole record, one of which holds 70,000
// characters.
template <class T>
void expectRoundTrip(const T& record) {
    const auto back = decodeRecord<T>(encodeRecord(record));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_TRUE(*back == record);
}

TEST(LocalRecords, EveryTypeRoundTrips) {
    expectRoundTrip(Ambient{Text{"qa"}, Text{"acme"}});
    expectRoundTrip(Ambient{});
    expectRoundTrip(Instruction{Text{"NO"}});
    expectRoundTrip(fullProcess());
    expectRoundTrip(ProcessSave{});
    // A string's length is written in groups of 7 bits, low group first, with the top bit set on
    // all but the last byte. 70000 is 4 * 16384 + 34 * 128 + 112 and so takes three bytes, F0 A2
    // 04, where short texts take one.
    expectRoundTrip(PictogramsSave{Text{std::string(70000, 'j')}});
    // Covers a negative number, the largest Int32, and a text with escaped quotes and a three-byte
    // UTF-8 character.
    expectRoundTrip(LogSave{Text{"0f8e2c1a-1111-4a2b-9c3d-abcdefabcdef"}, -1, 2147483647,
                            Text{"{\"a\":\"\xE2\x82\xAC\"}"}, Text{"Epi/Tool"}});
}

TEST(LocalRecords, InstructionBytesAreTheDocumentedOnes) {
    // The header (0) names root object 1, then -1 and version 1.0. The library (12) gets id 2. The
    // class record (5) has id 1, one member, type byte 1 for String, and points back to library 2.
    // The string (6) takes the next free id, 3, and 11 ends the stream. Files already written
    // depend on this layout, so a change here is a change of format.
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
                                     .lps("Instruction")
                                     .i32(1)
                                     .lps("option")
                                     .u8(1)
                                     .i32(2)
                                     .str(3, "YES")
                                     .end();
    EXPECT_EQ(encodeRecord(Instruction{Text{"YES"}}), expected);
}

TEST(LocalRecords, AbsentCustomersProcessesIdIsAnObjectNull) {
    ProcessSave p = fullProcess();
    // A null takes up no object id. processName therefore still becomes string 3, the first id
    // after class 1 and library 2, and the bytes looked for are 07 00 00 00, 0A, 06, 03 00 00 00.
    p.processCustomersProcessesId.reset();
    const Bytes bytes = encodeRecord(p);
    // processId's 4 bytes follow the class record, then the null, then processName as string 3.
    const std::string afterId = NrbfBytes().i32(7).null().u8(6).i32(3).get();
    EXPECT_NE(bytes.find(afterId), std::string::npos);
    const auto back = decodeRecord<ProcessSave>(bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    // Must come back absent and not as an empty text, while the fields after it keep their places.
    EXPECT_FALSE(back->processCustomersProcessesId.has_value());
    EXPECT_EQ(back->processName, p.processName);
    EXPECT_EQ(back->jsonSteps, p.jsonSteps);
}

// Equal texts written once and referenced read back the same as two strings.
TEST(LocalRecords, ReferencedTextReadsBackAsTheText) {
    // The second member is a reference to string 3 and not a string of its own. The library name
    // also differs from the one encodeRecord() writes, and the record is accepted all the same.
    const Bytes bytes =
        NrbfBytes().prologue("Other").stringClass("Ambient", {"type", "client"}).str(3, "qa").ref(3).end();
    const auto back = decodeRecord<Ambient>(bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, (Ambient{Text{"qa"}, Text{"qa"}}));
}

TEST(LocalRecords, AnotherTypeOrADamagedFileIsAnError) {
    const Bytes ambient = encodeRecord(Ambient{Text{"dev"}, Text{"x"}});
    // The class name decides first: a file of one record type must not be read as another.
    EXPECT_FALSE(decodeRecord<Instruction>(ambient).ok());
    EXPECT_FALSE(decodeRecord<LogSave>(encodeRecord(fullProcess())).ok());
    // The byte cut off is the end record. Both values are still there in full, yet the file counts
    // as damaged.
    EXPECT_FALSE(decodeRecord<Ambient>(ambient.substr(0, ambient.size() - 1)).ok());
    EXPECT_FALSE(decodeRecord<Ambient>("").ok());
    // Same name, fields in another order.
    const Bytes swapped = NrbfBytes().prologue().stringClass("Ambient", {"client", "type"}).null().null().end();
    EXPECT_FALSE(decodeRecord<Ambient>(swapped).ok());
}

}  // namespace
}  // namespace tolmo

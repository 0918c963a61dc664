/*
 * Reads platform replies given as JSON text into typed records and checks what each field holds
 * afterwards. The reading is lenient: an absent or wrongly typed member leaves its field empty or
 * zero, and text that is not a JSON object gives an empty record from readRecord but an error from
 * tryReadRecord. Integer fields have tables of their own, since they also accept decimal strings
 * and must reject values outside 32 bits. The last tests cover visitCount, which limits a loop
 * over a reply by both the claimed total and the elements present.
 */
#include "core/records/server_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include <climits>
#include <string>

namespace tolmo {
namespace {

using records::GetDiagram;
using records::GetPictograms;
using records::GetProcess;
using records::GetProcesses;
using records::GetSteps;
using records::QRCodeReturn;

// A steps reply as the platform sends it: the envelope object, extra members, and a second step
// that has no contents, helps or pictograms at all.
const char* const kStepsReply = R"({
  "result": {"type": "S", "code": 200, "description": "ok"},
  "total_records": 2,
  "steps": [
    {
      "id": "s-1", "name": "Check valve", "title": "Valve", "steps_type": "decision",
      "evidence": "photo", "target": "s-2", "rule": "between", "value_1": "1", "value_2": "9",
      "value_type": "integer", "pictograms": [4, 7], "content": "free text", "permited_input": 1,
      "process": {"id": 31, "name": "Pump", "customers_id": 2},
      "helps": [{"id": "h-1", "type": "I", "title": "Photo", "url": "https://m/h1.jpg", "position": 2,
                 "content_short": "short", "content_long": "long", "mime": "image/jpeg"}],
      "contents": [{"id": "c-1", "type": "question-audio", "title": "T", "name": "N", "url": "https://m/c1.mp3",
                    "position": 1, "content_short": "cs", "content_long": "cl", "information": "info"}],
      "created_at": "2024-01-01", "order": 3, "Name": "ignored"
    },
    {"id": "s-2", "name": "End", "steps_type": "end"}
  ],
  "page": 1
})";

// Member names match by exact spelling and case, so "Name" at the end of the step cannot overwrite
// "name". Members without a field, such as "order" or "mime", are passed over without an error.
TEST(ReadSteps, ReadsEveryListedFieldAndIgnoresTheRest) {
    const GetSteps r = readRecord<GetSteps>(kStepsReply);
    EXPECT_EQ(r.result, "") << "the envelope object leaves the text field empty";
    EXPECT_EQ(r.total_records, 2);
    ASSERT_EQ(r.steps.size(), 2u);

    const records::Steps& s = r.steps[0];
    EXPECT_EQ(s.id, "s-1");
    EXPECT_EQ(s.name, "Check valve") << "\"Name\" must not match \"name\"";
    EXPECT_EQ(s.title, "Valve");
    EXPECT_EQ(s.steps_type, "decision");
    EXPECT_EQ(s.evidence, "photo");
    EXPECT_EQ(s.target, "s-2");
    EXPECT_EQ(s.rule, "between");
    EXPECT_EQ(s.value_1, "1");
    EXPECT_EQ(s.value_2, "9");
    EXPECT_EQ(s.value_type, "integer");
    EXPECT_EQ(s.pictograms, (std::vector<std::int32_t>{4, 7}));
    EXPECT_EQ(s.content, "free text");
    EXPECT_EQ(s.permited_input, 1);
    // The reply's process also has customers_id, which has no place in ProcessData and is dropped.
    EXPECT_EQ(s.process, (records::ProcessData{31, "Pump"}));
    ASSERT_EQ(s.helps.size(), 1u);
    EXPECT_EQ(s.helps[0], (records::Helps{"h-1", "I", "Photo", "https://m/h1.jpg", 2, "short", "long"}));
    ASSERT_EQ(s.contents.size(), 1u);
    EXPECT_EQ(s.contents[0],
              (records::Contents{"c-1", "question-audio", "T", "N", "https://m/c1.mp3", 1, "cs", "cl", "info"}));
}

TEST(ReadSteps, AbsentMembersGiveEmptyValues) {
    // The step is copied because the record it comes from is a temporary that ends with this
    // statement. at(1) throws if the second step is missing, where plain indexing would read past
    // the end.
    const records::Steps s = readRecord<GetSteps>(kStepsReply).steps.at(1);
    EXPECT_EQ(s.id, "s-2");
    EXPECT_EQ(s.steps_type, "end");
    EXPECT_EQ(s.title, "");
    EXPECT_EQ(s.permited_input, 0);
    EXPECT_TRUE(s.pictograms.empty());
    EXPECT_TRUE(s.helps.empty());
    EXPECT_TRUE(s.contents.empty());
    EXPECT_EQ(s.process, records::ProcessData{});
}

TEST(ReadSteps, WronglyTypedMembersGiveEmptyValues) {
    // Each member here has the wrong JSON type for its field, or nearly so, and the reply is still
    // read to the end: one bad member must not cost the others.
    const GetSteps r = readRecord<GetSteps>(R"({
      "result": "S", "total_records": "2",
      "steps": [
        {"id": 5, "name": null, "pictograms": [3, "4", null, 2.5, 6.0], "permited_input": true,
         "process": "Pump", "helps": {"id": "h"}, "contents": [{"id": "c"}, "c-2", null]},
        "not a step",
        {"id": "s-3", "pictograms": "1,2", "process": [31]}
      ]})");
    EXPECT_EQ(r.result, "S") << "a text result still fills the field";
    EXPECT_EQ(r.total_records, 2) << "a decimal string reads as its number";
    ASSERT_EQ(r.steps.size(), 3u) << "elements that are not objects keep their place";

    const records::Steps& a = r.steps[0];
    EXPECT_EQ(a.id, "");
    EXPECT_EQ(a.name, "");
    // Elements that give no integer become 0 and are not removed, so the list keeps its five
    // places: 3 stays, "4" reads as 4, null and 2.5 give 0, and 6.0 is integral and gives 6.
    EXPECT_EQ(a.pictograms, (std::vector<std::int32_t>{3, 4, 0, 0, 6}));
    // A JSON true does not count as 1 in an integer field.
    EXPECT_EQ(a.permited_input, 0);
    EXPECT_EQ(a.process, records::ProcessData{});
    // A single object where a list belongs is not wrapped into a list of one; the field stays
    // empty.
    EXPECT_TRUE(a.helps.empty());
    // The text and the null inside the list turn into empty Contents, as the text among the steps
    // turned into an empty step.
    ASSERT_EQ(a.contents.size(), 3u);
    EXPECT_EQ(a.contents[0].id, "c");
    EXPECT_EQ(a.contents[1], records::Contents{});
    EXPECT_EQ(a.contents[2], records::Contents{});

    EXPECT_EQ(r.steps[1], records::Steps{});
    EXPECT_EQ(r.steps[2].id, "s-3");
    EXPECT_TRUE(r.steps[2].pictograms.empty());
    EXPECT_EQ(r.steps[2].process, records::ProcessData{});
}

// The json text is put into the reply unquoted, so a case that means a JSON string has to bring
// its own escaped quotes.
struct IdCase {
    const char* json;
    std::int32_t id;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// IdCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const IdCase& c, std::ostream* os) {
    *os << c.json;
}

class QrIdTable : public ::testing::TestWithParam<IdCase> {};

// Only a number with an integral value inside the 32-bit range, or a decimal string of one, fills
// an integer field.
TEST_P(QrIdTable, ReadsTheIntegerOrZero) {
    const std::string text = std::string(R"({"type":"processes","id":)") + GetParam().json + "}";
    const QRCodeReturn qr = readRecord<QRCodeReturn>(text);
    EXPECT_EQ(qr.id, GetParam().id) << GetParam().json;
    // An id that cannot be read must leave its neighbour untouched.
    EXPECT_EQ(qr.type, "processes");
}

// 4294967308 is 2^32 + 12, so cutting it to 32 bits would wrongly give 12, and
// 18446744073709551615 would become -1. Numbers are judged by value, so 12.0 and 1.2e1 both give
// 12. Strings are judged by spelling: an optional sign and decimal digits, hence "12.0", "1e1" and
// "0x1f" give 0. The last case writes 12 in Arabic-Indic digits, which do not count as digits
// here.
INSTANTIATE_TEST_SUITE_P(Ids, QrIdTable,
                         ::testing::Values(IdCase{"12", 12}, IdCase{"-12", -12}, IdCase{"0", 0}, IdCase{"12.0", 12},
                                           IdCase{"1.2e1", 12}, IdCase{"2147483647", INT_MAX},
                                           IdCase{"-2147483648", INT_MIN}, IdCase{"2147483648", 0},
                                           IdCase{"-2147483649", 0}, IdCase{"4294967308", 0},
                                           IdCase{"18446744073709551615", 0}, IdCase{"1e10", 0}, IdCase{"12.5", 0},
                                           IdCase{"-0.5", 0}, IdCase{"true", 0}, IdCase{"null", 0}, IdCase{"[12]", 0},
                                           IdCase{"{\"id\":12}", 0},
                                           // Decimal strings: their number, within the same range.
                                           IdCase{"\"12\"", 12}, IdCase{"\"-12\"", -12}, IdCase{"\"+7\"", 7},
                                           IdCase{"\"2147483647\"", INT_MAX}, IdCase{"\"-2147483648\"", INT_MIN},
                                           IdCase{"\"2147483648\"", 0}, IdCase{"\"9223372036854775808\"", 0},
                                           IdCase{"\"99999999999999999999999\"", 0}, IdCase{"\"12.0\"", 0},
                                           IdCase{"\"1e1\"", 0}, IdCase{"\"12abc\"", 0}, IdCase{"\"0x1f\"", 0},
                                           IdCase{"\"\"", 0}, IdCase{"\"-\"", 0}, IdCase{"\"\u0661\u0662\"", 0}));

// What reads as 0 for want of a value is told apart from a 0 the platform sent.
TEST(Int32Of, NothingWhereAnIntegerFieldWouldBeZeroForWantOfAValue) {
    const Json node = parseJson(R"({"zero":0,"text":"0","big":9223372036854775808,"bigText":"9223372036854775808",)"
                                R"("negative":-2147483649,"null":null,"word":"seven","id":"42"})")
                          .value();
    // A zero that was sent, as a number or as text, comes back as an optional holding 0. A plain
    // integer field could not show the difference from the names in the loop below.
    EXPECT_EQ(int32Of(member(node, "zero")), std::optional<std::int32_t>{0});
    EXPECT_EQ(int32Of(member(node, "text")), std::optional<std::int32_t>{0});
    EXPECT_EQ(int32Of(member(node, "id")), std::optional<std::int32_t>{42});
    // "absent" is not in the object at all, so the result of member() for a missing name can be
    // handed straight to int32Of.
    for (const char* name : {"absent", "big", "bigText", "negative", "null", "word"})
        EXPECT_EQ(int32Of(member(node, name)), std::nullopt) << name;
}

TEST(ReadQrCode, ReadsTypeAndId) {
    EXPECT_EQ(readRecord<QRCodeReturn>(R"({"type":"processes","id":12})"), (QRCodeReturn{"processes", 12}));
    EXPECT_EQ(readRecord<QRCodeReturn>(R"({"id":12,"extra":[1],"type":"processes"})"), (QRCodeReturn{"processes", 12}))
        << "member order does not matter";
    // With both names in the wrong case nothing matches, and the result equals a default record.
    EXPECT_EQ(readRecord<QRCodeReturn>(R"({"Type":"processes","ID":12})"), QRCodeReturn{});
    EXPECT_EQ(readRecord<QRCodeReturn>(R"({"type":["processes"],"id":12})").type, "");
}

TEST(ReadRecord, TextThatIsNotAnObjectGivesAnEmptyRecord) {
    // The list mixes broken JSON with valid JSON whose top level is no object. The last entry is a
    // complete object followed by more text, which is refused as a whole and not read up to the
    // closing brace.
    for (const char* text : {"", "   ", "{\"type\":\"processes\",", "[{\"type\":\"processes\"}]", "\"processes\"", "12",
                             "null", "{\"type\":\"processes\"} trailing"}) {
        EXPECT_EQ(readRecord<QRCodeReturn>(text), QRCodeReturn{}) << text;
        Result<QRCodeReturn> r = tryReadRecord<QRCodeReturn>(text);
        EXPECT_FALSE(r.ok()) << text;
        // EXPECT_FALSE does not stop the test, so error() is asked for only once the result is
        // known to be a failure.
        if (!r.ok()) {
            EXPECT_FALSE(r.error().empty());
        }
    }
    // A parser that makes one nested call per bracket, with no limit on depth, would run out of
    // stack on 200,000 of them. The read has to come back with an empty record instead.
    const std::string bomb = "{\"type\":" + std::string(200'000, '[') + "}";
    EXPECT_EQ(readRecord<QRCodeReturn>(bomb), QRCodeReturn{});
}

// The absent id does not make the read fail: success means the text was an object, not that each
// field was found.
TEST(ReadRecord, TryReadSucceedsOnAnObject) {
    Result<QRCodeReturn> r = tryReadRecord<QRCodeReturn>(R"({"type":"x"})");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->type, "x");
    EXPECT_EQ(r->id, 0);
}

TEST(ReadDiagram, ReadsNodesAndEdges) {
    // Nodes point to each other by id through targets, and the "no" branch leads from d back to b,
    // so the edges can form a loop. The reader keeps them as plain ids and captions in reply
    // order.
    const GetDiagram d = readRecord<GetDiagram>(R"({
      "result": {"type": "S"},
      "diagram": {"steps": [
        {"id": "b", "type": "begin", "title": "Start", "targets": [{"id": "d", "caption": ""}], "x": 10},
        {"id": "d", "type": "decision", "title": "OK?",
         "targets": [{"id": "e", "caption": "yes"}, {"id": "b", "caption": "no"}]},
        {"id": "e", "type": "end"}
      ], "links": []}})");
    ASSERT_EQ(d.diagram.steps.size(), 3u);
    EXPECT_EQ(d.diagram.steps[0].type, "begin");
    ASSERT_EQ(d.diagram.steps[1].targets.size(), 2u);
    EXPECT_EQ(d.diagram.steps[1].targets[0], (records::Targets{"e", "yes"}));
    EXPECT_EQ(d.diagram.steps[1].targets[1], (records::Targets{"b", "no"}));
    EXPECT_EQ(d.diagram.steps[2].title, "");
    EXPECT_TRUE(d.diagram.steps[2].targets.empty());

    // A diagram of the wrong type reads as one with no steps, so callers can loop over it without
    // a check.
    EXPECT_TRUE(readRecord<GetDiagram>(R"({"diagram":"none"})").diagram.steps.empty());
}

TEST(ReadProcesses, CountsProcessesAndRevisions) {
    // The three processes have two revisions, an empty list and no list at all. The last two read
    // alike, so an absent list cannot be told from an empty one afterwards.
    const GetProcesses list = readRecord<GetProcesses>(R"({
      "result": {"type": "S"}, "total_records": 3,
      "processes": [
        {"id": 1, "name": "A", "revisions": [{"id": 10, "status": "published"}, {"id": 11}]},
        {"id": 2, "name": "B", "revisions": []},
        {"id": 3, "name": "C"}
      ]})");
    EXPECT_EQ(list.total_records, 3);
    ASSERT_EQ(list.processes.size(), 3u);
    EXPECT_EQ(list.processes[0].revisions.size(), 2u);
    EXPECT_EQ(list.processes[1].revisions.size(), 0u);
    EXPECT_EQ(list.processes[2].revisions.size(), 0u);

    // The reply for one process has a single object under "process" where the list reply has an
    // array under "processes".
    const GetProcess one = readRecord<GetProcess>(
        R"({"result":{"type":"S"},"total_records":1,"process":{"id":1,"revisions":[{"id":10}]}})");
    EXPECT_EQ(one.total_records, 1);
    EXPECT_EQ(one.process.revisions.size(), 1u);
    EXPECT_TRUE(readRecord<GetProcess>(R"({"process":{"revisions":[]}})").process.revisions.empty());
}

TEST(ReadPictograms, ReadsTheCatalogue) {
    const GetPictograms p = readRecord<GetPictograms>(R"({
      "result": {"type": "S"}, "total_records": 2,
      "pictograms": [
        {"id": 4, "name": "Gloves", "control": "epi", "photo_url": "https://m/4.png", "size": 10},
        {"id": "7", "name": "Helmet"}
      ]})");
    EXPECT_EQ(p.total_records, 2);
    ASSERT_EQ(p.pictograms.size(), 2u);
    EXPECT_EQ(p.pictograms[0], (records::PictogramsResult{4, "Gloves", "epi", "https://m/4.png"}));
    EXPECT_EQ(p.pictograms[1], (records::PictogramsResult{7, "Helmet", "", ""})) << "an id sent as a string";
}

// total is the count the reply claims and present the number of elements it really holds; visited
// is how many a loop may touch.
struct CountCase {
    std::int32_t total;
    std::size_t present;
    std::size_t visited;
};

// Names a failing case by its two inputs, for example "5 of 3".
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.total << " of " << c.present;
}

class VisitCountTable : public ::testing::TestWithParam<CountCase> {};

TEST_P(VisitCountTable, NeverPassesEitherBound) {
    EXPECT_EQ(visitCount(GetParam().total, GetParam().present), GetParam().visited)
        << GetParam().total << " of " << GetParam().present;
}

// The smaller bound wins: 5 of 3 gives 3, and 2 of 3 gives 2. Negative totals have to give 0;
// converting -1 directly to std::size_t would make it the largest value, and the result would be
// 3.
INSTANTIATE_TEST_SUITE_P(Counts, VisitCountTable,
                         ::testing::Values(CountCase{3, 3, 3}, CountCase{5, 3, 3}, CountCase{2, 3, 2},
                                           CountCase{0, 3, 0}, CountCase{-1, 3, 0}, CountCase{INT_MIN, 3, 0},
                                           CountCase{INT_MAX, 0, 0}, CountCase{INT_MAX, 4, 4}));

TEST(VisitCount, FollowsAReplyThatClaimsMoreThanItHolds) {
    const GetSteps r = readRecord<GetSteps>(R"({"total_records":5,"steps":[{"id":"a"},{"id":"b"}]})");
    std::string ids;
    // A loop up to total_records would run to 5 and index past the two steps; visitCount stops it
    // at 2.
    for (std::size_t i = 0; i < visitCount(r.total_records, r.steps.size()); ++i) ids += r.steps[i].id;
    EXPECT_EQ(ids, "ab");
}

}  // namespace
}  // namespace tolmo

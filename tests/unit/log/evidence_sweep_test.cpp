// Evidence files that no stored record names are removed at start; anything a record may name,
// and anything the module did not make, stays.
#include <gtest/gtest.h>

#include "core/log/evidence_sweep.h"
#include "core/records/record_files.h"
#include "fakes/fake_files.h"
#include "fakes/faulty_files.h"

namespace tolmo::test {
namespace {

constexpr const char* kNamed = "0f6f2a34-1c55-4e0e-9b43-2d6c3b7e9a01";
constexpr const char* kSent = "1a2b3c4d-0000-4000-8000-00000000aaaa";
constexpr const char* kOrphan = "7d1e9c20-5a4b-4c3d-8e2f-1b0a9c8d7e6f";
constexpr const char* kOrphanVideo = "9e8d7c6b-5a49-4837-a625-141302f1e0d9";

void putRecord(FakeFiles& files, const std::string& key, const std::string& json) {
    ASSERT_TRUE(writeRecordFile(files, logRecordPath(key), LogSave{"log-1", 7, 9, json, "Normal"}).ok());
}

std::string stepWithEvidence(const std::string& id, const std::string& url) {
    return R"({"log_type":"step","id":"log-1","logs_step":{"id":"s1","evidences":[{"id":")" + id +
           R"(","evidence_type":"photo","url":")" + url + R"("}]}})";
}

TEST(EvidenceSweep, RemovesOnlyEvidenceFilesThatNoRecordNames) {
    FakeFiles files;
    putRecord(files, "00000000-0000-4000-8000-000000000001", stepWithEvidence(kNamed, std::string("photo?") + kNamed));
    // A record whose evidence was sent already: its url is the platform's, the id still names it.
    putRecord(files, "00000000-0000-4000-8000-000000000002",
              stepWithEvidence(kSent, "https://media.example/e/x.jpg?X-Amz-Signature=abc"));
    const std::vector<std::string> kept = {
        evidencePath(kNamed, ".jpg"),
        evidencePath(kSent, ".jpg"),
        "/evidences/notes.txt",                                        // not a name the module gives
        "/evidences/" + std::string(kOrphan) + ".png",                 // nor is this extension
        "/evidences/" + std::string(kOrphan).substr(0, 35) + "X.jpg",  // nor a broken GUID
    };
    const std::vector<std::string> removed = {evidencePath(kOrphan, ".jpg"), evidencePath(kOrphanVideo, ".mp4")};
    for (const auto& p : kept) files.put(p, "bytes");
    for (const auto& p : removed) files.put(p, "bytes");

    const EvidenceSweep sweep = removeUnnamedEvidence(files);
    EXPECT_EQ(sweep.removed, 2);
    for (const auto& p : kept) EXPECT_TRUE(files.get(p).has_value()) << p;
    for (const auto& p : removed) EXPECT_FALSE(files.get(p).has_value()) << p;
    ASSERT_EQ(sweep.notes.size(), 1u);
    EXPECT_EQ(sweep.notes[0], "removed 2 evidence files named by no record");
    // The records themselves are untouched.
    EXPECT_EQ(listRecordKeys(files, kLogsDir).size(), 2u);
}

// A record the synchronisation set aside as damaged cannot be read as a record, but the evidence
// it names is still its own: the bytes it holds keep that file.
TEST(EvidenceSweep, ARecordSetAsideAsDamagedKeepsTheEvidenceItNames) {
    FakeFiles files;
    files.put(std::string(kDamagedLogsDir) + "/00000000-0000-4000-8000-000000000003.kro",
              std::string("\x01\x02garbage photo?") + kNamed + "\xff");
    files.put(evidencePath(kNamed, ".jpg"), "bytes");
    files.put(evidencePath(kOrphan, ".jpg"), "bytes");
    const EvidenceSweep sweep = removeUnnamedEvidence(files);
    EXPECT_EQ(sweep.removed, 1);
    EXPECT_TRUE(files.get(evidencePath(kNamed, ".jpg")).has_value());
    EXPECT_FALSE(files.get(evidencePath(kOrphan, ".jpg")).has_value());
}

// Wherever an id stands in the bytes, it names its file: at their very start or end, or run into
// other hex and dashes.
TEST(EvidenceSweep, AnIdNamesItsFileWhereverItStandsInTheBytes) {
    const std::string id = kNamed;
    const std::pair<const char*, std::string> cases[] = {
        {"the whole file", id},
        {"at the end", "garbage " + id},
        {"at the start", id + " garbage"},
        {"after dashes and hex", "0f6f2a34-1c55-4e0e-" + id},
        {"inside a longer GUID-like run", "aa" + id + "-9b43"},
    };
    for (const auto& [where, bytes] : cases) {
        SCOPED_TRACE(where);
        FakeFiles files;
        files.put(std::string(kDamagedLogsDir) + "/00000000-0000-4000-8000-000000000003.kro", bytes);
        files.put(evidencePath(kNamed, ".jpg"), "bytes");
        files.put(evidencePath(kOrphan, ".jpg"), "bytes");
        EXPECT_EQ(removeUnnamedEvidence(files).removed, 1);
        EXPECT_TRUE(files.get(evidencePath(kNamed, ".jpg")).has_value());
        EXPECT_FALSE(files.get(evidencePath(kOrphan, ".jpg")).has_value());
    }
}

TEST(EvidenceSweep, KeepsEverythingWhenARecordCannotBeReadOrAFileCannotGo) {
    struct Case {
        const char* what;
        bool damagedRecord;
        bool removeFails;
        int removed;
        const char* note;
    };
    const Case cases[] = {
        {"a damaged record may name any of them", true, false, 0, "evidence files kept: a record cannot be read"},
        {"a delete that fails is reported", false, true, 0, "evidence file named by no record not removed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFiles inner;
        FaultyFiles files(inner);
        putRecord(inner, "00000000-0000-4000-8000-000000000001", stepWithEvidence(kNamed, "photo?x"));
        if (c.damagedRecord) inner.put(logRecordPath("00000000-0000-4000-8000-000000000002"), "torn");
        if (c.removeFails) files.failFrom(FaultyFiles::Op::Remove, 1);
        inner.put(evidencePath(kOrphan, ".jpg"), "bytes");
        const EvidenceSweep sweep = removeUnnamedEvidence(files);
        EXPECT_EQ(sweep.removed, c.removed);
        EXPECT_TRUE(inner.get(evidencePath(kOrphan, ".jpg")).has_value());
        ASSERT_FALSE(sweep.notes.empty());
        EXPECT_EQ(sweep.notes[0].rfind(c.note, 0), 0u) << sweep.notes[0];
    }
    // No evidence folder at all: nothing to do, nothing said.
    FakeFiles empty;
    const EvidenceSweep none = removeUnnamedEvidence(empty);
    EXPECT_EQ(none.removed, 0);
    EXPECT_TRUE(none.notes.empty());
}

// Swept while the module runs: only what was listed before it could capture anything may go, and
// a stop leaves every file where it is.
TEST(EvidenceSweep, WhileTheModuleRunsOnlyTheFilesListedFirstCanGoAndAStopKeepsThemAll) {
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "to the end");
        FakeFiles files;
        putRecord(files, "00000000-0000-4000-8000-000000000001", stepWithEvidence(kNamed, "photo?x"));
        files.put(evidencePath(kNamed, ".jpg"), "bytes");
        files.put(evidencePath(kOrphan, ".jpg"), "bytes");
        const std::vector<std::string> candidates = sweepCandidates(files);
        // A capture of this run, whose step is still shown: no record names it yet.
        files.put(evidencePath(kOrphanVideo, ".mp4"), "bytes");
        const EvidenceSweep sweep = removeUnnamedEvidence(files, candidates, [stopped] { return stopped; });
        EXPECT_EQ(sweep.removed, stopped ? 0 : 1);
        EXPECT_EQ(files.get(evidencePath(kOrphan, ".jpg")).has_value(), stopped);
        EXPECT_TRUE(files.get(evidencePath(kNamed, ".jpg")).has_value());
        EXPECT_TRUE(files.get(evidencePath(kOrphanVideo, ".mp4")).has_value());
        ASSERT_EQ(sweep.notes.size(), 1u);
        EXPECT_EQ(sweep.notes[0], stopped ? "evidence files kept: the sweep was stopped"
                                          : "removed 1 evidence files named by no record");
    }
}

}  // namespace
}  // namespace tolmo::test

// A download on a device short of storage. Before the first request the data folder must hold
// the documents and the margin; then each medium must fit by the length its server announces
// (by the estimate where none is announced), the margin kept. Short of either, the technician is
// told and nothing is left: no record, no medium, the Download button back. Free space that cannot
// be read holds nothing back.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/free_space/free_space_check.h"
#include "core/home/home_search.h"
#include "fakes/fake_free_space.h"
#include "fakes/fake_wall_clock.h"
#include "unit/home/home_rig.h"

namespace tolmo::test {
namespace {

// Drives a download from the home screen with a scripted free-space figure and checks what reaches
// the network and the files. The rig starts the app with ample space and opens the details of
// process 7, so every test begins with the Download button on screen. A test then sets the free
// bytes, taps the button, lets scheduled time run and compares requests, files and panels with
// what it noted before the tap. The needs are built from the storage check's own constants, so the
// cases stay on the exact byte where the answer changes.
const std::string kApi = kHomeBase;
const std::string kDetailsUrl = kApi + "/processes/7?process_type_id=1&active=1";
const std::string kRevisionUrl = kApi + "/processes/7/revisions/9";

const std::string kDetails =
    R"({"result":{"type":"S"},"process":{"id":7,"name":"Troca de selo","processes_types":{"id":1,"name":"M"},)"
    R"("revisions":[{"id":9,"updated_at":"2024-02-03","processes_status":{"id":1,"name":"Active"}}]}})";
const std::string kDiagram = R"({"result":{"type":"S"},"diagram":{"steps":[{"id":"b","type":"begin"}]}})";
// An image help, a video content and an audio content.
const std::string kSteps = R"({"result":{"type":"S"},"total_records":1,"steps":[{"id":"b","steps_type":"begin",
 "helps":[{"id":"h1","type":"I","url":"https://m.test/h1.jpg"}],
 "contents":[{"id":"c1","type":"V","url":"https://m.test/c1.mp4"},{"id":"c2","type":"A","url":"https://m.test/c2.mp3"}]}]})";

constexpr std::uint64_t kStartNeed = kDocumentsNeed + kStorageMargin;

// The ports are filled before startSettled, and the free space begins at 1 TiB, so neither
// start-up nor the details can meet a refusal. btProcess then opens the details of process 7, the
// state the tests begin from.
struct StorageDownloadRig : HomeRig {
    FakeWallClock wall;
    FakeFreeSpace space{1ull << 40};
    StorageDownloadRig() {
        ports.wallClock = &wall;
        ports.freeSpace = &space;
        keepInstructionsClosed();
        // A saved process of another id, and a pictogram of an earlier download.
        save(savedProcess(15, 1, "Outro"));
        // These files belong to other content. They make the comparison of everyFile notice a
        // refusal that cleans up more than its own download.
        files.put("/process/15-2.jpg", "other");
        files.put("/pictograms/3.jpg", "pictogram");
        // The details, diagram and steps match by whole URL, the media by prefix. A medium's body
        // contains its own URL, so a test can tell which one landed in which file. Any other
        // request gets a bare success.
        http.setHandler([](const HttpRequest& q) {
            if (q.url == kDetailsUrl) return FakeHttp::ok(kDetails);
            if (q.url == kRevisionUrl + "/diagram") return FakeHttp::ok(kDiagram);
            if (q.url == kRevisionUrl + "/steps") return FakeHttp::ok(kSteps);
            if (q.url.rfind("https://m.test/", 0) == 0) return FakeHttp::ok("bytes of " + q.url);
            return FakeHttp::ok(R"({"result":{"type":"S"}})");
        });
        reach.setOnline(true);
        startSettled();
        buttons->homeSearch->btProcess(7, true);
        run(0.5);
    }
    // The requests after the details, but the call poll's.
    std::vector<std::string> downloadUrls() const {
        std::vector<std::string> out;
        bool after = false;
        for (const auto& r : http.requests()) {
            // The flag is raised only after this check, so the details request itself is left out
            // and the list starts with whatever follows it.
            if (after && r.url.find("/calling?") == std::string::npos) out.push_back(r.url);
            after = after || r.url == kDetailsUrl;
        }
        return out;
    }
    // Path and content together, so a file rewritten in place shows up as well as one added or
    // removed.
    std::vector<std::string> everyFile() const {
        std::vector<std::string> out;
        for (const std::string& p : files.filePaths()) out.push_back(p + "=" + *files.get(p));
        return out;
    }
};

TEST(LowStorageDownload, GoesOnOnlyWhereTheDocumentsThenEachMediumFit) {
    enum class Outcome { NoRequest, MediumRefused, Downloaded };
    struct Case {
        const char* name;
        std::optional<std::uint64_t> free;       // at the start
        std::optional<std::uint64_t> mediaFree;  // under the media, by their announced length
        Outcome outcome;
        const char* figures;
    };
    const Case cases[] = {
        {"below the start", kStartNeed - 1, std::nullopt, Outcome::NoRequest, "Livre: 59 MB. Necessário: 60 MB."},
        {"a nearly full disk", 4096, std::nullopt, Outcome::NoRequest, "Livre: 0 MB. Necessário: 60 MB."},
        // The media announce a few bytes each: no estimate of 50 MB a video holds them back.
        {"at the start", kStartNeed, kStartNeed, Outcome::Downloaded, nullptr},
        {"a medium beyond the margin", kStartNeed, kStorageMargin + 5, Outcome::MediumRefused,
         "Livre: 50 MB. Necessário: 51 MB."},
        {"unknown", std::nullopt, std::nullopt, Outcome::Downloaded, nullptr},
    };
    for (const Case& k : cases) {
        StorageDownloadRig r;
        ASSERT_TRUE(r.shown("btDownloadResume")) << k.name;
        const std::vector<std::string> before = r.everyFile();
        const int writes = r.files.writeCount();
        r.space.bytes = k.free;
        r.http.setFreeBytes(k.mediaFree);
        ASSERT_TRUE(r.tap("btDownloadResume")) << k.name;
        r.run(1.0);

        if (k.outcome == Outcome::Downloaded) {
            EXPECT_EQ(r.downloadUrls().size(), 5u) << k.name;
            EXPECT_TRUE(r.files.exists("/process/7.kro")) << k.name;
            EXPECT_TRUE(r.files.exists("/process/7-c1.mp4")) << k.name;
            EXPECT_TRUE(r.shown("btExecuteResume")) << k.name;
            EXPECT_FALSE(r.shown("panelModal")) << k.name;
            EXPECT_EQ(r.log.contains("free space unknown, going ahead"), !k.free) << k.name;
            continue;
        }
        if (k.outcome == Outcome::NoRequest) {
            EXPECT_EQ(r.downloadUrls(), std::vector<std::string>{}) << k.name;
            EXPECT_EQ(r.files.writeCount(), writes) << k.name;
            EXPECT_TRUE(r.log.contains("storage: download needs")) << k.name;
            EXPECT_EQ(r.space.asked().back(), "/process") << k.name;
        } else {
            for (const HttpRequest& q : r.http.requests()) {
                if (q.replyTo != HttpRequest::ReplyTo::File) continue;
                EXPECT_EQ(q.roomKept, kStorageMargin) << q.url;
            }
        }
        EXPECT_EQ(r.everyFile(), before) << k.name;
        EXPECT_TRUE(r.shown("panelModal")) << k.name;
        EXPECT_EQ(r.node("titleProblem").text, "Armazenamento insuficiente") << k.name;
        const std::string body = r.node("textProblem").text;
        EXPECT_EQ(body.rfind("Não há espaço livre suficiente no dispositivo para baixar o processo.", 0), 0u)
            << k.name << ": " << body;
        EXPECT_NE(body.find(k.figures), std::string::npos) << k.name << ": " << body;
        // Download may be pressed again once there is room; nothing is left running.
        EXPECT_TRUE(r.shown("btDownloadResume")) << k.name;
        EXPECT_FALSE(r.shown("panelDownload")) << k.name;
        EXPECT_FALSE(r.shown("btExecuteResume")) << k.name;
        EXPECT_FALSE(r.buttons->homeSearch->downloadState().download) << k.name;
    }
}

TEST(LowStorageDownload, AfterARefusalTheSameButtonDownloadsOnceThereIsRoom) {
    StorageDownloadRig r;
    r.space.bytes = kStartNeed - 1;
    ASSERT_TRUE(r.tap("btDownloadResume"));
    r.run(1.0);
    ASSERT_FALSE(r.files.exists("/process/7.kro"));
    r.node("panelModal").active = false;

    r.space.bytes = kStartNeed;
    ASSERT_TRUE(r.tap("btDownloadResume"));
    r.run(1.0);
    EXPECT_TRUE(r.files.exists("/process/7.kro"));
    EXPECT_EQ(r.files.get("/process/7-h1.jpg"), Bytes{"bytes of https://m.test/h1.jpg"});
    EXPECT_TRUE(r.shown("btExecuteResume"));
}

}  // namespace
}  // namespace tolmo::test

// What a download's media need by the estimate, the check against the free space with its margin,
// and the message a refusal shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/free_space/free_space_check.h"
#include "core/platform/ports.h"
#include "core/records/record_json.h"
#include "core/records/steps_records.h"
#include "support/fake_ports.h"

namespace tolmo::test {
namespace {

// Checks the storage estimate in three table-driven stages: the bytes a set of steps needs, the
// comparison of a need with the free space, and the text built from a refused comparison. The
// first stage parses step JSON and sums per-file allowances. The second runs the check against a
// fake port and reads both the returned figures and the diagnostic log. The third starts from a
// hand-made refusal, so it depends on neither of the others. The tests share no state, and each
// builds its own inputs.
std::uint64_t need(const std::string& stepsJson) {
    return mediaNeed(readRecord<records::GetSteps>(stepsJson));
}

// Files are told apart by id together with kind, not by how often they are mentioned. In the case
// with id "x", the picture appears in both helps and contents but counts once, while the video of
// the same id adds its own allowance: I + V.
TEST(MediaNeed, CountsEachFileTheWalkWritesOnceAndThePictogramsOnce) {
    // Expected values are sums of the production constants, so these cases pin which files are
    // counted and not how large each allowance is.
    constexpr std::uint64_t I = kImageNeed, A = kAudioNeed, V = kMediaVideoNeed, P = kPictogramsNeed;
    struct Case {
        const char* name;
        std::string steps;
        // The type alone does not decide the count: "question-image" adds nothing among helps but
        // one image among the contents of a normal step.
        std::uint64_t expected;
    };
    const Case cases[] = {
        {"no steps", R"({"total_records":0,"steps":[]})", 0},
        {"helps of every kind, other types skipped",
         R"({"total_records":1,"steps":[{"steps_type":"normal","helps":[{"id":"1","type":"I"},{"id":"2","type":"A"},
            {"id":"3","type":"V"},{"id":"4","type":"T"},{"id":"5","type":"question-image"}]}]})",
         I + A + V},
        {"contents of every kind",
         R"({"total_records":1,"steps":[{"steps_type":"normal","contents":[{"id":"1","type":"question-image"},
            {"id":"2","type":"question-audio"},{"id":"3","type":"question-video"},{"id":"4","type":"I"},
            {"id":"5","type":"T"}]}]})",
         I + A + V + I},
        // A PPE picture of type "I" is fetched twice into one file; any type is a picture there.
        {"PPE and tool pictures",
         R"({"total_records":2,"steps":[{"steps_type":"epi","contents":[{"id":"p1","type":"I"},{"id":"p2","type":"epi"}]},
            {"steps_type":"tool","contents":[{"id":"t1","type":"tool"}]}]})",
         3 * I},
        {"the same id as a picture and a video is two files",
         R"({"total_records":1,"steps":[{"steps_type":"normal","helps":[{"id":"x","type":"I"},{"id":"x","type":"V"}],
            "contents":[{"id":"x","type":"I"}]}]})",
         I + V},
        {"pictograms once for two instruction contents",
         R"({"total_records":2,"steps":[{"steps_type":"instruction","pictograms":[1],"contents":[{"id":"a","type":"T"},
            {"id":"b","type":"T"}]},{"steps_type":"instruction","pictograms":[2],"contents":[{"id":"c","type":"T"}]}]})",
         P},
        // The walk fetches the catalogue for each content: none without contents or pictograms.
        {"no pictograms without contents or pictogram ids",
         R"({"total_records":2,"steps":[{"steps_type":"instruction","pictograms":[1]},
            {"steps_type":"instruction","pictograms":[],"contents":[{"id":"a","type":"T"}]}]})",
         0},
        {"steps past total_records are not walked",
         R"({"total_records":1,"steps":[{"steps_type":"normal","helps":[{"id":"1","type":"I"}]},
            {"steps_type":"normal","helps":[{"id":"2","type":"V"}]}]})",
         I},
    };
    // A failed expectation does not stop the loop, so the case name is what tells which row broke.
    for (const Case& k : cases) EXPECT_EQ(need(k.steps), k.expected) << k.name;
}

// The comparison is inclusive: free space equal to need plus margin passes, and one byte less is
// refused.
TEST(CheckRoom, RefusesOnlyKnownFreeSpaceBelowTheNeedPlusTheMargin) {
    constexpr std::uint64_t ask = 7 * kMiB;
    // The log lines expected below spell this sum out as 59768832 bytes (57 MiB, 7 of them asked
    // for), so a change to the margin means editing those strings too.
    constexpr std::uint64_t threshold = ask + kStorageMargin;
    struct Case {
        const char* name;
        bool port;
        // Empty means the amount is unknown, which lets the work go ahead instead of blocking it.
        std::optional<std::uint64_t> free;
        bool enough;
        const char* line;  // a diagnostic line contains this; null: no line
    };
    const Case cases[] = {
        {"below", true, threshold - 1, false,
         "storage: video needs 59768832 bytes under /x, 59768831 free: not started"},
        {"at", true, threshold, true, nullptr},
        {"above", true, threshold + 1, true, nullptr},
        {"unknown", true, std::nullopt, true, "storage: video needs 59768832 bytes under /x; free space unknown"},
        {"no port", false, std::nullopt, true, nullptr},
    };
    for (const Case& k : cases) {
        // Fresh fakes for each case keep one case's log lines out of the next, which the empty-log
        // expectation relies on.
        FakePorts fakes;
        fakes.freeSpace.bytes = k.free;
        // Without this call the fake is never wired in, so the last case covers an absent port, as
        // opposed to a port that has no figure to give.
        if (k.port) fakes.use(&Ports::freeSpace, fakes.freeSpace);
        const FakeDiagnosticLog& log = fakes.log;
        const RoomCheck check = checkRoom(fakes.ports.freeSpace, fakes.ports.log, StorageUse::Video, "/x", ask);
        EXPECT_EQ(check.enough, k.enough) << k.name;
        // The reported need already includes the margin, and it is filled in even when the free
        // space is unknown.
        EXPECT_EQ(check.need, threshold) << k.name;
        EXPECT_EQ(check.available, k.free) << k.name;
        if (k.line) {
            EXPECT_TRUE(log.contains(k.line)) << k.name << ": " << log.text();
        } else {
            // Silence is expected when there is room and when there is no port; a port that cannot
            // tell is logged although the check passes.
            EXPECT_TRUE(log.lines().empty()) << k.name << ": " << log.text();
        }
    }
}

TEST(LowStorageMessage, SaysWhatWasNotStartedAndTheFiguresInEachLanguage) {
    // The free space rounds down and the need up, so the figures never make it look enough.
    const RoomCheck check{false, 60 * kMiB + 1, 59 * kMiB + kMiB - 1};
    // Use and language change together from row to row, so each wording is checked in one pairing
    // and not in every combination.
    struct Case {
        StorageUse use;
        Language language;
        const char* title;
        std::string body;
    };
    const Case cases[] = {
        {StorageUse::Photo, Language::Portuguese, "Armazenamento insuficiente",
         "Não há espaço livre suficiente no dispositivo para tirar a foto.\n<b><#ac1e1e>Livre: 59 MB. Necessário: 61 "
         "MB.</color></b>\nNada foi iniciado e o que já está salvo continua guardado. Libere espaço (sincronize os "
         "registros ou apague processos salvos) e tente novamente."},
        {StorageUse::Video, Language::Spanish, "Almacenamiento insuficiente",
         "No hay suficiente espacio libre en el dispositivo para grabar el video.\n<b><#ac1e1e>Libre: 59 MB. "
         "Necesario: 61 MB.</color></b>\nNo se inició nada y lo que ya está guardado se conserva. Libere espacio "
         "(sincronice los registros o elimine procesos guardados) e inténtelo de nuevo."},
        {StorageUse::Download, Language::English, "Not enough storage",
         "There is not enough free space on the device to download the process.\n<b><#ac1e1e>Free: 59 MB. Needed: 61 "
         "MB.</color></b>\nNothing was started and what is already saved is kept. Free some space (synchronise the "
         "records or delete saved processes) and try again."},
    };
    for (const Case& k : cases) {
        // The same figures go into every message, so the rows differ only in wording: 60 MiB plus
        // one byte shows as 61 MB, and one byte short of 60 MiB shows as 59 MB.
        const Message m = lowStorageMessage(k.use, check, k.language);
        EXPECT_EQ(m.title, k.title);
        EXPECT_EQ(m.body, k.body);
    }
}

}  // namespace
}  // namespace tolmo::test

// The download of HomeSearch: the diagram, the steps, every medium and the pictogram catalogue,
// written aside and put in place only when whole (download_stage.h).
#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <utility>

#include "core/api/platform_client.h"
#include "core/api/reply_caps.h"
#include "core/free_space/free_space_check.h"
#include "core/home/home_messages.h"
#include "core/home/home_search.h"
#include "core/records/download_stage.h"
#include "core/records/json_text.h"
#include "core/records/process_records.h"
#include "core/records/record_files.h"
#include "core/records/record_json.h"
#include "core/records/revision.h"
#include "core/session/config.h"
#include "core/session/saved_process.h"
#include "core/texts/api_texts.h"
#include "core/texts/catalog_texts.h"
#include "core/ui/panels.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

// Media the walk sends ahead of the one it waits for, and how many of them transfer at once: the
// transport starts the next the moment one ends, between frames.
constexpr std::size_t kMediaAhead = 32;
constexpr std::size_t kMediaAtOnce = 4;
constexpr const char* kMediaSequence = "media walk";
// A stage that cannot be emptied yet (a cancelled transfer's temporary on its way out) is swept
// again this often, this many times; the next start settles what is left.
constexpr double kSweepPeriod = 0.5;
constexpr int kSweepTries = 10;
// The revision's documents are refused beyond their cap as they arrive, before they are parsed,
// so the saved process stays within a record file's limit.
constexpr CallLimits kRevisionLimits{HttpLane::User, 0, 0, kRevisionReplyBytes};
constexpr CallLimits kPictogramLimits{HttpLane::User, 0, 0, kPictogramReplyBytes};

// "340 kB", "12.5 MB".
std::string shownBytes(std::uint64_t bytes) {
    char text[32];
    if (bytes < 1000000) {
        std::snprintf(text, sizeof text, "%.0f kB", static_cast<double>(bytes) / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    }
    return text;
}

// A download goes on only where the process folder's storage can hold it; otherwise the
// technician is told, and nothing more is asked or written.
bool roomForDownload(const HomeSearchPorts& ports, HomeMessages& messages, Language l, std::uint64_t need) {
    const RoomCheck room = checkRoom(ports.freeSpace, ports.log, StorageUse::Download, kProcessDir, need);
    if (room.enough) return true;
    messages.showModal(lowStorageMessage(StorageUse::Download, room, l));
    return false;
}

}  // namespace

void HomeSearch::Update() {
    if (!download_.download) return;
    // The bar shows the whole download: media done of media named, those on their way by their
    // own fraction.
    double moving = 0;
    std::uint64_t bytes = download_.bytesDone;
    download_.currentRequest.reset();
    for (const SentMedium& m : sentMedia_) {
        if (m.progress->done) continue;
        if (!download_.currentRequest) download_.currentRequest = m.progress;
        moving += std::clamp(m.progress->fraction, 0.0, 1.0);
        bytes += m.progress->bytes;
    }
    const std::size_t named = std::max<std::size_t>(download_.plan.size(), 1);
    download_.progress = static_cast<float>(
        std::min(1.0, (static_cast<double>(download_.mediaDone) + moving) / static_cast<double>(named)));
    nodes_.progressDownload->value = download_.progress;
    nodes_.textDownloadCount->text =
        std::to_string(download_.mediaDone) + " / " + std::to_string(download_.plan.size()) + " · " + shownBytes(bytes);
}

void HomeSearch::btDownload() {
    if (download_.running) {
        note("download of process " + std::to_string(config_.processId) + " refused: process " +
             std::to_string(download_.id) + " is still downloading");
        return;
    }
    // Before any request: room for the documents at least.
    if (!roomForDownload(ports_, messages_, platform_.language(), kDocumentsNeed)) return;
    sweepScope_.clear();
    download_.running = true;
    download_.id = config_.processId;
    download_.fields = processSaveFromConfig(config_);
    download_.errorDownload = false;
    download_.noRoom.reset();
    download_.plan.clear();
    download_.mediaDone = 0;
    download_.bytesDone = 0;
    download_.progress = 0;
    nodes_.btDownloadResume->active = false;
    nodes_.panelDownload->active = true;
    nodes_.progressDownload->value = 0;
    nodes_.textDownloadCount->text.clear();
    const std::string revision = "/processes/" + std::to_string(download_.id) + "/revisions/" +
                                 std::to_string(download_.fields.processRevisionsId);
    downloadScope_.start(GetDiagram(revision));
}

void HomeSearch::btCancelDownload() {
    if (!download_.running) return;
    note("download of process " + std::to_string(download_.id) + " cancelled");
    // Dropping the chain and its calls stops the transfers; the adapter removes their temporaries.
    downloadScope_.clear();
    sentMedia_.clear();
    endDownload(true);
}

void HomeSearch::endDownload(bool discard) {
    sentMedia_.clear();
    download_.currentRequest.reset();
    revision_.reset();
    download_.running = false;
    download_.download = false;
    download_.errorDownload = false;
    nodes_.panelDownload->active = false;
    nodes_.btDownloadResume->active = true;
    nodes_.btExecuteResume->active = false;
    if (Files* files = ports_.files; discard && files && !discardStage(*files, download_.id).ok())
        sweepScope_.start(sweepStage(download_.id));
}

Routine HomeSearch::sweepStage(std::int32_t id) {
    for (int i = 0; i < kSweepTries; ++i) {
        co_await wait(Seconds{kSweepPeriod});
        Files* files = ports_.files;
        if (!files) co_return;
        Status swept = discardStage(*files, id);
        if (swept.ok()) co_return;
        if (i + 1 == kSweepTries)
            note("stage of process " + std::to_string(id) + " left for the next start: " + swept.error());
    }
}

Routine HomeSearch::GetDiagram(std::string address) {
    ApiCall call = platform_.get(address + "/diagram", {}, {}, kRevisionLimits);
    PlatformReply reply = co_await call;
    if (!nestingWithin(reply.text, kMaxRevisionJsonDepth)) {
        // The run's records embed it deeper still: they could never be sent.
        note("diagram reply nested deeper than " + std::to_string(kMaxRevisionJsonDepth) + " levels refused");
        reply = PlatformReply{};
    }
    if (!reply.ok()) {
        // The panel closes: the technician can try again or go elsewhere.
        endDownload(true);
        platform_.showFailure(reply, catalog_texts::kDiagram, SessionCheck::AsRefusal);
        co_return;
    }
    download_.fields.jsonDiagram = std::move(reply.text);
    // Read from the tree its call parsed: a long diagram is not parsed again in a frame.
    download_.diagram = recordFromNode<records::GetDiagram>(reply.json);
    downloadScope_.start(GetSteps(std::move(address)));
}

Routine HomeSearch::GetSteps(std::string address) {
    ApiCall call = platform_.get(address + "/steps", {}, {}, kRevisionLimits);
    PlatformReply reply = co_await call;
    if (!nestingWithin(reply.text, kMaxRevisionJsonDepth)) {
        // The run's records embed it deeper still: they could never be sent.
        note("steps reply nested deeper than " + std::to_string(kMaxRevisionJsonDepth) + " levels refused");
        reply = PlatformReply{};
    }
    if (!reply.ok()) {
        endDownload(true);
        platform_.showFailure(reply, catalog_texts::kSteps, SessionCheck::AsRefusal);
        co_return;
    }
    download_.fields.jsonSteps = std::move(reply.text);
    // Read once, here: the media walk and the process screen use this reading.
    revision_ =
        revisionFrom(std::move(reply.json), std::move(download_.diagram), orEmpty(download_.fields.jsonDiagram));
    // The session shows this process still (another details panel may have opened meanwhile).
    if (config_.processId == download_.id) {
        config_.jsonDiagram = download_.fields.jsonDiagram;
        config_.jsonSteps = download_.fields.jsonSteps;
    }
    SaveProcess();
}

void HomeSearch::SaveProcess() {
    Files* files = ports_.files;
    if (!files) {
        endDownload(false);
        return;
    }
    // Everything goes to the stage; an earlier copy stays in place until this one is whole.
    Status written = beginStage(*files, download_.id);
    if (written.ok())
        written = writeRecordFile(*files, stagedPath(download_.id, processRecordPath(download_.id)), download_.fields);
    if (!written.ok()) note("process " + std::to_string(download_.id) + " not saved: " + written.error());
    download_.errorDownload = !written.ok();
    downloadScope_.start(InfoDownload());
}

void HomeSearch::DownloadImage(std::string url, std::string id) {
    const bool storable = isStorableItemId(id);
    download_.plan.push_back(
        {std::move(url), storable ? processMediaPath(download_.id, id, ".jpg") : std::string(), kImageNeed});
}

void HomeSearch::DownloadVideo(std::string url, std::string id) {
    const bool storable = isStorableItemId(id);
    download_.plan.push_back(
        {std::move(url), storable ? processMediaPath(download_.id, id, ".mp4") : std::string(), kMediaVideoNeed});
}

void HomeSearch::DownloadAudio(std::string url, std::string id) {
    const bool wav = url.find(".wav") != std::string::npos || url.find(".WAV") != std::string::npos;
    const bool mp3 = url.find(".mp3") != std::string::npos || url.find(".MP3") != std::string::npos;
    // An address naming neither is received but not stored.
    const bool storable = isStorableItemId(id) && (wav || mp3);
    const char* extension = wav ? ".wav" : ".mp3";
    download_.plan.push_back(
        {std::move(url), storable ? processMediaPath(download_.id, id, extension) : std::string(), kAudioNeed});
}

Routine HomeSearch::InfoDownload() {
    const std::shared_ptr<const Revision> revision = revision_;
    const records::GetSteps& steps = revision->steps;
    const std::size_t n = visitCount(steps.total_records, steps.steps.size());
    bool pictograms = false;
    for (std::size_t i = 0; i < n; ++i) {
        const records::Steps& step = steps.steps[i];
        for (const records::Helps& h : step.helps) {
            if (h.type == "I") DownloadImage(h.url, h.id);
            if (h.type == "A") DownloadAudio(h.url, h.id);
            if (h.type == "V") DownloadVideo(h.url, h.id);
        }
        for (const records::Contents& c : step.contents) {
            if (c.type == "I" || c.type == "question-image") DownloadImage(c.url, c.id);
            if (c.type == "A" || c.type == "question-audio") DownloadAudio(c.url, c.id);
            if (c.type == "V" || c.type == "question-video") DownloadVideo(c.url, c.id);
            if (isEpiTool(step.steps_type.kind())) DownloadImage(c.url, c.id);
            if (step.steps_type.kind() == StepKind::Instruction && !step.pictograms.empty()) pictograms = true;
        }
    }
    // A file named twice is fetched once, from the address named last (the one a walk one
    // medium at a time would have left in place).
    std::unordered_map<std::string, std::size_t> last;
    for (std::size_t i = 0; i < download_.plan.size(); ++i)
        if (!download_.plan[i].path.empty()) last[download_.plan[i].path] = i;
    std::vector<DownloadState::PlannedMedium> walk;
    for (std::size_t i = 0; i < download_.plan.size(); ++i)
        if (download_.plan[i].path.empty() || last[download_.plan[i].path] == i)
            walk.push_back(std::move(download_.plan[i]));
    download_.plan = std::move(walk);
    // The catalogue is the same for every instruction step: fetched once, before the media.
    if (pictograms && !download_.errorDownload) {
        Routine r = DownloadPictograms();
        co_await r;
    }
    download_.download = true;
    for (std::size_t i = 0; i < download_.plan.size() && !download_.errorDownload; ++i) {
        Routine r = fetchMedium(download_.plan[i].url, download_.plan[i].path, download_.plan[i].estimate);
        co_await r;
    }
    // After a failure the rest would be thrown away: nothing more is fetched.
    if (download_.errorDownload) sentMedia_.clear();
    Routine rest = settleMedia();
    co_await rest;
    completeDownload();
}

Routine HomeSearch::fetchMedium(std::string url, std::string path, std::uint64_t estimate) {
    auto shown = std::make_shared<HttpProgress>();
    MediaFileOptions options;
    options.sequence = kMediaSequence;
    options.sequenceWidth = kMediaAtOnce;
    // Room by the length the server announces, by the estimate where it announces none.
    if (!path.empty()) {
        options.roomKept = kStorageMargin;
        options.roomUnannounced = estimate;
    }
    const std::string file = path.empty() ? std::string() : stagedPath(download_.id, path);
    MediaCall call = platform_.mediaToFile(std::move(url), file, shown, options);
    if (!download_.currentRequest || download_.currentRequest->done) download_.currentRequest = shown;
    sentMedia_.push_back(SentMedium{std::move(call), std::move(shown), std::move(path)});
    while (sentMedia_.size() > kMediaAhead && !download_.errorDownload) {
        Routine r = settleMedium();
        co_await r;
    }
}

Routine HomeSearch::settleMedium() {
    // Awaited where it is, so the bar still counts it while it arrives.
    MediaCall& call = sentMedia_.front().call;
    MediaReply reply = co_await call;
    sentMedia_.pop_front();
    ++download_.mediaDone;
    download_.bytesDone += reply.received;
    // The adapter refuses a cut body and a failed file, and then writes nothing.
    if (reply.ok) co_return;
    download_.errorDownload = true;
    if (reply.noRoom && !download_.noRoom) download_.noRoom = std::make_pair(reply.freeBytes, reply.neededBytes);
}

Routine HomeSearch::settleMedia() {
    while (!sentMedia_.empty()) {
        Routine r = settleMedium();
        co_await r;
    }
}

Routine HomeSearch::DownloadPictograms() {
    const std::string today = timestampText(ports_.wallClock.now()).substr(0, 10) + " 00:00:00";
    ApiCall call = platform_.get("/global/pictograms?" + percentEncode(today), {}, {}, kPictogramLimits);
    PlatformReply reply = co_await call;
    if (!reply.ok()) {
        download_.errorDownload = true;
        co_return;
    }
    Files& files = *ports_.files;
    Status saved = writeRecordFile(files, stagedPath(download_.id, pictogramsRecordPath()), PictogramsSave{reply.text});
    if (!saved.ok()) note("pictogram catalogue not saved: " + saved.error());
    const auto catalogue = recordFromNode<records::GetPictograms>(reply.json);
    const std::size_t n = visitCount(catalogue.total_records, catalogue.pictograms.size());
    const Json* listed = member(reply.json, "pictograms");
    for (std::size_t i = 0; i < n; ++i) {
        const records::PictogramsResult& p = catalogue.pictograms[i];
        // An id that is no 32-bit integer names no image file of a step.
        if (!int32Of(member(at(listed, i), "id"))) {
            note("pictogram " + std::to_string(i + 1) +
                 " of the catalogue not stored: " + idNotInteger(member(at(listed, i), "id")));
            continue;
        }
        download_.plan.push_back({p.photo_url, pictogramImagePath(p.id), kImageNeed});
    }
}

void HomeSearch::completeDownload() {
    Files& files = *ports_.files;
    const std::int32_t id = download_.id;
    if (!download_.errorDownload) {
        Status committed = commitStage(files, id);
        if (committed.ok()) {
            download_.running = false;
            download_.download = false;
            nodes_.panelDownload->active = false;
            nodes_.btExecuteResume->active = true;
            return;
        }
        // A commit begun is finished by the next start, so its stage stays.
        note("process " + std::to_string(id) + " not put in place: " + committed.error());
    }
    const bool committing = !download_.errorDownload;
    const std::optional<std::pair<std::uint64_t, std::uint64_t>> noRoom = download_.noRoom;
    endDownload(!committing);
    const Language l = platform_.language();
    if (noRoom) {
        RoomCheck room;
        room.enough = false;
        room.available = noRoom->first;
        room.need = noRoom->second;
        messages_.showModal(lowStorageMessage(StorageUse::Download, room, l));
        return;
    }
    messages_.showModal(Message{catalog_texts::kDownloadFailedTitle.in(l), api_texts::kUnidentifiedBody.in(l)});
}

}  // namespace tolmo

// The log and evidence upload of SyncOffLine: one evidence (link request, upload, rewrite of the
// record), and the post of one record.
#include <optional>
#include <utility>

#include "core/api/platform_client.h"
#include "core/log/log_index.h"
#include "core/records/json_rewrite.h"
#include "core/records/json_text.h"
#include "core/records/local_records.h"
#include "core/records/pending_evidence.h"
#include "core/records/record_files.h"
#include "core/sync/sync_off_line.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

constexpr const char* kPhotoBodyPrefix = R"({"content":"data:image/jpg;base64,)";
constexpr const char* kPhotoBodySuffix = R"(","extension":"jpg"})";
constexpr const char* kVideoBody = R"({"extension":"mp4"})";

// The data folder's file of a pending evidence; empty when the url names none it could hold.
std::string evidenceFile(const std::string& type, const std::string& evidenceId) {
    const std::optional<PendingEvidence> pending = pendingEvidence(type + "?" + evidenceId);
    return pending ? pending->file : std::string{};
}

std::string textMember(const Json& json, const char* name) {
    const Json* m = member(json, name);
    return m && m->is_string() ? m->get<std::string>() : std::string{};
}

}  // namespace

Routine SyncOffLine::GetLinkEvidence(EvidenceUpload u, AsyncPromise<bool> ended) {
    Files* files = ports_.files;
    const std::string file = evidenceFile(u.type, u.evidenceId);
    // Only a regular file is sent: a link in its place would send what it points to, outside the
    // data folder, and the deletion after the upload would take the link.
    if (!files || file.empty() || !files->isRegularFile(file)) {
        const bool other = files && !file.empty() && files->exists(file);
        note("evidence " + u.urlToChange + " of " + u.destination +
             (other ? ": " + file + " is not a regular file, not sent and left in place" : " has no file to send"));
        const std::string detail = other ? file + " is not a regular file" : u.urlToChange;
        report(u.destination, {RecordState::Failed, {}, SyncFailure::EvidenceMissing, detail});
        recordFinished(true, false);
        ended.set(false);
        co_return;
    }

    ApiCall link = u.type == "photo"
                       ? platform_.postFileBase64(u.url, kPhotoBodyPrefix, file, kPhotoBodySuffix, kRequestLimits)
                       : platform_.post(u.url, kVideoBody, {}, kRequestLimits);
    status.linkAwaited(true);
    PlatformReply reply = co_await link;
    status.linkAwaited(false);
    if (ports_.log) ports_.log->log("retorno url: " + platform_.quoted(reply.text));
    const std::string url = textMember(reply.json, "url");
    const std::string urlUpload = textMember(reply.json, "url_upload");
    if (!reply.ok() || url.empty() || urlUpload.empty()) {
        if (ports_.log) ports_.log->log("Erro na geracao do link");
        report(u.destination, reply.ok() ? RecordResult{RecordState::Failed, {}, SyncFailure::UnclearAnswer, {}}
                                         : resultOfReply(reply));
        recordFinished(true, false);
        ended.set(false);
        co_return;
    }

    MediaCall put = platform_.upload(urlUpload, file, kUploadLimits);
    MediaReply sent = co_await put;
    if (!sent.ok) {
        const std::string why = failureText(sent);
        note("evidence " + u.evidenceId + " not uploaded: " + why);
        report(u.destination, {RecordState::Failed, {}, SyncFailure::UploadFailed, why});
        recordFinished(true, false);
        ended.set(false);
        co_return;
    }

    // Only whole string values: a pending url may be the start of another, or stand escaped.
    std::string json = std::move(u.json);
    if (replaceStringValues(json, u.urlToChange, url) == 0) {
        // The evidence stays with its record; the next pass sends it again.
        note("record " + u.destination + " does not hold " + u.urlToChange);
        report(u.destination, {RecordState::Failed, {}, SyncFailure::NotRewritten, "pending url not in the record"});
        recordFinished(true, false);
        ended.set(false);
        co_return;
    }
    Status rewritten =
        writeRecordFile(*files, u.destination, LogSave{u.logId, u.processId, u.processRevisionId, json, u.typeSync});
    if (rewritten && index_) index_->written(u.destination);
    if (!rewritten) {
        // The evidence stays with its record; the next pass sends it again.
        note("record " + u.destination + " not rewritten: " + rewritten.error());
        report(u.destination, {RecordState::Failed, {}, SyncFailure::NotRewritten, rewritten.error()});
        recordFinished(true, false);
        ended.set(false);
        co_return;
    }
    Status removed = files->remove(file);
    if (!removed) note("evidence file " + file + " not deleted: " + removed.error());

    if (u.records == u.total) {
        const std::string post = "/processes/" + std::to_string(u.processId) + "/revisions/" +
                                 std::to_string(u.processRevisionId) + "/synchronize_processes_log";
        screen_.start(SyncProcess(post, std::move(json), u.typeSync, u.destination));
    }
    ended.set(true);
}

namespace {

// Tells the index of a delete in flight, and of its end, also when the routine waiting for it is
// dropped with its screen (the delete goes on then).
class RemovalWatch {
public:
    RemovalWatch(LogIndex* index, std::string path) : index_(index), path_(std::move(path)) {
        if (index_) index_->removalAsked(path_);
    }
    ~RemovalWatch() { ended(true); }
    RemovalWatch(const RemovalWatch&) = delete;
    RemovalWatch& operator=(const RemovalWatch&) = delete;
    void ended(bool done) {
        if (index_) index_->removalEnded(path_, done);
        index_ = nullptr;
    }

private:
    LogIndex* index_;
    std::string path_;
};

}  // namespace

Routine SyncOffLine::SyncProcess(std::string url, std::string json, std::string /*type*/, std::string destination) {
    ApiCall call = platform_.post(url, std::move(json), {}, kRequestLimits);
    PlatformReply reply = co_await call;
    if (!reply.ok()) {
        note("record " + destination + " not accepted");
        report(destination, resultOfReply(reply));
        recordFinished(true, true);
        co_return;
    }
    // Gone for the next listing at once; a crash before the delete is done posts it again later.
    AsyncResult<Status> removal =
        ports_.files ? ports_.files->removeSoon(destination) : readyAsync(Status(fail("no data folder")));
    RemovalWatch watch(index_, destination);
    report(destination, {RecordState::Sent, {}, SyncFailure::None, {}});
    recordFinished(false, true);
    Status removed = co_await removal;
    watch.ended(static_cast<bool>(removed));
    if (!removed) note("accepted record " + destination + " not deleted: " + removed.error());
}

}  // namespace tolmo

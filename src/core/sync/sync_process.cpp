// The log and evidence upload of SyncOffLine: one evidence (link request, upload, rewrite of the
// record), and the post of one record.
#include <utility>

#include "core/api/platform_client.h"
#include "core/records/json_rewrite.h"
#include "core/records/json_text.h"
#include "core/records/local_records.h"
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
    if (!isStorableItemId(evidenceId) || evidenceId.find_first_of("?#") != std::string::npos) return {};
    if (type == "photo") return evidencePath(evidenceId, ".jpg");
    if (type == "video") return evidencePath(evidenceId, ".mp4");
    return {};
}

std::string textMember(const Json& json, const char* name) {
    const Json* m = member(json, name);
    return m && m->is_string() ? m->get<std::string>() : std::string{};
}

}  // namespace

Routine SyncOffLine::GetLinkEvidence(EvidenceUpload u, AsyncPromise<bool> ended) {
    Files* files = ports_.files;
    const std::string file = evidenceFile(u.type, u.evidenceId);
    if (!files || file.empty() || !files->exists(file)) {
        note("evidence " + u.urlToChange + " of " + u.destination + " has no file to send");
        report(u.destination, {RecordState::Failed, {}, SyncFailure::EvidenceMissing, u.urlToChange});
        recordFinished(true, false);
        ended.set(false);
        co_return;
    }

    ApiCall link = u.type == "photo"
                       ? platform_.postFileBase64(u.url, kPhotoBodyPrefix, file, kPhotoBodySuffix, kRequestLimits)
                       : platform_.post(u.url, kVideoBody, {}, kRequestLimits);
    PlatformReply reply = co_await link;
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
        note("evidence " + u.evidenceId + " not uploaded (status " + std::to_string(sent.status) + ")");
        report(u.destination,
               {RecordState::Failed, {}, SyncFailure::UploadFailed, "status " + std::to_string(sent.status)});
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
    report(destination, {RecordState::Sent, {}, SyncFailure::None, {}});
    recordFinished(false, true);
    Status removed = co_await removal;
    if (!removed) note("accepted record " + destination + " not deleted: " + removed.error());
}

}  // namespace tolmo

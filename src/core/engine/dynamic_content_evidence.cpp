// Evidence capture: a photo or a video from the camera service (or a file picked on a device
// without a camera) is copied into the evidence directory under a new id, and its entry joins the
// current step's evidenceLogs.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/dynamic_content.h"
#include "core/free_space/free_space_check.h"
#include "core/log/log_entries.h"
#include "core/records/record_files.h"
#include "core/runtime/async.h"
#include "core/runtime/time_text.h"
#include "core/session/config.h"
#include "core/texts/process_texts.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

using namespace process_texts;

std::string withDetail(const char* reason, const std::string& detail) {
    return std::string(reason) + " (" + detail + ").";
}

// A photo larger than this shows no thumbnail.
constexpr std::uint64_t kMaxThumbnailSourceBytes = 64u << 20;

bool isVideoFile(const std::string& path) {
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".mp4") == 0;
}

// "1 foto", "3 fotos", "2 fotos · 1 vídeo".
std::string stepEvidenceCount(int photos, int videos, Language l) {
    const auto count = [l](int n, const Texts3& one, const Texts3& many) {
        return n == 1 ? std::string(one.in(l)) : std::to_string(n) + " " + many.in(l);
    };
    std::string text;
    if (photos > 0) text = count(photos, kStepEvidenceOnePhoto, kStepEvidencePhotos);
    if (photos > 0 && videos > 0) text += " \xC2\xB7 ";
    if (videos > 0) text += count(videos, kStepEvidenceOneVideo, kStepEvidenceVideos);
    return text;
}

// A capture starts only when the evidence directory's storage can hold it; otherwise the
// technician is told, before the camera opens.
bool roomForCapture(DynamicContent& e, StorageUse use) {
    const RoomCheck room = checkRoom(e.ports().freeSpace, e.ports().log, use, kEvidencesDir,
                                     use == StorageUse::Video ? kVideoNeed : kPhotoNeed);
    if (room.enough) return true;
    const Message message = lowStorageMessage(use, room, e.language());
    e.showModal(message.title, message.body);
    return false;
}

}  // namespace

void DynamicContent::btClickEvidence(const std::string& type) {
    // One request at a time: its result is stored under the type asked for.
    if (captureWaiting_) {
        if (ports().log) ports().log->log("Capture already waiting; " + type + " not asked for");
        return;
    }
    run_.typeEvidence = type;
    if (type != "photo" && type != "video") return;
    if (!ports().camera) {
        showCaptureFailed(kNoCameraService.in(language()));
        return;
    }
    const CaptureKind kind = type == "photo" ? CaptureKind::Photo : CaptureKind::Video;
    if (!roomForCapture(*this, kind == CaptureKind::Photo ? StorageUse::Photo : StorageUse::Video)) return;
    setUpCapturePanel(kind);
    screen_.start(waitForCapture(kind));
}

Routine DynamicContent::waitForCapture(CaptureKind kind) {
    captureWaiting_ = true;
    AsyncResult<CaptureResult> request = ports().camera->capture(kind);
    CaptureResult result = co_await request;
    nodes_.panelCapture->active = false;
    Routine handling = PrintCaptureResult(std::move(result));
    co_await handling;
    captureWaiting_ = false;
}

Routine DynamicContent::PrintCaptureResult(CaptureResult result) {
    DiagnosticLog* diagnostics = ports().log;
    const Language l = language();
    if (result.cancelled) {
        // The technician closed the capture: the step stays as it was, with nothing to tell.
        if (diagnostics) diagnostics->log("Capture cancelled: " + result.message);
        co_return;
    }
    if (!result.success) {
        if (diagnostics) diagnostics->log("Filed:  " + result.message);
        showCaptureFailed(result.message);
        co_return;
    }
    if (diagnostics) {
        diagnostics->log(std::string("result.Media.Type: ") + (result.kind == CaptureKind::Photo ? "Image" : "Video"));
        diagnostics->log("result.Media.Path: " + result.path);
    }
    const char* extension = run_.typeEvidence == "photo" ? ".jpg" : run_.typeEvidence == "video" ? ".mp4" : nullptr;
    if (!extension) co_return;

    // The camera's file lies outside the data directory and a video may be large: it is copied in
    // chunks off the frame thread, never held whole in memory.
    Files* files = ports().files;
    const std::string evidenceId = newGuid();
    const std::string path = evidencePath(evidenceId, extension);
    Status folder = files ? Status(Ok{}) : Status(fail("no data directory"));
    if (folder && !files->isDirectory(kEvidencesDir)) folder = files->createDirectory(kEvidencesDir);
    if (!folder) {
        evidenceNotSaved(folder.error());
        co_return;
    }
    storingEvidence_ = true;
    AsyncResult<CopyResult> copying = files->copyInSoon(result.path, path, kMaxEvidenceFileBytes);
    CopyResult copied = co_await copying;
    storingEvidence_ = false;
    if (!copied.status || copied.bytes == 0) {
        // A copy that failed after its rename may have left the file: nothing will name it.
        if (files->exists(path)) (void)files->remove(path);
        if (copied.status || copied.sourceFault) {
            const std::string reason =
                copied.status ? kMediaEmpty.in(l) : withDetail(kMediaUnreadable.in(l), copied.status.error());
            if (diagnostics) diagnostics->log("Filed:  " + reason);
            showCaptureFailed(reason);
        } else {
            evidenceNotSaved(copied.status.error());
        }
        co_return;
    }
    const std::size_t entries = answers_.evidenceLogs.size();
    saveEvidenceLog(run_.typeEvidence, evidenceId);
    if (answers_.evidenceLogs.size() > entries) answers_.evidenceFiles.push_back(path);
    showStepEvidence();
    run_.evidenceMenu = true;
    showCaptureSavedOnce();
}

void DynamicContent::evidenceNotSaved(const std::string& why) {
    // Nothing names a file that was not written; the technician may capture again.
    if (ports().log) ports().log->log("Error: " + why);
    showCaptureFailed(withDetail(kEvidenceNotSaved.in(language()), why));
}

bool DynamicContent::saveEvidence(const std::string& path, const Bytes& bytes, const std::string& type,
                                  const std::string& evidenceName) {
    Files* files = ports().files;
    Status stored = files ? Status(Ok{}) : Status(fail("no data directory"));
    const std::string dir = path.substr(0, path.rfind('/'));
    if (stored && !dir.empty() && !files->isDirectory(dir)) stored = files->createDirectory(dir);
    if (stored) stored = files->writeAll(path, bytes);
    if (!stored) {
        evidenceNotSaved(stored.error());
        return false;
    }
    const std::size_t entries = answers_.evidenceLogs.size();
    saveEvidenceLog(type, evidenceName);
    if (answers_.evidenceLogs.size() > entries) {
        answers_.evidenceFiles.push_back(path);
        showStepEvidence();
    } else {
        // No entry names the file: nothing would ever send or remove it.
        (void)files->remove(path);
    }
    return true;
}

void DynamicContent::abandonStepEvidence() {
    Files* files = ports().files;
    for (const std::string& path : answers_.evidenceFiles) {
        if (!files) break;
        // A video may be large: its delete runs off the frame thread where the folder can.
        AsyncResult<Status> removal = files->removeSoon(path);
        (void)removal;
        if (ports().log) ports().log->log("Evidence of a step left unrecorded removed: " + path);
    }
    answers_.evidenceFiles.clear();
    showStepEvidence();
}

Routine DynamicContent::showShotPicture(std::uint64_t shotId, std::string path) {
    Files* files = ports().files;
    if (!files) co_return;
    // The shell decodes it at the thumbnail's size, off the frame thread.
    AsyncResult<Result<Bytes>> reading = files->readAllSoon(path, kMaxThumbnailSourceBytes);
    Result<Bytes> bytes = co_await reading;
    // The step may have let its captures go meanwhile.
    Node* shot = nullptr;
    for (Node* n : evidenceShots_)
        if (n->id() == shotId) shot = n;
    if (!shot) co_return;
    if (!bytes) {
        if (ports().log) ports().log->log("Picture not readable: " + bytes.error());
        co_return;
    }
    shot->picture = decodePicture(std::make_shared<const std::string>(std::move(bytes).value()));
}

void DynamicContent::captureAnother() {
    std::string type = run_.typeEvidence;
    if (type != "photo" && type != "video" && !answers_.evidenceFiles.empty())
        type = isVideoFile(answers_.evidenceFiles.back()) ? "video" : "photo";
    btClickEvidence(type);
}

void DynamicContent::showStepEvidence() {
    const std::vector<std::string>& files = answers_.evidenceFiles;
    // Captures are only added to a step or all let go: a strip that is not the start of the list
    // is made again.
    bool same = evidenceShots_.size() <= files.size();
    for (std::size_t i = 0; same && i < evidenceShots_.size(); ++i)
        same = evidenceShots_[i]->media == mediaFullPath(files[i]);
    if (!same) {
        for (Node* shot : evidenceShots_) screen_.destroy(*shot);
        evidenceShots_.clear();
    }
    int photos = 0;
    int videos = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const bool video = isVideoFile(files[i]);
        ++(video ? videos : photos);
        if (i < evidenceShots_.size()) continue;
        std::unique_ptr<Node> copy = screen_.copyTemplate("evidenceShot");
        if (!copy) continue;
        copy->media = mediaFullPath(files[i]);
        copy->addTag(video ? "video" : "photo");
        Node& shot = nodes_.stepEvidenceShots->add(std::move(copy));
        evidenceShots_.push_back(&shot);
        if (!video) screen_.start(showShotPicture(shot.id(), files[i]));
    }
    nodes_.textStepEvidence_t->text = stepEvidenceCount(photos, videos, language());
    nodes_.stepEvidence->active = !files.empty();
}

void DynamicContent::saveEvidenceLog(const std::string& type, const std::string& name) {
    DiagnosticLog* diagnostics = ports().log;
    if (diagnostics) diagnostics->log("0: ");
    if (type == "photo" || type == "video") {
        const records::LogCreatedBy author{config_.user_id, orEmpty(config_.user_name), orEmpty(config_.user_email)};
        std::string entry = evidenceEntryJson(name, type, timestampNow(), author);
        if (type == "photo" && diagnostics) diagnostics->log("1: " + entry);
        answers_.evidenceLogs.push_back(std::move(entry));
    }
    nodes_.evidence->active = false;
}

void DynamicContent::CaptureDesktop() {
    if (!roomForCapture(*this, StorageUse::Photo)) return;
    screen_.start(captureScreen(newGuid()));
}

Routine DynamicContent::captureScreen(std::string evidenceId) {
    const Language l = language();
    ScreenCapture* grabber = ports().screenCapture;
    if (!grabber) {
        showCaptureFailed(kNoCameraService.in(l));
        co_return;
    }
    AsyncResult<Result<Bytes>> grab = grabber->captureScreen();
    Result<Bytes> image = co_await grab;
    if (!image || image->empty()) {
        const std::string reason = withDetail(kScreenNotCaptured.in(l), image ? "empty image" : image.error());
        if (ports().log) ports().log->log("Filed:  " + reason);
        showCaptureFailed(reason);
        co_return;
    }
    // A screen capture is a JPEG image, so it is a photo whatever the last request asked for.
    if (!saveEvidence(evidencePath(evidenceId, ".jpg"), *image, "photo", evidenceId)) co_return;
    run_.evidenceMenu = true;
    showCaptureSavedOnce();
}

void DynamicContent::setUpCapturePanel(CaptureKind kind) {
    const Language l = language();
    const bool photo = kind == CaptureKind::Photo;
    const bool camera = ports().camera->available();
    nodes_.titleCapture_t->text = (photo ? kCaptureTitlePhoto : kCaptureTitleVideo).in(l);
    if (camera)
        nodes_.textCapture_t->text = (photo ? kCaptureCameraPhoto : kCaptureCameraVideo).in(l);
    else
        nodes_.textCapture_t->text = (photo ? kCapturePickPhoto : kCapturePickVideo).in(l);
    nodes_.textPickerEmpty_t->text = kPickerEmpty.in(l);
    nodes_.btCaptureUse_t->text = kCaptureUse.in(l);
    nodes_.btCaptureAgain_t->text = (camera ? kCaptureRetake : kCaptureOtherFile).in(l);
    nodes_.panelCapture->active = true;
}

void DynamicContent::showCaptureFailed(const std::string& reason) {
    const Language l = language();
    showModal(kCaptureFailedTitle.in(l), kCaptureFailedPrefix.in(l) + reason + kCaptureFailedEnd);
}

void DynamicContent::showCaptureSavedOnce() {
    if (!run_.showModalEvidence) return;
    const Language l = language();
    showModal(kCaptureSavedTitle.in(l), kCaptureSavedText.in(l));
    run_.showModalEvidence = false;
}

}  // namespace tolmo

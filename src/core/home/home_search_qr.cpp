// HomeSearch's QR lookup: the scanner panel with the camera preview, one decoded text per opening,
// and the lookup by platform id of an accepted process code.
#include <memory>
#include <optional>
#include <string>

#include "core/api/platform_client.h"
#include "core/home/home_buttons.h"
#include "core/home/home_messages.h"
#include "core/home/home_search.h"
#include "core/records/json_valid.h"
#include "core/records/record_json.h"
#include "core/texts/catalog_texts.h"
#include "core/ui/panels.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

constexpr double kScannerWait = 0.3;
constexpr double kInvalidQrWait = 0.3;

// A process code of the platform's web application: JSON naming its type, "processes" and its id;
// its tree, as the validity test read it.
Result<Json> processCode(const std::string& text) {
    Result<Json> json = parseValidJson(text);
    if (!json) return json;
    if (text.find("type") == std::string::npos || text.find("processes") == std::string::npos ||
        text.find("id") == std::string::npos)
        return fail("not a process code");
    return json;
}

}  // namespace

void HomeSearch::btQrCode() {
    screen_.play(*nodes_.panelHome, kCloseClip);
    buttons_.closePanels();
    screen_.start(openScanner());
}

Routine HomeSearch::openScanner() {
    co_await wait(Seconds{kScannerWait});
    nodes_.panelHome->active = false;
    showPanel(screen_, nodes_.panelQrCode);
    QrScanner* scanner = ports_.qrScanner;
    if (!scanner) co_return;
    scanner->stop();
    scanner->start(life_.guard([this](const std::string& text) { qrScanFinished(text); }));
}

void HomeSearch::qrScanFinished(const std::string& text) {
    // One text per opening: the scanner closes whatever it read.
    Result<Json> code = processCode(text);
    // Read from the tree the test accepted, so white space around the JSON is no obstacle; an id
    // that is no 32-bit integer names no process, and the code is refused.
    const std::optional<std::int32_t> id = code ? int32Of(member(*code, "id")) : std::nullopt;
    if (code && !id) note("QR code refused: " + idNotInteger(member(*code, "id")));
    if (id) {
        error_ = false;
        btCloseQrCode();
        verifyProcess(*id, true);
        return;
    }
    error_ = true;
    btCloseQrCode();
    screen_.start(showInvalidQr());
}

Routine HomeSearch::showInvalidQr() {
    co_await wait(Seconds{kInvalidQrWait});
    const Language l = platform_.language();
    messages_.showModal(Message{catalog_texts::kInvalidQrTitle.in(l), catalog_texts::kInvalidQrBody.in(l)});
}

void HomeSearch::btCloseQrCode() {
    if (QrScanner* scanner = ports_.qrScanner) scanner->stop();
    screen_.play(*nodes_.panelQrCode, kCloseClip);
}

void HomeSearch::btCloseQrcodeInfo() {
    error_ = true;
    btCloseQrCode();
}

void HomeSearch::CloseQrCode() {
    nodes_.panelQrCode->active = false;
    if (error_) {
        if (showActivities_) showActivities_();
    } else {
        showPanel(screen_, nodes_.panelHome);
    }
}

}  // namespace tolmo

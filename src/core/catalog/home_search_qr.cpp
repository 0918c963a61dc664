// HomeSearch's QR lookup: the scanner panel with the camera preview, one decoded text per opening,
// and the lookup by platform id of an accepted process code.
#include <memory>
#include <string>

#include "core/api/platform_client.h"
#include "core/catalog/home_search.h"
#include "core/home/home_buttons.h"
#include "core/home/home_messages.h"
#include "core/home/home_panels.h"
#include "core/module/app.h"
#include "core/records/json_valid.h"
#include "core/records/process_records.h"
#include "core/records/record_json.h"
#include "core/texts/catalog_texts.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

constexpr double kScannerWait = 0.3;
constexpr double kInvalidQrWait = 0.3;

// A process code of the platform's web application: JSON naming its type, "processes" and its id.
bool isProcessCode(const std::string& text) {
    return IsValidJson(text) && text.find("type") != std::string::npos && text.find("processes") != std::string::npos &&
           text.find("id") != std::string::npos;
}

}  // namespace

void HomeSearch::btQrCode() {
    if (panelHome) screen_.play(*panelHome, kCloseClip);
    buttons_.closePanels();
    screen_.start(openScanner());
}

Routine HomeSearch::openScanner() {
    co_await wait(Seconds{kScannerWait});
    setShown(panelHome, false);
    showPanel(screen_, panelQrCode);
    QrScanner* scanner = app_.ports().qrScanner;
    if (!scanner) co_return;
    scanner->stop();
    std::weak_ptr<char> alive = alive_;
    scanner->start([this, alive](const std::string& text) {
        if (!alive.expired()) qrScanFinished(text);
    });
}

void HomeSearch::qrScanFinished(const std::string& text) {
    // One text per opening: the scanner closes whatever it read.
    if (isProcessCode(text)) {
        error = false;
        btCloseQrCode();
        const auto code = readRecord<records::QRCodeReturn>(text);
        verifyProcess(code.id, true);
        return;
    }
    error = true;
    btCloseQrCode();
    screen_.start(showInvalidQr());
}

Routine HomeSearch::showInvalidQr() {
    co_await wait(Seconds{kInvalidQrWait});
    const Language l = platform_.language();
    messages_.showModal(Message{catalog_texts::kInvalidQrTitle.in(l), catalog_texts::kInvalidQrBody.in(l)});
}

void HomeSearch::btCloseQrCode() {
    if (QrScanner* scanner = app_.ports().qrScanner) scanner->stop();
    if (panelQrCode) screen_.play(*panelQrCode, kCloseClip);
}

void HomeSearch::btCloseQrcodeInfo() {
    error = true;
    btCloseQrCode();
}

void HomeSearch::CloseQrCode() {
    setShown(panelQrCode, false);
    if (error) {
        if (showActivities) showActivities();
    } else {
        showPanel(screen_, panelHome);
    }
}

}  // namespace tolmo

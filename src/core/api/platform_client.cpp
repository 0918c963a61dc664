/*
 * Builds requests from the session's address and token, hands them to the HTTP port, and shows
 * failures on panels that a screen lends. API requests meet in one api() overload that adds base,
 * headers and reply cap; media, uploads and outside addresses bypass it and carry no token. A
 * request that cannot be sent still yields a call, already finished with a failure, so callers
 * have one path to handle. The lent panels are shared by the message methods and the re-login
 * sequence, which ends when the panels are given back or replaced.
 */
#include "core/api/platform_client.h"

#include <utility>

#include "core/api/reply_caps.h"
#include "core/platform/app_launch.h"
#include "core/platform/redact.h"
#include "core/session/config.h"

namespace tolmo {

namespace {

constexpr const char* kLoginPackage = "com.TOLMO.login";
constexpr const char* kLoginLink = "tolmologin://mylink?";
// From the session panel's closing animation to the module-not-installed message.
constexpr double kPanelChange = 0.6;

// Any nonzero transportError will do: settle and MediaCall then treat this reply like a transfer
// that failed, and the reason reaches the log line.
HttpReply notSent(const char* why) {
    HttpReply none;
    none.transportError = -1;
    none.error = why;
    return none;
}

// The address without its query, for the log: a media address may carry a signature there.
std::string withoutQuery(const std::string& url) {
    // Cuts at the first "?" or "#": "a.jpg?sig=1" becomes "a.jpg". With neither, find_first_of
    // gives npos and substr keeps the whole address.
    return url.substr(0, url.find_first_of("?#"));
}

}  // namespace

// ---- lease ----

PanelsLease::PanelsLease(PanelsLease&& o) noexcept
    : client_(std::exchange(o.client_, nullptr)), panels_(std::exchange(o.panels_, nullptr)) {}

PanelsLease& PanelsLease::operator=(PanelsLease&& o) noexcept {
    // Without this test a self-assignment would give back the panels the lease still stands for.
    if (this != &o) {
        giveBack();
        client_ = std::exchange(o.client_, nullptr);
        panels_ = std::exchange(o.panels_, nullptr);
    }
    return *this;
}

PanelsLease::~PanelsLease() {
    giveBack();
}

void PanelsLease::giveBack() {
    // The lease holds a plain pointer, so the client must outlive it. A moved-from or default
    // lease has a null client and does nothing here.
    if (client_) client_->giveBack(panels_);
    client_ = nullptr;
    panels_ = nullptr;
}

// ---- client ----

PlatformClient::PlatformClient(PlatformPorts ports) : ports_(ports) {}

PlatformClient::~PlatformClient() = default;

std::string PlatformClient::masked(std::string text) const {
    return redactSecrets(maskSecret(std::move(text), token()));
}

std::string PlatformClient::quoted(std::string_view reply) const {
    return redactSecrets(quoteReply(reply, token()));
}

// Read from the session at each call, so a new token takes effect with the next request. Without a
// session it is empty, which maskSecret leaves the text unchanged for.
std::string PlatformClient::token() const {
    return session_ ? orEmpty(session_->jwt) : std::string{};
}

// The token is copied into the notes, so a reply is masked with the one its request was built
// with, even if the session changes during the transfer.
CallNotes PlatformClient::notes(std::string label) const {
    return CallNotes{ports_.log, std::move(label), token()};
}

namespace {

void limit(HttpRequest& r, const CallLimits& limits) {
    r.lane = limits.lane;
    r.connectTimeoutMs = limits.connectTimeoutMs;
    r.stallTimeoutMs = limits.stallTimeoutMs;
    r.maxReplyBytes = limits.maxReplyBytes;
}

}  // namespace

ApiCall PlatformClient::get(std::string_view path, const Query& query, std::string_view payloadWord,
                            CallLimits limits) {
    return api("GET", std::string(path) + query.str(), {}, payloadWord, limits);
}

ApiCall PlatformClient::post(std::string_view path, std::string json, std::string_view payloadWord, CallLimits limits) {
    return api("POST", std::string(path), std::move(json), payloadWord, limits);
}

ApiCall PlatformClient::postFileBase64(std::string_view path, std::string prefix, const std::string& file,
                                       std::string suffix, CallLimits limits) {
    // The name is joined to the root as plain text below, so one that isSafeRelativePath refuses
    // must stop here.
    if (!ports_.files || !isSafeRelativePath(file))
        return ApiCall(readyAsync(notSent("no such file")), {}, notes("POST " + std::string(path)), nullptr);
    HttpRequest r;
    r.method = "POST";
    r.url = std::string(path);
    r.bodyFile = ports_.files->root() + file;
    r.bodyFileBase64 = true;
    r.bodyPrefix = std::move(prefix);
    r.bodySuffix = std::move(suffix);
    limit(r, limits);
    return api(std::move(r), {});
}

MediaCall PlatformClient::upload(std::string url, const std::string& file, CallLimits limits) {
    // The label is built first, because the address is moved into the request further down.
    CallNotes n = notes("PUT " + withoutQuery(url));
    if (!ports_.http || !ports_.files || !isSafeRelativePath(file))
        return MediaCall(readyAsync(notSent("no file to upload")), std::move(n));
    HttpRequest r;
    r.method = "PUT";
    r.url = std::move(url);
    r.bodyFile = ports_.files->root() + file;
    r.keepAlive = false;
    limit(r, limits);
    // Has to follow limit(), which would overwrite it with the caller's value.
    r.maxReplyBytes = kSmallReplyBytes;  // the storage's answer, never read
    r.noProxy = true;
    return MediaCall(ports_.http->send(std::move(r)), std::move(n));
}

ApiCall PlatformClient::api(const char* method, std::string address, std::string body, std::string_view payloadWord,
                            CallLimits limits) {
    HttpRequest r;
    r.method = method;
    r.url = std::move(address);
    r.body = std::move(body);
    limit(r, limits);
    return api(std::move(r), payloadWord);
}

// `r.url` holds the path and query; the base and the headers are added here.
ApiCall PlatformClient::api(HttpRequest r, std::string_view payloadWord) {
    // Taken before the base is added, so the log shows the path and query without the platform's
    // address.
    CallNotes n = notes(r.method + " " + r.url);
    const std::string base = session_ ? orEmpty(session_->link) : std::string{};
    if (base.empty() || !ports_.http)
        return ApiCall(readyAsync(notSent("no platform address")), std::string(payloadWord), std::move(n), nullptr);
    r.url = base + r.url;
    // The header uses the notes' copy of the token, so what is sent and what is masked are the
    // same string.
    r.headers = {
        {"Content-Type", "application/json"}, {"X-Requested-With", "XMLHttpRequest"}, {"Authorization", n.secret}};
    // A cap of 0 means the caller set none. This is the one place that fills it in by method, so
    // it must run after limit().
    if (r.maxReplyBytes == 0) r.maxReplyBytes = r.method == "GET" ? kListReplyBytes : kSmallReplyBytes;
    return ApiCall(ports_.http->send(std::move(r)), std::string(payloadWord), std::move(n), ports_.worker);
}

ApiCall PlatformClient::getOutside(std::string url) {
    CallNotes n = notes("GET " + withoutQuery(url));
    // The answer does not follow the platform's form, so its classification must not count as a
    // failure in the log.
    n.envelope = false;
    if (!ports_.http) return ApiCall(readyAsync(notSent("no HTTP client")), {}, std::move(n), nullptr);
    // Outside the platform's convention: the adapter's usual time limits.
    HttpRequest r;
    r.url = std::move(url);
    r.headers = {{"Content-Type", "application/json"}, {"X-Requested-With", "XMLHttpRequest"}};
    r.maxReplyBytes = kSmallReplyBytes;
    return ApiCall(ports_.http->send(std::move(r)), {}, std::move(n), ports_.worker);
}

MediaCall PlatformClient::media(std::string url, std::shared_ptr<HttpProgress> progress) {
    CallNotes n = notes("GET " + withoutQuery(url));
    if (!ports_.http) return MediaCall(readyAsync(notSent("no HTTP client")), std::move(n));
    HttpRequest r;
    r.url = std::move(url);
    return MediaCall(ports_.http->send(std::move(r), std::move(progress)), std::move(n));
}

MediaCall PlatformClient::mediaToFile(std::string url, const std::string& file, std::shared_ptr<HttpProgress> progress,
                                      MediaFileOptions options) {
    CallNotes n = notes("GET " + withoutQuery(url));
    if (!ports_.http) return MediaCall(readyAsync(notSent("no HTTP client")), std::move(n));
    // An empty name means the body is dropped, so it passes without a data folder; a given name
    // needs both the folder and a valid path.
    if (!file.empty() && (!ports_.files || !isSafeRelativePath(file)))
        return MediaCall(readyAsync(notSent("no such file")), std::move(n));
    HttpRequest r;
    r.url = std::move(url);
    r.replyTo = file.empty() ? HttpRequest::ReplyTo::Nowhere : HttpRequest::ReplyTo::File;
    if (!file.empty()) r.replyFile = ports_.files->root() + file;
    r.replyFileSync = options.durable;
    r.sequence = std::move(options.sequence);
    r.sequenceWidth = options.sequenceWidth;
    r.roomKept = options.roomKept;
    r.roomUnannounced = options.roomUnannounced;
    return MediaCall(ports_.http->send(std::move(r), std::move(progress)), std::move(n));
}

Language PlatformClient::language() const {
    return languageOf(session_ ? session_->language : Text{});
}

// ---- messages ----

PanelsLease PlatformClient::lendPanels(MessagePanels& panels) {
    // A routine waiting on the former panels must not go on to the new ones. Lending the same
    // panels again leaves it running.
    if (panels_ != &panels) panelsScope_.clear();
    panels_ = &panels;
    return PanelsLease(this, &panels);
}

void PlatformClient::giveBack(MessagePanels* panels) {
    // A lease already replaced by one for other panels may come back late; it must not take the
    // newer panels away.
    if (panels_ != panels) return;
    panelsScope_.clear();
    panels_ = nullptr;
}

void PlatformClient::showSessionExpired() {
    if (panels_) panels_->showSessionPanel(sessionExpiredMessage(language()));
}

void PlatformClient::showFailure(const PlatformReply& reply, const OperationTexts& texts, SessionCheck check) {
    if (reply.ok() || !panels_) return;
    // With AsRefusal an expired session falls through to the modal message, with the operation's
    // own texts.
    if (reply.kind == ReplyKind::SessionExpired && check == SessionCheck::SessionPanel) {
        showSessionExpired();
        return;
    }
    panels_->showModal(failureMessage(reply, texts, language()));
}

// ---- re-login ----

void PlatformClient::openTolmoLogin() {
    AppLauncher* launcher = ports_.launcher;
    DeviceInfo* device = ports_.device;
    if (!launcher || !device) return;
    // launchApp gets both the package and the link, along with the platform kind. The callbacks
    // capture a bare this, which is why life_ is passed with them.
    launchApp(*launcher, device->platformKind(),
              {kLoginPackage, [] { return std::string(kLoginLink); }, [this](const std::string& m) { OnSuccess(m); },
               [this](const std::string& m) { OnError(m); }},
              life_);
}

void PlatformClient::OnSuccess(const std::string&) {
    AppLauncher* launcher = ports_.launcher;
    if (!launcher) return;
    // The link must be opened before quit() ends the module.
    if (ports_.device && ports_.device->platformKind() == PlatformKind::Android) launcher->openUrl(kLoginLink);
    launcher->quit();
}

void PlatformClient::OnError(const std::string& message) {
    if (ports_.log && !message.empty()) ports_.log->log(redactSecrets("login app: " + maskSecret(message, token())));
    // The log line above does not depend on panels, but the sequence does: closeSessionPanel uses
    // them at once without a test.
    if (panels_) panelsScope_.start(closeSessionPanel());
}

Routine PlatformClient::closeSessionPanel() {
    panels_->closeSessionPanel();
    co_await wait(Seconds{kPanelChange});
    // The panels may have gone during the wait, so the pointer is tested again before use.
    if (!panels_) co_return;
    panels_->hideSessionPanel();
    // Language and customer name are read after the wait, from the session set at that moment.
    panels_->showModal(moduleNotInstalledMessage(language(), session_ ? session_->customer_name : Text{}));
}

}  // namespace tolmo

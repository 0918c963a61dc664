#pragma once
// The platform client: builds every request to the platform's REST API from the session's base
// address and token, and shows what a failed one means. It is the one reader of Config.link and
// Config.jwt outside the session and the hand-over. Built once by the App; screens are handed it.
//
//     auto call = client.get("/global/assets", Query().text("name", typed), "assets");
//     PlatformReply reply = co_await call;
//     if (!reply.ok()) client.showFailure(reply, kAssetSearchTexts);
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/api/message_panels.h"
#include "core/api/platform_call.h"
#include "core/api/platform_messages.h"
#include "core/api/query.h"
#include "core/platform/app_launcher.h"
#include "core/platform/device_info.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/files.h"
#include "core/platform/http.h"
#include "core/platform/worker.h"
#include "core/runtime/language.h"
#include "core/runtime/life_token.h"
#include "core/runtime/routine.h"

namespace tolmo {

class Config;
class PlatformClient;

// While held, the client shows its messages on these panels. Given back when destroyed.
class PanelsLease {
public:
    PanelsLease() = default;
    PanelsLease(PanelsLease&& o) noexcept;
    PanelsLease& operator=(PanelsLease&& o) noexcept;
    PanelsLease(const PanelsLease&) = delete;
    PanelsLease& operator=(const PanelsLease&) = delete;
    ~PanelsLease();

private:
    friend class PlatformClient;
    PanelsLease(PlatformClient* client, MessagePanels* panels) : client_(client), panels_(panels) {}
    void giveBack();
    PlatformClient* client_ = nullptr;
    MessagePanels* panels_ = nullptr;
};

// Whether a reply naming an invalid session opens the session panel or counts as a refusal (the
// operations that do not single it out).
enum class SessionCheck { SessionPanel, AsRefusal };

// What the client uses. Without `http` every request fails at once; without `files` no request
// reads or writes a data-folder file; without `worker` a large reply is parsed in the frame.
struct PlatformPorts {
    Http* http = nullptr;
    Files* files = nullptr;
    Worker* worker = nullptr;
    AppLauncher* launcher = nullptr;
    DeviceInfo* device = nullptr;
    DiagnosticLog* log = nullptr;
};

class PlatformClient {
public:
    explicit PlatformClient(PlatformPorts ports);
    ~PlatformClient();
    PlatformClient(const PlatformClient&) = delete;
    PlatformClient& operator=(const PlatformClient&) = delete;

    // The session whose address and token the API requests use. Until there is one, or while it
    // has no address, API requests fail at once with empty text.
    void setSession(const Config* session) { session_ = session; }

    // API requests: Config.link + path + query, the standard header set ("Content-Type",
    // "X-Requested-With", "Authorization" with the token exactly as stored). A request that makes
    // no progress for its limit fails as a transfer does, with empty text.
    // `payloadWord`: the word a success must contain, empty when the operation names none.
    ApiCall get(std::string_view path, const Query& query = {}, std::string_view payloadWord = {},
                CallLimits limits = {});
    // The body is the JSON text's bytes, as they are.
    ApiCall post(std::string_view path, std::string json, std::string_view payloadWord = {}, CallLimits limits = {});
    // A POST whose body is `prefix`, the data folder's file `file` in Base64, then `suffix`, encoded
    // while it is sent: a large file is never held whole.
    ApiCall postFileBase64(std::string_view path, std::string prefix, const std::string& file, std::string suffix,
                           CallLimits limits);
    // A PUT of the data folder's file `file`, streamed, to an absolute address the platform gave:
    // no headers, no token, keep-alive off, no proxy.
    MediaCall upload(std::string url, const std::string& file, CallLimits limits);
    // A GET of a fixed address outside the platform (the review checks): "Content-Type" and
    // "X-Requested-With" only, no token.
    ApiCall getOutside(std::string url);
    // A plain GET of an absolute address taken from a record (step media, pictograms, photos): no
    // headers, no token. `progress` follows the transfer.
    MediaCall media(std::string url, std::shared_ptr<HttpProgress> progress = nullptr);
    // The same GET with the body streamed into the data folder's file `file` as it arrives; the
    // file is replaced only by a whole medium (a 2xx status, as long as announced; a body cut
    // short resumes where the server answers ranges). With `file` empty the body is received and
    // dropped.
    MediaCall mediaToFile(std::string url, const std::string& file, std::shared_ptr<HttpProgress> progress = nullptr,
                          MediaFileOptions options = {});

    // The session's language for every text shown.
    Language language() const;
    // `text` with the session token masked, for a diagnostic line.
    std::string masked(std::string text) const;
    // A reply as a diagnostic line quotes it: its start only (quoteReply), the token masked.
    std::string quoted(std::string_view reply) const;

    // The panels of the screen that shows messages (the home screen), for as long as it holds the
    // lease. A newer lease takes the place of an older one.
    [[nodiscard]] PanelsLease lendPanels(MessagePanels& panels);
    bool hasPanels() const { return panels_ != nullptr; }

    // The session panel with the session-expired texts.
    void showSessionExpired();
    // What a reply that is not a success shows: the session panel for an expired session (unless
    // `check` says otherwise), else the modal message with the operation's texts. Nothing for a
    // success, or without panels.
    void showFailure(const PlatformReply& reply, const OperationTexts& texts,
                     SessionCheck check = SessionCheck::SessionPanel);

    // Re-login, bound to the session panel's button: the login app by package id on Android, by
    // link on the link-launching platform, nothing elsewhere.
    void openTolmoLogin();
    // The launcher's results. Success quits the module (on Android after opening the login link);
    // an error closes the session panel and, 0.6 s later, shows the module-not-installed message.
    void OnSuccess(const std::string& message);
    void OnError(const std::string& message);

private:
    friend class PanelsLease;
    void giveBack(MessagePanels* panels);
    ApiCall api(const char* method, std::string address, std::string body, std::string_view payloadWord,
                CallLimits limits);
    ApiCall api(HttpRequest request, std::string_view payloadWord);
    CallNotes notes(std::string label) const;
    std::string token() const;
    Routine closeSessionPanel();

    PlatformPorts ports_;
    const Config* session_ = nullptr;
    MessagePanels* panels_ = nullptr;
    RoutineScope panelsScope_;  // routines that show on the lent panels; ended when they go
    LifeToken life_;            // launcher results that come after this client are dropped
};

}  // namespace tolmo

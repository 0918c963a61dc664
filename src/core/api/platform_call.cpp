#include "core/api/platform_call.h"

#include <algorithm>
#include <utility>

#include "core/api/reply_caps.h"
#include "core/platform/redact.h"

namespace tolmo {

namespace {

const char* kindName(ReplyKind kind) {
    switch (kind) {
        case ReplyKind::Success:
            return "success";
        case ReplyKind::SessionExpired:
            return "session expired";
        case ReplyKind::Refused:
            return "refused";
        case ReplyKind::Unidentified:
            return "unidentified reply";
    }
    return "";
}

void note(const CallNotes& notes, const std::string& what, const HttpReply& http) {
    if (!notes.log) return;
    std::string line = "platform " + notes.label + ": " + what;
    if (http.transportError != 0) {
        line += " (transfer failed: " + http.error + ")";
    } else if (http.status != 0) {
        line += " (status " + std::to_string(http.status) + ")";
    }
    notes.log->log(redactSecrets(maskSecret(std::move(line), notes.secret)));
}

}  // namespace

std::string maskSecret(std::string text, const std::string& secret) {
    if (secret.empty()) return text;
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
        text.replace(at, secret.size(), "***");
    return text;
}

namespace {

// The reply of `pending`, classified into `out`: parsed by the worker when it is long.
Routine settle(AsyncResult<HttpReply> pending, std::string payloadWord, CallNotes notes, Worker* worker,
               std::shared_ptr<PlatformReply> out) {
    HttpReply http = co_await pending;
    // A transfer that failed gives empty text, whatever part of a body arrived.
    std::string text = http.transportError == 0 ? std::move(http.body) : std::string{};
    PlatformReply reply;
    if (worker && text.size() >= kParseAwayBytes) {
        AsyncResult<PlatformReply> parsed = offFrame<PlatformReply>(
            worker, [text = std::move(text), payloadWord]() mutable { return classifyReply(std::move(text), payloadWord); });
        reply = co_await parsed;
    } else {
        reply = classifyReply(std::move(text), payloadWord);
    }
    reply.description = maskSecret(std::move(reply.description), notes.secret);
    if (notes.envelope ? !reply.ok() : http.transportError != 0) note(notes, kindName(reply.kind), http);
    *out = std::move(reply);
}

}  // namespace

std::string quoteReply(std::string_view text, const std::string& secret) {
    // A secret that begins inside the quote lies whole inside this window, and is masked whole.
    const std::size_t window = kQuotedReplyBytes + secret.size();
    std::string head = maskSecret(std::string(text.substr(0, window)), secret);
    if (text.size() <= window && head.size() <= kQuotedReplyBytes) return head;
    std::size_t cut = std::min(kQuotedReplyBytes, head.size());
    while (cut > 0 && (static_cast<unsigned char>(head[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    head.resize(cut);
    return head + "\u2026 (" + std::to_string(text.size()) + " bytes)";
}

ApiCall::ApiCall(AsyncResult<HttpReply> pending, std::string payloadWord, CallNotes notes, Worker* worker)
    : settling_(settle(std::move(pending), std::move(payloadWord), std::move(notes), worker, reply_)) {}

MediaReply MediaCall::await_resume() {
    HttpReply http = pending_.await_resume();
    MediaReply media;
    media.status = http.status;
    media.ok = http.ok && http.transportError == 0;
    media.received = http.bodyBytes;
    media.timedOut = http.timedOut;
    media.noRoom = http.noRoom;
    media.freeBytes = http.freeBytes;
    media.neededBytes = http.neededBytes;
    if (media.ok) {
        media.bytes = std::move(http.body);
    } else {
        note(notes_, "media not received", http);
    }
    return media;
}

}  // namespace tolmo

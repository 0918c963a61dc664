/*
 * Turns a finished transfer into the reply a caller reads, masks the token in its description or
 * error, and logs a line when it failed. An API request runs as a coroutine that awaits the
 * transfer, classifies the text here or on the worker, and stores the result in an object shared
 * with its ApiCall. A media request has no such routine: its reply is built when the caller
 * resumes. Both log through the same helpers.
 */
#include "core/api/platform_call.h"

#include <algorithm>
#include <utility>

#include "core/api/reply_caps.h"
#include "core/platform/redact.h"

namespace tolmo {

namespace {

// A description quoted in a diagnostic line: one line, at most kQuoted bytes (whole characters).
constexpr std::size_t kQuoted = 160;

std::string quoted(const std::string& text) {
    std::string q = text.substr(0, kQuoted);
    // The cut may fall inside a UTF-8 character, so trailing continuation bytes go first, then
    // their lead byte: 159 ASCII bytes and a two-byte letter leave 159. A multi-byte character
    // that ends exactly at the cut goes too.
    if (q.size() < text.size()) {
        while (!q.empty() && (static_cast<unsigned char>(q.back()) & 0xC0) == 0x80) q.pop_back();
        if (!q.empty() && static_cast<unsigned char>(q.back()) >= 0xC0) q.pop_back();
        q += "...";
    }
    for (char& c : q)
        if (c == '\n' || c == '\r') c = ' ';
    return "\"" + q + "\"";
}

// How a transfer ended, when it did not end well or ended with a status: "timed out", "transfer
// failed", "cut short after HTTP status 200" (each with the transport's words), "HTTP status 502".
std::string transferText(bool timedOut, bool broken, const std::string& error, int status) {
    const std::string words = error.empty() ? std::string{} : ": " + error;
    if (timedOut) return "timed out" + (status != 0 ? " after HTTP status " + std::to_string(status) : "") + words;
    if (broken)
        return (status != 0 ? "cut short after HTTP status " + std::to_string(status) : "transfer failed") + words;
    return status != 0 ? "HTTP status " + std::to_string(status) : std::string{};
}

std::string whatHappened(const PlatformReply& reply, const HttpReply& http) {
    // Tested before the kind, because settle classifies empty text after a failed transfer and the
    // kind then says nothing about the platform.
    if (http.timedOut || http.transportError != 0) return "no reply";
    switch (reply.kind) {
        case ReplyKind::Success:
            return "success";
        case ReplyKind::SessionExpired:
            return "session expired (\"E\" reply)";
        case ReplyKind::Refused:
            return "refused by the platform with an \"E\" reply: " + quoted(reply.description);
        case ReplyKind::Unidentified:
            return "unidentified reply";
    }
    return "";
}

void note(const CallNotes& notes, const std::string& what, const std::string& transfer) {
    if (!notes.log) return;
    std::string line = "platform " + notes.label + ": " + what;
    if (!transfer.empty()) line += " (" + transfer + ")";
    notes.log->log(redactSecrets(maskSecret(std::move(line), notes.secret)));
}

}  // namespace

std::string maskSecret(std::string text, const std::string& secret) {
    // An empty secret would match at each position, and the loop below would insert stars without
    // end.
    if (secret.empty()) return text;
    // The search resumes after the three stars just written, so a secret that itself contains
    // stars cannot match its own replacement.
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
        // The job owns the text and a copy of the word, so it needs nothing from this routine's
        // frame if the routine is dropped meanwhile.
        AsyncResult<PlatformReply> parsed = offFrame<PlatformReply>(
            worker,
            [text = std::move(text), payloadWord]() mutable { return classifyReply(std::move(text), payloadWord); });
        reply = co_await parsed;
    } else {
        reply = classifyReply(std::move(text), payloadWord);
    }
    // Must come before whatHappened quotes the description: a token cut at 160 bytes would no
    // longer match as a whole and its start would reach the log.
    reply.description = maskSecret(std::move(reply.description), notes.secret);
    if (notes.envelope ? !reply.ok() : http.transportError != 0)
        note(notes, whatHappened(reply, http),
             transferText(http.timedOut, http.transportError != 0, http.error, http.status));
    *out = std::move(reply);
}

}  // namespace

std::string quoteReply(std::string_view text, const std::string& secret) {
    // A secret that begins inside the quote lies whole inside this window, and is masked whole.
    const std::size_t window = kQuotedReplyBytes + secret.size();
    std::string head = maskSecret(std::string(text.substr(0, window)), secret);
    if (text.size() <= window && head.size() <= kQuotedReplyBytes) return head;
    // Masking can leave the head shorter than the limit. The cut is then its size, where indexing
    // reads the terminating null and the loop stops.
    std::size_t cut = std::min(kQuotedReplyBytes, head.size());
    while (cut > 0 && (static_cast<unsigned char>(head[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    head.resize(cut);
    return head + "\u2026 (" + std::to_string(text.size()) + " bytes)";
}

// The routine gets its own share of reply_, so the result keeps its address when the ApiCall is
// moved.
ApiCall::ApiCall(AsyncResult<HttpReply> pending, std::string payloadWord, CallNotes notes, Worker* worker)
    : settling_(settle(std::move(pending), std::move(payloadWord), std::move(notes), worker, reply_)) {}

MediaReply MediaCall::await_resume() {
    HttpReply http = pending_.await_resume();
    MediaReply media;
    media.status = http.status;
    // Both are needed: a success status can arrive before the body breaks off.
    media.ok = http.ok && http.transportError == 0;
    media.received = http.bodyBytes;
    media.timedOut = http.timedOut;
    media.error = maskSecret(http.error, notes_.secret);
    media.noRoom = http.noRoom;
    media.freeBytes = http.freeBytes;
    media.neededBytes = http.neededBytes;
    if (media.ok) {
        media.bytes = std::move(http.body);
    } else {
        note(notes_, "media not received", failureText(media));
    }
    return media;
}

std::string failureText(const MediaReply& reply) {
    if (reply.noRoom)
        return "no room for the file: " + std::to_string(reply.freeBytes) + " bytes free, " +
               std::to_string(reply.neededBytes) + " needed";
    const bool success = reply.status >= 200 && reply.status < 300;
    // MediaReply carries no transport error code, so a break is inferred: not ok with status 200
    // gives "cut short after HTTP status 200", with status 0 "transfer failed", while 404 gives
    // "HTTP status 404".
    return transferText(reply.timedOut, !reply.ok && (success || reply.status == 0), reply.error, reply.status);
}

}  // namespace tolmo

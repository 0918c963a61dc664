#pragma once
// A platform reply and its class. The reply is judged by its text alone: the transport outcome and
// the HTTP status are not consulted, and a transfer that failed gives empty text.
#include <string>
#include <string_view>

#include "core/records/json_text.h"

namespace tolmo {

enum class ReplyKind {
    Success,         // valid, "result"."type" "S", and the payload word when the operation names one
    SessionExpired,  // valid, type "E", and the text contains "Invalid Session"
    Refused,         // valid, type "E"
    Unidentified,    // everything else
};

struct PlatformReply {
    ReplyKind kind = ReplyKind::Unidentified;
    std::string text;         // the whole reply text, without the white space around it
    Json json;                // the parsed reply when it passed the validity test; null otherwise
    std::string description;  // "result"."description" of a reply of type "E"
    // Of type "S" but without the payload word. Such a reply is unidentified, unless the operation
    // takes it for an empty result.
    bool payloadMissing = false;

    bool ok() const { return kind == ReplyKind::Success; }
    // Of type "E", whether it names an invalid session or not.
    bool refusal() const { return kind == ReplyKind::SessionExpired || kind == ReplyKind::Refused; }
};

// Classifies the reply text `text`. `payloadWord` ("process", "assets", ...) is looked for as a
// case-sensitive substring of the raw text; empty when the operation names none.
PlatformReply classifyReply(std::string text, std::string_view payloadWord = {});

}  // namespace tolmo

/*
 * Sorts a reply's text into success, expired session, refusal or neither, by the type in its
 * "result" member. The trimmed text is kept even when it is not valid JSON.
 */
#include "core/api/platform_reply.h"

#include <utility>

#include "core/records/json_valid.h"

namespace tolmo {

PlatformReply classifyReply(std::string text, std::string_view payloadWord) {
    PlatformReply reply;
    // Kept as tested: the white space the validity test allows around the JSON goes.
    trimJsonSpace(text);
    reply.text = std::move(text);
    Result<Json> json = parseValidJson(reply.text);
    if (!json) return reply;
    reply.json = std::move(json).value();

    const Json* result = member(reply.json, "result");
    const std::string type = nodeText(member(result, "type"));
    if (type == "S") {
        // The word is sought in the whole raw text, as a key or inside a value. When it is
        // missing, the kind keeps its default and payloadMissing tells why.
        if (payloadWord.empty() || reply.text.find(payloadWord) != std::string::npos) {
            reply.kind = ReplyKind::Success;
        } else {
            reply.payloadMissing = true;
        }
    } else if (type == "E") {
        reply.description = nodeText(member(result, "description"));
        const bool invalidSession = reply.text.find("Invalid Session") != std::string::npos;
        reply.kind = invalidSession ? ReplyKind::SessionExpired : ReplyKind::Refused;
    }
    return reply;
}

}  // namespace tolmo

// The JSON readers: the strict validity test, the classification of platform replies, the general
// reader, the typed reading of every record of the platform's replies and of the execution log,
// the record dump's JSON encoder, and the quote of a reply in a diagnostic line. Traps when a
// text with a raw NUL passes, when the reply classification disagrees with the validity test or
// keeps another text than it tested, when a parsed value does not survive its own compact dump,
// when a typed record does not survive writing and reading again, or when a quote is long, holds
// the token or is not the reply's start.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/api/platform_call.h"
#include "core/api/platform_reply.h"
#include "core/api/reply_caps.h"
#include "core/records/json_text.h"
#include "core/records/json_valid.h"
#include "core/records/local_records.h"
#include "core/records/record_dump.h"
#include "core/records/server_records.h"

namespace {

using tolmo::Json;

[[noreturn]] void broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_json: %s: %s\n", what, detail.substr(0, 200).c_str());
    std::abort();
}

// The readings of a text and of its parsed value agree (one record type is enough: they share
// the parse).
template <class R>
void textReading(const std::string& text, const Json* parsed) {
    const tolmo::Result<R> fromText = tolmo::tryReadRecord<R>(text);
    if (fromText.ok() != (parsed != nullptr && parsed->is_object()))
        broken("tryReadRecord disagrees with parseJson", text);
    if (!fromText && !(tolmo::readRecord<R>(text) == R{})) broken("unreadable text gives a non-empty record", text);
    if (fromText && !(*fromText == tolmo::recordFromNode<R>(*parsed))) broken("text and node readings differ", text);
}

// Reads R from the parsed value, writes it and reads it back.
template <class R>
void typedRoundTrip(const Json* parsed) {
    if (!parsed) return;
    const R record = tolmo::recordFromNode<R>(*parsed);
    const std::string written = tolmo::writeJson(record);
    const R back = tolmo::readRecord<R>(written);
    if (!(back == record)) broken("record changes through writeJson", written);
    if (tolmo::writeJson(back) != written) broken("writeJson is not stable", written);
}

template <class... R>
void typedRoundTrips(const Json* parsed) {
    (typedRoundTrip<R>(parsed), ...);
}

void generalReader(const std::string& text, const Json& value) {
    const std::string dumped = tolmo::dumpCompact(value);
    auto again = tolmo::parseJson(dumped);
    if (!again) broken("compact dump does not parse", dumped);
    if (!(*again == value)) broken("compact dump parses to another value", dumped);
    if (tolmo::dumpCompact(*again) != dumped) broken("compact dump is not stable", dumped);

    (void)tolmo::nodeText(&value);
    const std::size_t count = tolmo::elementCount(&value);
    if (count != (value.is_array() ? value.size() : 0)) broken("elementCount", text);
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            const Json* found = tolmo::member(value, key);
            if (found == nullptr) broken("member not found by its own key", key);
            (void)tolmo::nodeText(found);
            (void)tolmo::at(found, 0);
        }
    }
    if (const Json* total = tolmo::member(value, "total_records")) {
        std::int32_t n = 0;
        tolmo::record_json::read(n, total);
        const std::size_t present = tolmo::elementCount(tolmo::member(value, "steps"));
        const std::size_t visit = tolmo::visitCount(n, present);
        if (visit > present || (n >= 0 && visit > static_cast<std::size_t>(n))) broken("visitCount", text);
    }
}

// A reply is judged on its validity first: only a valid text is parsed, and only a valid text
// can be anything but unidentified. The parsed reply is the value the general reader gives; the
// text kept is the text tested, and reads again with the strict reader (the one saved copies are
// read with) as the same value; nothing valid is nested beyond the bound.
void replyClass(const std::string& text, bool valid, const tolmo::Result<Json>& parsed) {
    const tolmo::PlatformReply reply = tolmo::classifyReply(text, "steps");
    if (valid == reply.json.is_null()) broken("reply parsed against the validity test", text);
    if (!valid && reply.kind != tolmo::ReplyKind::Unidentified) broken("invalid reply classified", text);
    if (valid && !reply.json.is_object() && !reply.json.is_array()) broken("valid reply is no object or array", text);
    if (valid && parsed && !(*parsed == reply.json)) broken("reply parsed to another value", text);
    if (reply.ok() && reply.payloadMissing) broken("successful reply without its payload", text);
    if (valid) {
        const tolmo::Result<Json> kept = tolmo::parseJson(reply.text);
        if (!kept || !(*kept == reply.json)) broken("the text kept is not the text tested", text);
        if (!tolmo::nestingWithin(text, tolmo::kMaxJsonDepth)) broken("valid reply nested beyond the bound", text);
    }
}

// A quote of a reply is its start, short, and never a piece of the token.
void replyQuote(const std::string& text) {
    static const std::string token = "eyJhbGciOiJIUzI1NiJ9.fuzz-t0k3n";
    const std::string quote = tolmo::quoteReply(text, token);
    if (quote.size() > tolmo::kQuotedReplyBytes + 32) broken("quote too long", quote);
    if (quote.find(token) != std::string::npos) broken("quote holds the token", text);
    const bool whole = text.size() <= tolmo::kQuotedReplyBytes && text.find(token) == std::string::npos;
    if (whole && quote != text) broken("a short reply is not quoted as it is", text);
    const std::size_t cut = quote.find("\u2026 (");
    if (text.find(token) == std::string::npos && text.compare(0, std::min(cut, quote.size()), quote, 0, cut) != 0)
        broken("quote is not the reply's start", text);
}

// A record file made from JSON text decodes, and its dump encodes to the same bytes. One record
// type per input, picked by its size, keeps the target fast.
void recordFromJson(const std::string& text) {
    const auto& shapes = tolmo::localRecordShapes();
    const tolmo::nrbf::ClassShape* shape = shapes[text.size() % shapes.size()];
    auto bytes = tolmo::encodeRecordFromJsonText(shape->className, text);
    if (!bytes) return;
    auto record = tolmo::decodeAnyLocalRecord(*bytes);
    if (!record) broken("record file made from JSON does not decode", record.error());
    if (record->className != shape->className) broken("record file of another type", record->className);
    auto again = tolmo::encodeRecordFromJsonText(shape->className, tolmo::recordToJsonText(*record));
    if (!again || *again != *bytes) broken("record dump does not encode to the same file", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool hasNul = text.find('\0') != std::string::npos;

    const bool valid = tolmo::IsValidJson(text);
    if (valid && hasNul) broken("IsValidJson accepts a raw NUL", text);
    const tolmo::Result<Json> parsed = tolmo::parseJson(text);
    if (parsed && hasNul) broken("parseJson accepts a raw NUL", text);
    replyClass(text, valid, parsed);
    replyQuote(text);
    if (parsed) generalReader(text, *parsed);

    namespace r = tolmo::records;
    const Json* node = parsed ? &*parsed : nullptr;
    textReading<r::GetSteps>(text, node);
    typedRoundTrips<r::GetSteps, r::Steps, r::GetDiagram, r::StepsDiagram, r::GetProcess, r::GetProcesses,
                    r::GetPictograms, r::QRCodeReturn, r::LogHeader, r::LogSteps2, r::Status>(node);

    recordFromJson(text);
    return 0;
}

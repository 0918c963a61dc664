/*
 * Fills the start-up part of the session and renders the whole session as JSON with the token
 * masked. Create sets the version text, which openAmbient may extend, so Create has to run first.
 * Start records a lack of reachability in the error field.
 */
#include "core/session/config.h"

#include <type_traits>
#include <variant>

#include "core/records/json_text.h"
#include "core/records/local_records.h"
#include "core/records/record_files.h"
#include "core/records/record_json.h"
#include "core/session/session_fields.h"

namespace tolmo {

namespace {

void note(const SessionPorts& ports, const std::string& line) {
    if (ports.log) ports.log->log(line);
}

}  // namespace

Config::Config(SessionPorts ports) : ports_(ports) {}

// The process fields are written last, so one that shared a key with a session field would replace
// it.
Json Config::shownFields() const {
    Json j = Json::object();
    for (const SessionField& f : kSessionFields) {
        Json& shown = j[std::string(f.key)];
        // Masking hangs on the kToken flag, not on the key's name. A flagged field must be a Text,
        // or std::get throws.
        if (f.has(kToken)) {
            const Text& token = this->*std::get<Text Config::*>(f.member);
            shown = token && !token->empty() ? "<held>" : "";
            continue;
        }
        std::visit(
            [&](auto member) {
                // An absent text is shown as null and an empty one as "", so the two stay
                // distinguishable.
                const auto& value = this->*member;
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, Text>)
                    shown = value ? Json(*value) : Json(nullptr);
                else
                    shown = value;
            },
            f.member);
    }
    const Json process = recordToNode(static_cast<const ProcessSave&>(*this));
    for (const auto& [name, value] : process.items()) j[name] = value;
    return j;
}

void Config::Create() {
    if (ports_.device) {
        ports_.device->keepScreenOn();
        version = ports_.device->versionText();
    } else {
        version = TOLMO_VERSION_TEXT;
    }
    error = 0;
}

// An absent reachability port counts as offline. Success leaves the error as it was; Create is
// what sets it to 0.
bool Config::Start() {
    const bool online = ports_.reachability && ports_.reachability->reachable();
    if (!online) error = 1;
    return online;
}

bool Config::openAmbient() {
    if (!ports_.files) return false;
    auto ambientRecord = readRecordFile<Ambient>(*ports_.files, ambientPath());
    if (!ambientRecord.ok()) {
        note(ports_, "ambient file unreadable: " + ambientRecord.error());
        return false;
    }
    // The suffix follows the session's current ambient, not the type just read from the file. With
    // version "1.0" and ambient "qa" the text becomes "1.0 qa". An unreadable file returns earlier
    // and changes none of these fields.
    oldAmbient = ambientRecord->type;
    oldClient = ambientRecord->client;
    if (ambient && *ambient == "dev") {
        version = orEmpty(version) + " dev";
    } else if (ambient && *ambient == "qa") {
        version = orEmpty(version) + " qa";
    }
    return true;
}

}  // namespace tolmo

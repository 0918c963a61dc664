#include "core/session/config.h"

#include <type_traits>
#include <variant>

#include "core/api/platform_client.h"
#include "core/records/json_text.h"
#include "core/records/local_records.h"
#include "core/records/record_files.h"
#include "core/records/record_json.h"
#include "core/session/session_fields.h"

namespace tolmo {

namespace {

void note(Ports& ports, const std::string& line) {
    if (ports.log) ports.log->log(line);
}

}  // namespace

Config::Config(Ports& ports, PlatformClient* platform) : ports_(ports), platform_(platform) {}

Json Config::shownFields() const {
    Json j = Json::object();
    for (const SessionField& f : kSessionFields) {
        Json& shown = j[std::string(f.key)];
        if (f.has(kToken)) {
            const Text& token = this->*std::get<Text Config::*>(f.member);
            shown = token && !token->empty() ? "<held>" : "";
            continue;
        }
        std::visit(
            [&](auto member) {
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

void Config::Start() {
    const bool online = ports_.reachability && ports_.reachability->reachable();
    if (!online) {
        error = 1;
        return;
    }
    const std::string url = ports_.settings.get("reviewStatusUrl");
    // Without a review profile there is nothing to ask.
    if (url.empty() || !platform_) return;
    scope_.start(VerifyReview(url));
}

Routine Config::VerifyReview(std::string url) {
    auto pending = platform_->getOutside(std::move(url));
    PlatformReply reply = co_await pending;
    // The reply's JSON is there exactly when it passed the validity test.
    if (nodeText(member(reply.json, "in_review")) != "true") co_return;
    note(ports_, "review mode: in review");
    Routine token = GetToken(ports_.settings.get("reviewTokenUrl"));
    co_await token;
}

Routine Config::GetToken(std::string url) {
    if (url.empty()) co_return;
    auto pending = platform_->getOutside(std::move(url));
    PlatformReply reply = co_await pending;
    const std::string token = nodeText(member(reply.json, "token"));
    if (characterCount(token) <= 25) co_return;
    const Settings& s = ports_.settings;
    language = "pt-BR";
    link = s.get("reviewLink");
    jwt = token;
    user_id = 102;
    user_name = "Caro usuário";
    user_email = s.get("reviewUserEmail");
    customer_id = 2;
    customer_name = "TOLMO DEMO CUSTOMER";
    device_id = s.get("reviewDeviceId");
    session_id = s.get("reviewSessionId");
    ambient = "dev";
    client = "tolmo";
    arSupport = false;
    fromLogin = true;
    modules = "2,3,4,5,6,7,8,9,10,11,12";
    note(ports_, "review mode: demo identity filled");
}

bool Config::openAmbient() {
    if (!ports_.files) return false;
    auto ambientRecord = readRecordFile<Ambient>(*ports_.files, ambientPath());
    if (!ambientRecord.ok()) {
        note(ports_, "ambient file unreadable: " + ambientRecord.error());
        return false;
    }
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

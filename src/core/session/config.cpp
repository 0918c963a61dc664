#include "core/session/config.h"

#include "core/records/json_text.h"
#include "core/records/local_records.h"
#include "core/records/record_files.h"
#include "core/records/record_json.h"

namespace tolmo {

namespace {

void note(Ports& ports, const std::string& line) {
    if (ports.log) ports.log->log(line);
}

}  // namespace

Config::Config(Ports& ports) : ports_(ports) {}

Json Config::shownFields() const {
    const auto text = [](const Text& t) { return t ? Json(*t) : Json(nullptr); };
    Json j = Json::object();
    j["user_id"] = user_id;
    j["customer_id"] = customer_id;
    j["oldAmbient"] = text(oldAmbient);
    j["oldClient"] = text(oldClient);
    j["version"] = text(version);
    j["language"] = text(language);
    j["link"] = text(link);
    j["jwt"] = jwt && !jwt->empty() ? "<held>" : "";
    j["user_name"] = text(user_name);
    j["user_email"] = text(user_email);
    j["customer_name"] = text(customer_name);
    j["session_id"] = text(session_id);
    j["device_id"] = text(device_id);
    j["ambient"] = text(ambient);
    j["client"] = text(client);
    j["modules"] = text(modules);
    j["json_alerts"] = text(json_alerts);
    j["fromPage"] = text(fromPage);
    j["arSupport"] = arSupport;
    j["fromLogin"] = fromLogin;
    const Json process = recordToNode(static_cast<const ProcessSave&>(*this));
    for (const auto& [name, value] : process.items()) j[name] = value;
    j["error"] = error;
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

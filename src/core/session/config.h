#pragma once
// The one session object of a run: the session handed over by the login app, the environment
// bookkeeping of the intro gate, the chosen process (the fields of a saved process), and start-up
// status. Controllers read and write its fields directly.
#include <cstdint>
#include <string>

#include "core/platform/device_info.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/files.h"
#include "core/platform/reachability.h"
#include "core/records/json_text.h"
#include "core/records/local_records.h"
#include "core/runtime/text.h"

namespace tolmo {

// What the session object uses: the device for its creation, reachability for its start, the
// data folder for the ambient file. Each may be absent; the diagnostic log too.
struct SessionPorts {
    DeviceInfo* device = nullptr;
    Reachability* reachability = nullptr;
    Files* files = nullptr;
    DiagnosticLog* log = nullptr;
};

class Config : public ProcessSave {
public:
    explicit Config(SessionPorts ports);
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;
    bool operator==(const Config&) const = delete;

    // Session and environment.
    std::int32_t user_id = 0;
    std::int32_t customer_id = 0;
    Text oldAmbient;
    Text oldClient;
    Text version;
    Text language;
    Text link;
    Text jwt;
    Text user_name;
    Text user_email;
    Text customer_name;
    Text session_id;
    Text device_id;
    Text ambient;
    Text client;
    Text modules;
    Text json_alerts;
    Text fromPage;
    bool arSupport = false;
    bool fromLogin = false;

    // The chosen process and its two documents are the ProcessSave fields this object derives from.
    std::int32_t error = 0;

    // Every field, the session's in the order of its field list (session_fields.h), then the
    // process fields; the token only as "<held>" or "", so that what is shown never carries it.
    Json shownFields() const;

    // Creation, when the intro screen is built: sleep timeout off, version, error 0.
    void Create();
    // Start, when the intro screen starts: reachability (error 1 without it). Returns whether the
    // platform is reachable, when the review check follows.
    bool Start();
    // The start-up reading of the ambient file.
    // Returns whether the file could be read (an unreadable one counts as missing).
    bool openAmbient();

private:
    SessionPorts ports_;
};

}  // namespace tolmo

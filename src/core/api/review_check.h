#pragma once
// The store review check: at the start of a run with the platform reachable, asks the review
// status address of the settings; while the store reviews the app, a temporary token from the
// review token address fills the session with the demo identity. Lives as long as the session.
#include <string>

#include "core/platform/diagnostic_log.h"
#include "core/platform/settings.h"
#include "core/runtime/routine.h"

namespace tolmo {

class Config;
class PlatformClient;

class ReviewCheck {
public:
    ReviewCheck(PlatformClient& platform, Config& session, const Settings& settings, DiagnosticLog* log);
    ReviewCheck(const ReviewCheck&) = delete;
    ReviewCheck& operator=(const ReviewCheck&) = delete;

    // Without a review profile there is nothing to ask.
    void start();

    Routine VerifyReview(std::string url);
    Routine GetToken(std::string url);

private:
    void note(const std::string& line);

    PlatformClient& platform_;
    Config& session_;
    const Settings& settings_;
    DiagnosticLog* log_;
    RoutineScope scope_;  // survives screen changes, as the session does
};

}  // namespace tolmo

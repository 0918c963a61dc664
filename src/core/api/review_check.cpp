/*
 * Asks an outside address whether the app is in review and, when the answer says so, fetches a
 * token from a second address and writes a fixed demo identity into the session. start launches
 * VerifyReview in the scope, and VerifyReview awaits GetToken, so the second request goes out only
 * after the first reply. An empty address, a first answer other than "true" or a short token ends
 * the chain before the session is touched.
 */
#include "core/api/review_check.h"

#include "core/api/platform_client.h"
#include "core/records/json_text.h"
#include "core/session/config.h"

namespace tolmo {

ReviewCheck::ReviewCheck(PlatformClient& platform, Config& session, const Settings& settings, DiagnosticLog* log)
    : platform_(platform), session_(session), settings_(settings), log_(log) {}

void ReviewCheck::note(const std::string& line) {
    if (log_) log_->log(line);
}

void ReviewCheck::start() {
    const std::string url = settings_.get("reviewStatusUrl");
    if (url.empty()) return;
    scope_.start(VerifyReview(url));
}

Routine ReviewCheck::VerifyReview(std::string url) {
    auto pending = platform_.getOutside(std::move(url));
    PlatformReply reply = co_await pending;
    // The reply's JSON is there exactly when it passed the validity test.
    if (nodeText(member(reply.json, "in_review")) != "true") co_return;
    note("review mode: in review");
    Routine token = GetToken(settings_.get("reviewTokenUrl"));
    co_await token;
}

Routine ReviewCheck::GetToken(std::string url) {
    if (url.empty()) co_return;
    auto pending = platform_.getOutside(std::move(url));
    PlatformReply reply = co_await pending;
    const std::string token = nodeText(member(reply.json, "token"));
    // A token needs at least 26 characters; one of 25 is dropped without a log line. Nothing
    // suspends from here on, so the identity is filled in one go.
    if (characterCount(token) <= 25) co_return;
    const Settings& s = settings_;
    Config& c = session_;
    c.language = "pt-BR";
    c.link = s.get("reviewLink");
    c.jwt = token;
    c.user_id = 102;
    c.user_name = "Caro usuário";
    c.user_email = s.get("reviewUserEmail");
    c.customer_id = 2;
    c.customer_name = "TOLMO DEMO CUSTOMER";
    c.device_id = s.get("reviewDeviceId");
    c.session_id = s.get("reviewSessionId");
    c.ambient = "dev";
    c.client = "tolmo";
    c.arSupport = false;
    c.fromLogin = true;
    c.modules = "2,3,4,5,6,7,8,9,10,11,12";
    note("review mode: demo identity filled");
}

}  // namespace tolmo

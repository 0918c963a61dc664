#pragma once
// The suite's modules as the home screen launches them: the package id of each link scheme, and
// the session hand-over link that a launched module receives. The link carries the session token
// by design: it is handed to the app launcher only, never written to a log.
#include <string>
#include <string_view>

namespace tolmo {

class Config;

// The package id for a module's link scheme ("tolmoalerts" -> "com.TOLMO.alerts"); empty for a
// scheme that is not one of the suite's.
std::string_view modulePackageId(std::string_view scheme);

// scheme + "://mylink?language=" + language, then "?key=" + value for link, jwt, user_id,
// user_name, user_email, customer_id, customer_name, device_id, session_id, ambient, client,
// arSupport, fromLogin, modules and json_alerts, in that order. Values go in as they are, without
// encoding; an absent text gives an empty value; flags are "True" or "False".
std::string moduleHandOverLink(std::string_view scheme, const Config& config);

}  // namespace tolmo

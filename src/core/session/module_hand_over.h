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

// scheme + "://mylink", then "?key=" + value for every link field of the session's field list
// (session_fields.h), in its order, language first. Values go in as they are, without encoding;
// an absent text gives an empty value; flags are "True" or "False".
std::string moduleHandOverLink(std::string_view scheme, const Config& config);

}  // namespace tolmo

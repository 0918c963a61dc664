#pragma once
// Reply bodies in the platform's envelope: {"result": {"type", "code", "description"}, ...}.
#include <nlohmann/json.hpp>

#include <httplib.h>

#include <string>

namespace tolmo::sim {

using Json = nlohmann::ordered_json;

inline constexpr const char* kInvalidSession = "Invalid Session";

// {"result": S, then the members of payload in order}.
void replyS(httplib::Response& res, const Json& payload = Json::object());
// An "E" reply; the HTTP status goes into "code" too.
void replyE(httplib::Response& res, int status, const std::string& description);
void replyJson(httplib::Response& res, int status, const Json& body);

// "S", "E", or empty when the body is not an envelope.
std::string replyType(const httplib::Response& res);

}  // namespace tolmo::sim

/*
 * Writes replies in the envelope and reads the type back out of a finished one. Both replyS and
 * replyE go through replyJson, whose exact content type replyType checks before it parses.
 */
#include "reply.h"

namespace tolmo::sim {

void replyJson(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void replyS(httplib::Response& res, const Json& payload) {
    Json body = {{"result", {{"type", "S"}, {"code", "200"}, {"description", "OK"}}}};
    // "result" is already in place, so it stays first; a payload member of that name would replace
    // it.
    for (auto it = payload.begin(); it != payload.end(); ++it) body[it.key()] = it.value();
    replyJson(res, 200, body);
}

void replyE(httplib::Response& res, int status, const std::string& description) {
    replyJson(res, status,
              {{"result", {{"type", "E"}, {"code", std::to_string(status)}, {"description", description}}}});
}

std::string replyType(const httplib::Response& res) {
    if (res.get_header_value("Content-Type") != "application/json") return "";
    // Parsing without exceptions: a broken body comes back as a discarded value, which is no
    // object and gives an empty type.
    auto body = Json::parse(res.body, nullptr, false);
    if (!body.is_object() || !body.contains("result") || !body["result"].is_object()) return "";
    const auto& type = body["result"]["type"];
    return type.is_string() ? type.get<std::string>() : "";
}

}  // namespace tolmo::sim

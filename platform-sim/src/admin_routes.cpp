// The admin paths: what was received, the request log, and the fault switch. No token.
#include "reply.h"
#include "sim_server.h"

namespace tolmo::sim {

// Registers the handlers under /__admin/ on server_, each working on a member they share through
// the captured this: store_, requests_ or faults_. GET shows the current state as JSON, DELETE
// empties it, and POST on the faults turns the request body into faults and answers with their
// ids.
void SimServer::routeAdmin() {
    server_.Get("/__admin/received", [this](const httplib::Request&, httplib::Response& res) {
        replyJson(res, 200, store_.received(base()));
    });

    // ?path=GLOB keeps the requests of matching paths only.
    server_.Get("/__admin/requests", [this](const httplib::Request& req, httplib::Response& res) {
        replyJson(res, 200, requests_.json(req.get_param_value("path")));
    });
    server_.Delete("/__admin/requests", [this](const httplib::Request&, httplib::Response& res) {
        requests_.clear();
        replyJson(res, 200, {{"cleared", true}});
    });

    server_.Get("/__admin/faults", [this](const httplib::Request&, httplib::Response& res) {
        replyJson(res, 200, {{"faults", faults_.list()}});
    });
    // One fault object, or an array of them.
    server_.Post("/__admin/faults", [this](const httplib::Request& req, httplib::Response& res) {
        // With exceptions switched off, parse gives a discarded value for bad input, which the
        // next line turns into a 400.
        auto asked = nlohmann::json::parse(req.body, nullptr, false);
        if (asked.is_discarded()) return replyJson(res, 400, {{"error", "the body is not JSON"}});
        // A single object becomes an array of one, so the loop below serves both forms.
        if (!asked.is_array()) asked = nlohmann::json::array({asked});
        // Everything is parsed before anything is added: if the second of three faults is wrong,
        // the 400 leaves faults_ as it was.
        std::vector<Fault> parsed;
        for (const auto& one : asked) {
            std::string error;
            auto fault = FaultSwitch::parse(one, error);
            if (!fault) return replyJson(res, 400, {{"error", error}});
            parsed.push_back(*fault);
        }
        Json ids = Json::array();
        for (auto& fault : parsed) ids.push_back(faults_.add(fault));
        replyJson(res, 200, {{"ids", ids}});
    });
    server_.Delete("/__admin/faults", [this](const httplib::Request&, httplib::Response& res) {
        faults_.clear();
        replyJson(res, 200, {{"cleared", true}});
    });
}

}  // namespace tolmo::sim

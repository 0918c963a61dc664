// The read endpoints: process lookups and lists, assets, a revision's diagram and steps, the
// pictogram catalogue, the call poll, and the media files (whole or in ranges).
#include "byte_ranges.h"
#include "reply.h"
#include "sim_server.h"
#include "text_util.h"

#include <fstream>
#include <sstream>

namespace tolmo::sim {
namespace {

// Returns a pointer into the data set, or null once the error reply is written, so a caller that
// gets null only has to return. An id that parseInt rejects gives 422, a number the data set does
// not hold gives 404.
const Process* findProcess(const Dataset& data, const std::string& idText, httplib::Response& res) {
    auto id = parseInt(idText);
    if (!id) {
        replyE(res, 422, "Invalid process id");
        return nullptr;
    }
    const Process* p = data.process(*id);
    if (!p) replyE(res, 404, "Process " + std::to_string(*id) + " not found");
    return p;
}

// Same contract as findProcess: an empty result means the 422 is already in res, and the caller
// returns without writing another reply.
std::optional<int> processType(const httplib::Request& req, httplib::Response& res) {
    auto type = parseInt(req.get_param_value("process_type_id"));
    if (!type) replyE(res, 422, "process_type_id is required and must be an integer");
    return type;
}

// A success that carries no payload member: the module then asks for the other process type.
void replyNothingFound(httplib::Response& res) {
    replyS(res, {{"total_records", 0}});
}

// Goes by what follows the last dot, in lower case: "a/photo.JPG" gives "jpg" and so image/jpeg. A
// path without a dot, or with an ending not listed here, falls through to
// application/octet-stream.
std::string contentType(const std::string& path) {
    auto dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    // tolower is undefined for negative values other than EOF, which a plain char of a non-ASCII
    // name can be, hence the cast to unsigned char first.
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
    if (ext == "png") return "image/png";
    if (ext == "mp4") return "video/mp4";
    if (ext == "mp3") return "audio/mpeg";
    if (ext == "wav") return "audio/wav";
    return "application/octet-stream";
}

}  // namespace

// Called once from the constructor, after the pre-routing handler is set, so the token check in
// before() has passed when one of these handlers runs. The library matches a pattern against the
// whole path: "[^/]+" stops at a slash, which keeps "/processes/7/revisions/2/steps" out of the
// single lookup.
void SimServer::routePlatform() {
    // "/processes/" + id + "?process_type_id=" + type, "&active=1" except for QR lookups.
    server_.Get(R"(/processes/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        const Process* p = findProcess(data_, req.matches[1], res);
        if (!p) return;
        auto type = processType(req, res);
        if (!type) return;
        // The type is compared before the active flag: an inactive process asked for under the
        // wrong type gets the empty success, not the 404 below.
        if (p->typeId != *type) return replyNothingFound(res);
        if (req.get_param_value("active") == "1" && !p->active)
            return replyE(res, 404, "Process " + std::to_string(p->id) + " is not active");
        replyS(res, {{"total_records", 1}, {"process", Dataset::withMediaAddresses(p->record, base())}});
    });

    // Lists of one process type, by local code, by name or by asset.
    server_.Get("/processes", [this](const httplib::Request& req, httplib::Response& res) {
        auto type = processType(req, res);
        if (!type) return;
        // Stays empty when asset_id is absent, which means no filter; a value that is present but
        // not an integer is refused rather than ignored.
        std::optional<int> asset;
        if (req.has_param("asset_id")) {
            asset = parseInt(req.get_param_value("asset_id"));
            if (!asset) return replyE(res, 422, "asset_id must be an integer");
        }
        Json found = Json::array();
        // The filters add up: a process is listed only if it passes each one the request carries.
        for (const auto& [id, p] : data_.processes()) {
            if (p.typeId != *type) continue;
            // The local code must match exactly, and a process without one is skipped whatever
            // value is asked for. The name below needs only to contain the text, in either case.
            if (req.has_param("customers_processes_id") &&
                (!p.localCode || *p.localCode != req.get_param_value("customers_processes_id")))
                continue;
            if (req.has_param("name") && !containsNoCase(p.name, req.get_param_value("name"))) continue;
            // An empty optional differs from any value, so without the first test a request with
            // no asset_id would lose the processes that have an asset.
            if (asset && p.assetId != asset) continue;
            found.push_back(Dataset::withMediaAddresses(p.record, base()));
        }
        if (found.empty()) return replyNothingFound(res);
        replyS(res, {{"total_records", found.size()}, {"processes", found}});
    });

    server_.Get("/global/assets", [this](const httplib::Request& req, httplib::Response& res) {
        if (!req.has_param("name")) return replyE(res, 422, "name is required");
        Json found = Json::array();
        for (const auto& asset : data_.assets())
            if (containsNoCase(asset.value("name", ""), req.get_param_value("name")))
                found.push_back(Dataset::withMediaAddresses(asset, base()));
        // Unlike the process list, an empty result here still carries its member: total_records 0
        // and an empty "assets" array.
        replyS(res, {{"total_records", found.size()}, {"assets", found}});
    });

    server_.Get(R"(/processes/([^/]+)/revisions/([^/]+)/(diagram|steps))", [this](const httplib::Request& req,
                                                                                  httplib::Response& res) {
        const Process* p = findProcess(data_, req.matches[1], res);
        if (!p) return;
        auto rid = parseInt(std::string(req.matches[2]));
        std::string which = req.matches[3];
        // Two different 404s: here the id is unreadable or not a revision of this process, below
        // the revision exists but has nothing published. Testing rid first also keeps the
        // dereference valid.
        if (!rid || !p->revisionIds.count(*rid))
            return replyE(res, 404,
                          "Revision " + std::string(req.matches[2]) + " not found in process " + std::to_string(p->id));
        auto rev = p->published.find(*rid);
        if (rev == p->published.end())
            return replyE(res, 404, "Revision " + std::to_string(*rid) + " has no published " + which);
        // The pattern admits only "diagram" or "steps", so whatever passes this line is "steps".
        if (which == "diagram") return replyS(res, {{"diagram", rev->second.diagram}});
        replyS(res, {{"total_records", rev->second.steps.size()},
                     {"steps", Dataset::withMediaAddresses(rev->second.steps, base())}});
    });

    // "/global/pictograms?" + a date: the whole catalogue, whatever the date.
    server_.Get("/global/pictograms", [this](const httplib::Request&, httplib::Response& res) {
        replyS(res, {{"total_records", data_.pictograms().size()},
                     {"pictograms", Dataset::withMediaAddresses(data_.pictograms(), base())}});
    });

    // The call poll: nobody calls.
    server_.Get(R"(/remote_assistant/users/([^/]*)/calling)", [](const httplib::Request& req, httplib::Response& res) {
        if (!parseInt(std::string(req.matches[1]))) return replyE(res, 404, "User not found");
        if (!req.has_param("role")) return replyE(res, 422, "role is required");
        replyS(res, {{"total_records", 0}, {"calls", Json::array()}});
    });

    server_.Get(R"(/media/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        auto file = data_.media(req.matches[1]);
        std::ifstream in;
        if (file) in.open(*file, std::ios::binary);
        // A path the data set does not know and a file that will not open end alike, in a
        // plain-text 404 without the envelope.
        if (!file || !in.is_open()) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        std::stringstream bytes;
        // The whole file is read into memory, and replyBytes gets the request along with it to
        // answer a range. An empty file sets the stream's failbit here, but str() still returns an
        // empty string.
        bytes << in.rdbuf();
        replyBytes(req, res, bytes.str(), contentType(*file));
    });
}

}  // namespace tolmo::sim

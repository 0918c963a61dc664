// The log and evidence upload: the evidence link request, the upload of the file to the link,
// the platform's address of the evidence, and the record post. The bodies go through readBody, so
// that a fault can read them at a rate or stall in the middle of them.
#include "byte_ranges.h"
#include "reply.h"
#include "sim_server.h"
#include "text_util.h"

#include <random>

namespace tolmo::sim {
namespace {

// Registers the four handlers of an evidence's and a log record's way in. A link request is
// checked, given a fresh key and stored, and its reply carries two addresses built from that key.
// The upload then attaches its bytes to the key, and the evidence address serves them. The
// handlers share no state but the Store, so the link request must come before the upload, and the
// upload before the download. Each handler that takes a body calls readBody first and stores
// nothing when that fails.
constexpr std::string_view kPhotoPrefix = "data:image/jpg;base64,";

// The process and revision named by the path, or an "E" reply.
bool knownRevision(const Dataset& data, const std::string& pid, const std::string& rid, httplib::Response& res,
                   int& processId, int& revisionId) {
    // The route patterns let any text through, so an id that is not an integer ends in the same
    // 404 as an unknown one.
    auto p = parseInt(pid);
    auto r = parseInt(rid);
    const Process* process = p ? data.process(*p) : nullptr;
    if (!process) {
        replyE(res, 404, "Process " + pid + " not found");
        return false;
    }
    // The test of r comes first because *r on an empty optional is undefined.
    if (!r || !process->revisionIds.count(*r)) {
        replyE(res, 404, "Revision " + rid + " not found in process " + pid);
        return false;
    }
    processId = *p;
    revisionId = *r;
    return true;
}

// Two 64-bit draws give 16 digits each, so a key has 32 lower-case hex digits, which is what the
// [0-9a-f]+ of the upload and evidence routes accepts. The lowest four bits come out first: 0x1f
// starts "f1" and goes on with zeros. The generator is per thread because handlers run
// concurrently and the engine has no lock of its own.
std::string newKey() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key;
    for (int i = 0; i < 2; ++i) {
        auto n = random();
        for (int k = 0; k < 16; ++k, n >>= 4) key.push_back(kHex[n & 15]);
    }
    return key;
}

}  // namespace

void SimServer::routeSync() {
    server_.Post(R"(/processes/([^/]+)/revisions/([^/]+)/logs/([^/]+)/evidences/([^/]+))",
                 [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                     std::string received;
                     if (!readBody(req, res, reader, received)) return;
                     EvidenceLink link;
                     if (!knownRevision(data_, req.matches[1], req.matches[2], res, link.processId, link.revisionId))
                         return;
                     link.logId = req.matches[3];
                     link.evidenceId = req.matches[4];
                     if (received.empty()) return replyE(res, 422, "The evidence request has no body");
                     // With exceptions off, malformed text gives a discarded value, which is no
                     // object either, so both cases meet in the next check.
                     auto body = Json::parse(received, nullptr, false);
                     if (!body.is_object()) return replyE(res, 422, "The evidence request is not a JSON object");
                     link.extension = body.value("extension", "");
                     if (link.extension == "jpg") {
                         std::string content = body.value("content", "");
                         std::optional<std::string> bytes;
                         // rfind from position 0 is a starts-with test. A missing prefix leaves
                         // bytes empty, so it shares one reply with bad Base64 and with a photo of
                         // no bytes. For "data:image/jpg;base64,QUJD" the 22 characters of the
                         // prefix go and "ABC" is kept.
                         if (content.rfind(kPhotoPrefix, 0) == 0)
                             bytes = decodeBase64(content.substr(kPhotoPrefix.size()));
                         if (!bytes || bytes->empty())
                             return replyE(res, 422, "The photo's content is not a jpg data address in Base64");
                         link.content = std::move(*bytes);
                     } else if (link.extension != "mp4") {
                         return replyE(res, 422, "Unknown evidence extension \"" + link.extension + "\"");
                     }
                     // The key is made after the last check, so a refused request leaves no link
                     // behind.
                     link.key = newKey();
                     // Stored before the reply is written, so the key is known by the time the
                     // client can use the upload address.
                     store_.addEvidence(link);
                     replyS(res, {{"url", base() + "/evidences/" + link.key + "." + link.extension},
                                  {"url_upload", base() + "/uploads/" + link.key}});
                 });

    // The upload address of a link: no headers, the file's bytes as the body.
    server_.Put(R"(/uploads/([0-9a-f]+))",
                [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                    std::string bytes;
                    if (!readBody(req, res, reader, bytes)) return;
                    // An upload never creates a link: a key that no link request handed out gets
                    // the 404.
                    if (!store_.putUpload(req.matches[1], bytes)) {
                        res.status = 404;
                        res.set_content("no such upload", "text/plain");
                        return;
                    }
                    res.status = 200;
                });

    // The platform's address of an evidence: the bytes uploaded to its link.
    server_.Get(R"(/evidences/([0-9a-f]+)\.(jpg|mp4))", [this](const httplib::Request& req, httplib::Response& res) {
        auto evidence = store_.evidence(req.matches[1]);
        // An unknown key, a link with nothing uploaded yet and the wrong extension all look the
        // same to the client. The order matters: each test guards the dereference in the next.
        if (!evidence || !evidence->upload || evidence->extension != std::string(req.matches[2])) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        replyBytes(req, res, *evidence->upload, evidence->extension == "jpg" ? "image/jpeg" : "video/mp4");
    });

    server_.Post(R"(/processes/([^/]+)/revisions/([^/]+)/synchronize_processes_log)",
                 [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                     LogPost post;
                     if (!readBody(req, res, reader, post.body)) return;
                     // Unlike a refused link request, a refused record is kept too, with accepted
                     // still false. Here its ids stay 0, as knownRevision sets them only on
                     // success, and the 404 is already in res.
                     if (!knownRevision(data_, req.matches[1], req.matches[2], res, post.processId, post.revisionId)) {
                         post.description = "unknown process or revision";
                         store_.addLog(post);
                         return;
                     }
                     auto record = Json::parse(post.body, nullptr, false);
                     if (!record.is_object()) {
                         post.description = "The log record is not a JSON object";
                         store_.addLog(post);
                         return replyE(res, 422, post.description);
                     }
                     // Both fields are optional: a record without them, or with a number as its
                     // id, is accepted and its field stays empty.
                     if (record.contains("log_type") && record["log_type"].is_string())
                         post.logType = record["log_type"].get<std::string>();
                     if (record.contains("id") && record["id"].is_string())
                         post.logId = record["id"].get<std::string>();
                     post.accepted = true;
                     store_.addLog(post);
                     replyS(res);
                 });
}

}  // namespace tolmo::sim

/*
 * Reads a data set folder into memory, checks it as it goes and throws DatasetError at the first
 * thing wrong. load() runs the steps in a fixed order: the media index comes first because the
 * JSON loaders check their media paths against it, and the assets come before the processes
 * because each process is compared with them. Afterwards process() and media() answer lookups from
 * what was loaded, and withMediaAddresses() rewrites relative media paths in a copy of the JSON.
 */
#include "dataset.h"

#include "text_util.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace tolmo::sim {
namespace {

// Compares the paths as text only, so both must be resolved beforehand. For the root /d/media,
// /d/media/a/b gives "a/b" and is inside, while /d/x gives "../x" and is not. The root itself
// gives "." and counts as inside.
bool isInside(const fs::path& path, const fs::path& root) {
    auto rel = path.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

// The file is opened by its full path, but errors name it by shown, its path within the data set.
// The library's parse error is rethrown as DatasetError, so callers have one type to catch.
Json readJson(const fs::path& file, const std::string& shown) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DatasetError(shown + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::exception& e) {
        throw DatasetError(shown + ": not JSON (" + e.what() + ")");
    }
}

// Only the member's name counts, at whatever depth it stands.
bool isMediaMember(const std::string& key) {
    return key == "url" || key == "photo_url";
}

bool isAddress(const std::string& url) {
    return url.find("://") != std::string::npos;
}

// A missing key, a text and a number such as 3.0 are all refused. On a value that is not an
// object, find() returns end(), so that ends in the same error.
int requireInt(const Json& object, const char* key, const std::string& shown) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        throw DatasetError(shown + ": \"" + key + "\" must be an integer");
    return it->get<int>();
}

}  // namespace

bool isCleanMediaPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/", start becomes 2, equal to the
    // size, and the last segment is empty. For "a/b", start ends at 4, past the size of 3, and the
    // loop stops.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        auto segment = std::string_view(path).substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

Dataset Dataset::load(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw DatasetError("not a folder");
    Dataset data;
    // The root is resolved once here, so that the resolved media files can later be compared with
    // mediaRoot_ by isInside().
    data.root_ = fs::canonical(folder, ec);
    if (ec) throw DatasetError("cannot be resolved: " + ec.message());
    data.mediaRoot_ = data.root_ / "media";
    if (!fs::is_directory(data.root_ / "processes")) throw DatasetError("no processes/ folder: not a data set");
    data.indexMedia();
    data.loadAssets();
    data.loadPictograms();
    data.loadProcesses();
    return data;
}

void Dataset::indexMedia() {
    std::error_code ec;
    // Without a media/ folder the index stays empty, and a relative media path in the JSON then
    // fails its check.
    if (!fs::is_directory(mediaRoot_, ec)) return;
    // Symbolic links to folders are not followed; links to files must stay inside media/.
    for (auto it = fs::recursive_directory_iterator(mediaRoot_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // generic_string() separates with '/', the form in which the JSON writes its paths, so the
        // lookups in media_ match.
        auto rel = it->path().lexically_relative(mediaRoot_).generic_string();
        if (it->is_directory() && !it->is_symlink()) continue;
        // A dangling link cannot be resolved, sets ec and is reported like one that leads outside.
        auto target = fs::canonical(it->path(), ec);
        if (ec || !isInside(target, mediaRoot_))
            throw DatasetError("media/" + rel + " leads outside the data set's media/ folder");
        // A link to a folder inside media/ passes the check above but is not a regular file, so it
        // is not indexed.
        if (fs::is_regular_file(target)) media_.insert(rel);
    }
    // An error while walking ends the loop with ec set; without this test a half-read folder would
    // pass for a complete index.
    if (ec) throw DatasetError("media/: " + ec.message());
}

// Walks arrays and objects recursively; file serves only to name the source in the error.
void Dataset::checkMediaPaths(const Json& value, const std::string& file) const {
    if (value.is_array()) {
        for (const auto& element : value) checkMediaPaths(element, file);
        return;
    }
    if (!value.is_object()) return;
    for (auto it = value.begin(); it != value.end(); ++it) {
        // A media member that is not a text, such as null, goes to the recursive call, which
        // returns at once for plain values.
        if (isMediaMember(it.key()) && it->is_string()) {
            auto url = it->get<std::string>();
            // An empty text means no media, and a full address is not looked up here.
            if (url.empty() || isAddress(url)) continue;
            if (!isCleanMediaPath(url)) throw DatasetError(file + ": \"" + url + "\" is not a path under media/");
            if (!media_.count(url)) throw DatasetError(file + ": \"" + url + "\" names no file under media/");
        } else {
            checkMediaPaths(*it, file);
        }
    }
}

void Dataset::loadAssets() {
    // The file is optional: without it assets_ stays an empty array, and a process that names an
    // asset is refused.
    if (!fs::exists(root_ / "assets.json")) return;
    assets_ = readJson(root_ / "assets.json", "assets.json");
    if (!assets_.is_array()) throw DatasetError("assets.json: must be an array");
    for (const auto& asset : assets_) {
        if (!asset.is_object()) throw DatasetError("assets.json: every asset must be an object");
        int id = requireInt(asset, "id", "assets.json");
        if (!asset.contains("name") || !asset["name"].is_string())
            throw DatasetError("assets.json: asset " + std::to_string(id) + " needs a \"name\" text");
        // emplace() does not replace an existing id, so its second member is false for a
        // duplicate.
        if (!assetNames_.emplace(id, asset["name"].get<std::string>()).second)
            throw DatasetError("assets.json: asset " + std::to_string(id) + " is listed twice");
    }
    checkMediaPaths(assets_, "assets.json");
}

void Dataset::loadPictograms() {
    if (!fs::exists(root_ / "pictograms.json")) return;
    pictograms_ = readJson(root_ / "pictograms.json", "pictograms.json");
    if (!pictograms_.is_array()) throw DatasetError("pictograms.json: must be an array");
    for (const auto& pictogram : pictograms_) {
        if (!pictogram.is_object()) throw DatasetError("pictograms.json: every pictogram must be an object");
        // Called only for its check; the id itself is not kept apart.
        requireInt(pictogram, "id", "pictograms.json");
    }
    checkMediaPaths(pictograms_, "pictograms.json");
}

void Dataset::loadProcesses() {
    for (const auto& entry : fs::directory_iterator(root_ / "processes")) {
        auto name = entry.path().filename().string();
        auto id = parseInt(name);
        // Any stray file or folder without a numeric name in processes/ stops the load.
        if (!entry.is_directory() || !id)
            throw DatasetError("processes/" + name + ": must be a folder named by its id");
        processes_.emplace(*id, loadProcess(entry.path(), *id));
    }
}

// Needs assetNames_ and media_ filled already. The checks on process.json come first, because the
// revision folders are compared with the ids it lists.
Process Dataset::loadProcess(const fs::path& folder, int id) const {
    const std::string base = "processes/" + std::to_string(id) + "/";
    const std::string shown = base + "process.json";
    Process p;
    p.id = id;
    p.record = readJson(folder / "process.json", shown);
    const Json& r = p.record;
    if (!r.is_object()) throw DatasetError(shown + ": must be an object");
    if (requireInt(r, "id", shown) != id) throw DatasetError(shown + ": \"id\" differs from its folder's name");
    if (!r.contains("name") || !r["name"].is_string()) throw DatasetError(shown + ": needs a \"name\" text");
    p.name = r["name"].get<std::string>();
    if (!r.contains("processes_types") || !r["processes_types"].is_object())
        throw DatasetError(shown + ": needs a \"processes_types\" object");
    p.typeId = requireInt(r["processes_types"], "id", shown + " processes_types");
    if (r.contains("active")) {
        const Json& a = r["active"];
        if (!a.is_boolean() && !a.is_number_integer())
            throw DatasetError(shown + ": \"active\" must be 0, 1 or a boolean");
        // An integer counts as active unless it is 0, so 2 is active too; without the member the
        // default, true, stands.
        p.active = a.is_boolean() ? a.get<bool>() : a.get<int>() != 0;
    }
    if (r.contains("customers_processes_id") && r["customers_processes_id"].is_string())
        p.localCode = r["customers_processes_id"].get<std::string>();
    if (r.contains("assets") && !r["assets"].is_null()) {
        // This also turns away an assets value that is not an object, on which value() below would
        // throw the library's own exception.
        int asset = requireInt(r["assets"], "id", shown + " assets");
        auto known = assetNames_.find(asset);
        if (known == assetNames_.end())
            throw DatasetError(shown + ": asset " + std::to_string(asset) + " is not in assets.json");
        if (r["assets"].value("name", "") != known->second)
            throw DatasetError(shown + ": asset " + std::to_string(asset) + " has another name in assets.json");
        p.assetId = asset;
    }
    if (!r.contains("revisions") || !r["revisions"].is_array())
        throw DatasetError(shown + ": needs a \"revisions\" array");
    for (const auto& revision : r["revisions"]) {
        if (!revision.is_object()) throw DatasetError(shown + ": every revision must be an object");
        p.revisionIds.insert(requireInt(revision, "id", shown + " revision"));
    }
    checkMediaPaths(r, shown);

    std::error_code ec;
    // A process without a revisions/ folder is valid; its published map stays empty.
    if (!fs::exists(folder / "revisions", ec)) return p;
    for (const auto& entry : fs::directory_iterator(folder / "revisions")) {
        auto name = entry.path().filename().string();
        auto rid = parseInt(name);
        std::string where = base + "revisions/" + name;
        if (!entry.is_directory() || !rid) throw DatasetError(where + ": must be a folder named by a revision id");
        // The reverse is allowed: a revision may be listed without having a folder, and is then
        // only in revisionIds.
        if (!p.revisionIds.count(*rid)) throw DatasetError(where + ": revision not listed in process.json");
        Revision rev;
        rev.steps = readJson(entry.path() / "steps.json", where + "/steps.json");
        rev.diagram = readJson(entry.path() / "diagram.json", where + "/diagram.json");
        if (!rev.steps.is_array()) throw DatasetError(where + "/steps.json: must be an array of steps");
        if (!rev.diagram.is_object() || !rev.diagram.contains("steps") || !rev.diagram["steps"].is_array())
            throw DatasetError(where + "/diagram.json: must be an object with a \"steps\" array");
        checkMediaPaths(rev.steps, where + "/steps.json");
        // rev is moved in last, once its checks have passed.
        p.published.emplace(*rid, std::move(rev));
    }
    return p;
}

const Process* Dataset::process(int id) const {
    auto it = processes_.find(id);
    return it == processes_.end() ? nullptr : &it->second;
}

std::optional<fs::path> Dataset::media(const std::string& relative) const {
    // The index is asked before the disk, so a file added to media/ after the load is not found.
    if (!isCleanMediaPath(relative) || !media_.count(relative)) return std::nullopt;
    std::error_code ec;
    // Links are resolved again because they may have changed since the load; the caller gets the
    // real file's path, not the link's.
    auto target = fs::canonical(mediaRoot_ / relative, ec);
    if (ec || !isInside(target, mediaRoot_) || !fs::is_regular_file(target, ec)) return std::nullopt;
    return target;
}

Json Dataset::withMediaAddresses(const Json& value, const std::string& base) {
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto& element : value) out.push_back(withMediaAddresses(element, base));
        return out;
    }
    // Texts, numbers, booleans and null end the recursion and are returned as they are.
    if (!value.is_object()) return value;
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
        // The same three conditions as in checkMediaPaths(), so the paths rewritten in loaded JSON
        // are those that were checked against the index.
        if (isMediaMember(it.key()) && it->is_string() && !it->get<std::string>().empty() &&
            !isAddress(it->get<std::string>())) {
            out[it.key()] = base + "/media/" + encodePath(it->get<std::string>());
        } else {
            out[it.key()] = withMediaAddresses(*it, base);
        }
    }
    return out;
}

}  // namespace tolmo::sim

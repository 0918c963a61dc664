#pragma once
// The data set a stand-in platform serves, read once at start and never changed:
//   processes/<id>/process.json                     the "process" member of a process reply
//   processes/<id>/revisions/<rev>/steps.json       the revision's steps (an array)
//   processes/<id>/revisions/<rev>/diagram.json     the revision's diagram (an object)
//   assets.json, pictograms.json                    arrays of assets and pictograms
//   media/...                                       every file a "url" or "photo_url" names
// A "url" or "photo_url" without a scheme is a path under media/; it is served as an address on
// the platform itself. Every such path must name a file inside media/.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolmo::sim {

using Json = nlohmann::ordered_json;

struct DatasetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Revision {
    Json steps;    // array
    Json diagram;  // object
};

struct Process {
    int id = 0;
    int typeId = 0;
    bool active = true;
    std::optional<int> assetId;
    std::optional<std::string> localCode;  // "customers_processes_id"; null when absent
    std::string name;
    std::set<int> revisionIds;          // listed in the record
    std::map<int, Revision> published;  // those with steps and a diagram
    Json record;
};

class Dataset {
public:
    // Throws DatasetError naming the file and what is wrong with it.
    static Dataset load(const std::filesystem::path& folder);

    const Process* process(int id) const;
    const std::map<int, Process>& processes() const { return processes_; }
    const Json& assets() const { return assets_; }
    const Json& pictograms() const { return pictograms_; }

    // The file of a media path, only when the path names a file found under media/ at start and
    // that file still resolves inside media/ now.
    std::optional<std::filesystem::path> media(const std::string& relative) const;

    // A copy of value whose relative "url" and "photo_url" members point at base + "/media/".
    static Json withMediaAddresses(const Json& value, const std::string& base);

private:
    void indexMedia();
    void checkMediaPaths(const Json& value, const std::string& file) const;
    void loadAssets();
    void loadPictograms();
    void loadProcesses();
    Process loadProcess(const std::filesystem::path& folder, int id) const;

    std::filesystem::path root_;
    std::filesystem::path mediaRoot_;
    std::set<std::string> media_;
    std::map<int, Process> processes_;
    std::map<int, std::string> assetNames_;
    Json assets_ = Json::array();
    Json pictograms_ = Json::array();
};

// A media path as it may appear in the data set: relative, '/'-separated, no empty, "." or ".."
// segments, no backslash or NUL. Anything else is refused before it reaches the file system.
bool isCleanMediaPath(const std::string& path);

}  // namespace tolmo::sim

/*
 * Turns a revision folder on disk into session state: the step and diagram texts go into the
 * Config unparsed, the process fields are picked out one by one, and the media tree is copied into
 * the fake data folder.
 */
#include "support/revision_fixture.h"

#include <nlohmann/json.hpp>

#include "core/session/config.h"
#include "fakes/fake_files.h"
#include "support/test_support.h"

namespace tolmo::test {

std::filesystem::path revisionFolder(const std::string& fixture) {
    return std::filesystem::path(TOLMO_FIXTURES_DIR) / "revisions" / fixture;
}

void loadRevision(const std::string& fixture, const std::string& language, Config& c, FakeFiles& files) {
    const auto folder = revisionFolder(fixture);
    c.language = language;
    c.jsonSteps = readFile(folder / "steps.json");
    c.jsonDiagram = readFile(folder / "diagram.json");
    const auto p = nlohmann::json::parse(readFile(folder / "process.json"));
    // at() throws on a missing key and get() on a wrong type, so an incomplete process.json ends
    // the test here.
    c.processId = p.at("processId").get<int>();
    c.processRevisionsId = p.at("processRevisionsId").get<int>();
    c.processName = p.at("processName").get<std::string>();
    c.processAssetsName = p.at("processAssetsName").get<std::string>();
    c.processRevisionsUpdatedAt = p.at("processRevisionsUpdatedAt").get<std::string>();
    c.processRevisionsComplianceCheck = p.at("processRevisionsComplianceCheck").get<int>();
    const auto media = folder / "media";
    if (!std::filesystem::exists(media)) return;
    // The path below media/ becomes the key, with forward slashes on each platform:
    // media/process/43-a1.mp3 is put as /process/43-a1.mp3.
    for (const auto& f : std::filesystem::recursive_directory_iterator(media))
        if (f.is_regular_file())
            files.put("/" + std::filesystem::relative(f.path(), media).generic_string(), readFile(f.path()));
}

}  // namespace tolmo::test

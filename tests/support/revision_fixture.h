#pragma once
// The fixture revisions of tests/fixtures/revisions/: each folder holds process.json (the process
// fields of the session), steps.json, diagram.json and media/ laid out as in the data directory.
#include <filesystem>
#include <string>

namespace tolmo {
class Config;
}

namespace tolmo::test {

class FakeFiles;

std::filesystem::path revisionFolder(const std::string& fixture);

// Fills the session with the revision and the language, and puts its media into `files`.
void loadRevision(const std::string& fixture, const std::string& language, Config& config, FakeFiles& files);

}  // namespace tolmo::test

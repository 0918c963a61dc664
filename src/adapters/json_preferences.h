#pragma once
// The preference store as one JSON object in a file. Loaded at construction; a missing or damaged
// file gives an empty store. Every change is saved at once, atomically; setting a value that is
// already stored (and saved) writes nothing, so a slider held still costs no disk work.
#include <nlohmann/json.hpp>
#include <string>

#include "core/platform/preferences.h"
#include "core/runtime/result.h"

namespace tolmo {

class JsonPreferences : public Preferences {
public:
    explicit JsonPreferences(std::string path);

    bool hasKey(const std::string& key) const override;
    // A value of the other kind, or out of range, gives the fallback.
    int getInt(const std::string& key, int fallback) const override;
    void setInt(const std::string& key, int value) override;
    std::string getString(const std::string& key, const std::string& fallback) const override;
    void setString(const std::string& key, const std::string& value) override;

    // Writes the store through an AtomicFile: a temporary in the same folder, flushed to disk,
    // renamed over the file.
    // The setters call it; a failure keeps the values in memory and shows in lastSave().
    Status save();
    const Status& lastSave() const { return lastSave_; }
    // False when the file existed but could not be read as a JSON object.
    bool loadedClean() const { return loadedClean_; }

    // Larger files are taken as damaged.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

private:
    void load();

    std::string path_;
    nlohmann::json values_ = nlohmann::json::object();
    Status lastSave_ = Ok{};
    bool loadedClean_ = true;
};

}  // namespace tolmo

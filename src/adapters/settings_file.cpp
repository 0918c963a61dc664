/*
 * Reads a flat JSON object into settings that are all strings: text is kept without its quotes,
 * and numbers and booleans become their JSON text, so 8 is stored as "8" and true as "true".
 */
#include "adapters/settings_file.h"

#include "core/records/json_text.h"

#include <fstream>
#include <sstream>

namespace tolmo {

Result<Settings> loadSettingsFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open settings file " + path);
    std::ostringstream text;
    text << in.rdbuf();
    // The guarded reader: no exceptions, no unbounded nesting.
    auto parsed = parseJson(text.str());
    // An array or a bare value parses but has no keys, so it fails like broken JSON.
    if (!parsed.ok() || !parsed->is_object()) return fail("settings file is not a JSON object: " + path);
    const Json& json = *parsed;
    Settings s;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const auto& v = it.value();
        if (v.is_string())
            s.values[it.key()] = v.get<std::string>();
        else if (v.is_number() || v.is_boolean())
            s.values[it.key()] = v.dump();
        // Nested values are not settings: ignored.
    }
    return s;
}

}  // namespace tolmo

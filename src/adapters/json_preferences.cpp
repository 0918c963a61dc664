/*
 * Keeps the preferences in memory as one JSON object and writes the whole object out after a
 * change. load() replaces the empty default only when the file parses to an object; the getters
 * check type and range and otherwise return the fallback. The setters skip an unchanged value, and
 * save() leaves its outcome in lastSave_, which the setters consult next time.
 */
#include "adapters/json_preferences.h"

#include "adapters/atomic_file.h"
#include "core/records/json_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace tolmo {

JsonPreferences::JsonPreferences(std::string path) : path_(std::move(path)) {
    load();
}

void JsonPreferences::load() {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is a normal first start; any other open error counts as damage.
        loadedClean_ = errno == ENOENT;
        return;
    }
    std::string text;
    struct stat st {};
    bool readOk = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= kMaxFileBytes;
    char buffer[8192];
    while (readOk) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readOk = false;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // Checked again while reading, since the file may grow after fstat reported its size.
        if (text.size() > kMaxFileBytes) readOk = false;
    }
    ::close(fd);
    // A discarded value is not an object, so every failed read or parse ends in the else branch
    // below with values_ still empty.
    auto parsed = nlohmann::json(nlohmann::json::value_t::discarded);
    if (readOk) {
        // The module's strict reader: a NUL byte or runaway nesting is a damaged file, not a prefix.
        if (auto strict = parseJson(text); strict.ok()) parsed = nlohmann::json(*strict);
    }
    if (parsed.is_object()) {
        values_ = std::move(parsed);
    } else {
        loadedClean_ = false;
    }
}

bool JsonPreferences::hasKey(const std::string& key) const {
    return values_.contains(key);
}

int JsonPreferences::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number_integer()) return fallback;
    // Large unsigned values are compared before any signed conversion, which could turn them
    // negative: 3000000000 is above INT_MAX (2147483647) and gives the fallback.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        return v <= static_cast<std::uint64_t>(INT_MAX) ? static_cast<int>(v) : fallback;
    }
    const auto v = it->get<std::int64_t>();
    return v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : fallback;
}

void JsonPreferences::setInt(const std::string& key, int value) {
    auto it = values_.find(key);
    // The type test matters because a stored 5.0 compares equal to 5. After a failed save the same
    // value is written again, so setting it once more retries the disk.
    if (it != values_.end() && it->is_number_integer() && *it == value && lastSave_.ok()) return;
    values_[key] = value;
    save();
}

std::string JsonPreferences::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

void JsonPreferences::setString(const std::string& key, const std::string& value) {
    auto it = values_.find(key);
    // The type test must come first: get_ref throws on a value that is not a string.
    if (it != values_.end() && it->is_string() && it->get_ref<const std::string&>() == value && lastSave_.ok()) return;
    values_[key] = value;
    save();
}

Status JsonPreferences::save() {
    // Invalid UTF-8 in a text is written replaced rather than refused.
    const std::string text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    AtomicFile file(path_);
    // commit() runs only after a complete write, so a failed write leaves the old file in place.
    Status saved = file.write(text) ? file.commit() : file.failure();
    // An unflushed folder still holds the new file.
    if (saved.ok() || file.failedStep() == AtomicFile::Step::FlushFolder) return lastSave_ = Ok{};
    return lastSave_ = fail("cannot write preferences: " + std::string(std::strerror(file.error())));
}

}  // namespace tolmo

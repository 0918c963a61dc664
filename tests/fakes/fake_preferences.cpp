/*
 * Stores each value with its type under its key. Setting a key replaces a value of either type and
 * counts as a write even when nothing changes.
 */
#include "fakes/fake_preferences.h"

namespace tolmo::test {

int FakePreferences::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // get_if gives null for the other type, where std::get would throw.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

void FakePreferences::setInt(const std::string& key, int value) {
    values_[key] = value;
    ++writes_;
}

std::string FakePreferences::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

void FakePreferences::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    ++writes_;
}

}  // namespace tolmo::test

#pragma once
// An in-memory preference store with the real one's rule: a value of the other kind gives the
// fallback.
#include <map>
#include <string>
#include <variant>

#include "core/platform/preferences.h"

namespace tolmo::test {

class FakePreferences : public Preferences {
public:
    bool hasKey(const std::string& key) const override { return values_.count(key) != 0; }
    int getInt(const std::string& key, int fallback) const override;
    void setInt(const std::string& key, int value) override;
    std::string getString(const std::string& key, const std::string& fallback) const override;
    void setString(const std::string& key, const std::string& value) override;

    int writes() const { return writes_; }
    void clear() { values_.clear(); }

private:
    std::map<std::string, std::variant<int, std::string>> values_;
    int writes_ = 0;
};

}  // namespace tolmo::test

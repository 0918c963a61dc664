#pragma once
// Settings the app reads from its settings file (text values by key).
#include <map>
#include <string>

namespace tolmo {

struct Settings {
    std::map<std::string, std::string> values;
    std::string get(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
};

}  // namespace tolmo

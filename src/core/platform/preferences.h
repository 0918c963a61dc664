#pragma once
#include <string>

namespace tolmo {

// Integers and texts by key, kept between runs.
class Preferences {
public:
    virtual ~Preferences() = default;
    virtual bool hasKey(const std::string& key) const = 0;
    virtual int getInt(const std::string& key, int fallback) const = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual std::string getString(const std::string& key, const std::string& fallback) const = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
};

}  // namespace tolmo

#pragma once
// Reads the settings file: a JSON object of text (or number/bool) values by key.
#include <string>

#include "core/platform/settings.h"
#include "core/runtime/result.h"

namespace tolmo {

Result<Settings> loadSettingsFile(const std::string& path);

}  // namespace tolmo

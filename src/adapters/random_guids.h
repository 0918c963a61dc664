#pragma once
// GUIDs from the system's entropy source.
#include "core/platform/guids.h"

namespace tolmo {

class RandomGuids final : public Guids {
public:
    std::string newGuid() override { return tolmo::newGuid(); }
};

}  // namespace tolmo

#pragma once
// Where new identifiers come from (log ids, record ids, record file names), so that a test can
// pin them.
#include <string>

#include "core/runtime/guid.h"

namespace tolmo {

class Guids {
public:
    virtual ~Guids() = default;
    // A new GUID text: 32 lower-case hexadecimal digits grouped 8-4-4-4-12.
    virtual std::string newGuid() = 0;
};

// The GUID source of a build that pins none: random GUIDs.
class RandomGuids final : public Guids {
public:
    std::string newGuid() override { return tolmo::newGuid(); }
};

}  // namespace tolmo

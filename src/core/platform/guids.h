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

// A GUID from `guids`, or a random one when the build has no such port.
inline std::string guidFrom(Guids* guids) {
    return guids ? guids->newGuid() : newGuid();
}

}  // namespace tolmo

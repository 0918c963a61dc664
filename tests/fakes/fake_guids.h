#pragma once
// GUIDs in the order asked for: "00000000-0000-4000-8000-000000000001", then ...0002, and so on.
#include <cstdio>
#include <string>

#include "core/platform/guids.h"

namespace tolmo::test {

class FakeGuids : public Guids {
public:
    std::string newGuid() override {
        ++count_;
        char buf[40];
        std::snprintf(buf, sizeof buf, "00000000-0000-4000-8000-%012d", count_);
        return buf;
    }
    int count() const { return count_; }

private:
    int count_ = 0;
};

}  // namespace tolmo::test

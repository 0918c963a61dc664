/*
 * Counts the calls to keep the screen on, nothing more.
 */
#include "fakes/fake_device_info.h"

namespace tolmo::test {

void FakeDeviceInfo::keepScreenOn() {
    ++keepScreenOnCalls;
}

}  // namespace tolmo::test

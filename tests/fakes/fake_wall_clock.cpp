/*
 * Holds a settable instant with its UTC offset and counts each reading.
 */
#include "fakes/fake_wall_clock.h"

namespace tolmo::test {

void FakeWallClock::set(int y, unsigned m, unsigned d, int h, int mi, int s, int ms, std::chrono::seconds utcOffset) {
    using namespace std::chrono;
    const auto local = sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
    // Local 10:00 at an offset of +2 h becomes the instant 08:00 UTC.
    now_ = WallTime{local - utcOffset, utcOffset};
}

WallTime FakeWallClock::now() const {
    ++readings_;
    return now_;
}

}  // namespace tolmo::test

/*
 * Keeps launches in a list in the order they were made. Completing one marks it and runs its
 * callback but leaves it in place, so an index keeps meaning the same launch.
 */
#include "fakes/fake_app_launcher.h"

namespace tolmo::test {

void FakeAppLauncher::launchPackage(const std::string& packageId, Callback done) {
    launches_.push_back(Launch{Launch::Kind::Package, packageId, std::move(done)});
}

void FakeAppLauncher::launchLink(const std::string& link, Callback done) {
    launches_.push_back(Launch{Launch::Kind::Link, link, std::move(done)});
}

bool FakeAppLauncher::complete(std::size_t index, LaunchResult result) {
    if (index >= launches_.size() || launches_[index].completed) return false;
    // Set before the callback runs, so a callback that completes the next open launch does not
    // find this one again.
    launches_[index].completed = true;
    // A copy: the callback may launch again and grow the list.
    Callback done = launches_[index].done;
    if (done) done(result);
    return true;
}

bool FakeAppLauncher::succeed(std::size_t index) {
    return complete(index, LaunchResult{true, {}});
}

bool FakeAppLauncher::fail(std::size_t index, const std::string& message) {
    return complete(index, LaunchResult{false, message});
}

// With none open this gives the list's size, an index complete() rejects: two launches, both
// completed, give 2 and succeedNext() returns false.
std::size_t FakeAppLauncher::nextOpen() const {
    for (std::size_t i = 0; i < launches_.size(); ++i)
        if (!launches_[i].completed) return i;
    return launches_.size();
}

bool FakeAppLauncher::succeedNext() {
    return succeed(nextOpen());
}

bool FakeAppLauncher::failNext(const std::string& message) {
    return fail(nextOpen(), message);
}

}  // namespace tolmo::test

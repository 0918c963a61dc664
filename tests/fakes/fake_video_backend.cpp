/*
 * Creates players that the test drives by firing their events. Each player enters itself in a
 * registry shared with its backend and leaves it when destroyed, so lookups find only living
 * players. The registry holds plain pointers and owns no player; the shared ownership is of the
 * registry itself, so a player may outlive its backend.
 */
#include "fakes/fake_video_backend.h"

#include <algorithm>

namespace tolmo::test {

struct FakeVideoPlayer::Registry {
    std::vector<FakeVideoPlayer*> live;
};

FakeVideoPlayer::FakeVideoPlayer(std::string key, std::shared_ptr<Registry> registry)
    : key_(std::move(key)), registry_(std::move(registry)) {
    registry_->live.push_back(this);
}

FakeVideoPlayer::~FakeVideoPlayer() {
    std::erase(registry_->live, this);
}

void FakeVideoPlayer::seek(double seconds) {
    seeks.push_back(seconds);
    currentTime = seconds;
}

void FakeVideoPlayer::firePrepared(double lengthSeconds) {
    totalLength = lengthSeconds;
    // The callback runs from a copy, so it can replace itself while running; state is updated
    // first so it sees the new values.
    if (auto fn = prepared_) fn();
}

void FakeVideoPlayer::fireFrame(double lengthSeconds) {
    ++frames;
    // Keeps a length that is already known, such as one from firePrepared.
    if (totalLength <= 0) totalLength = lengthSeconds;
    if (auto fn = frame_) fn();
}

void FakeVideoPlayer::fireEnded() {
    playing = false;
    currentTime = totalLength;
    if (auto fn = ended_) fn();
}

void FakeVideoPlayer::fireError(const std::string& message) {
    playing = false;
    if (auto fn = error_) fn(message);
}

FakeVideoBackend::FakeVideoBackend() : registry_(std::make_shared<FakeVideoPlayer::Registry>()) {}

std::unique_ptr<VideoPlayer> FakeVideoBackend::createPlayer() {
    // The counter only goes up, so the key of a destroyed player is not reused.
    return std::make_unique<FakeVideoPlayer>("video:" + std::to_string(++created_), registry_);
}

std::vector<FakeVideoPlayer*> FakeVideoBackend::players() const {
    return registry_->live;
}

FakeVideoPlayer* FakeVideoBackend::player(const std::string& key) const {
    for (auto* p : registry_->live)
        if (p->key() == key) return p;
    return nullptr;
}

FakeVideoPlayer* FakeVideoBackend::last() const {
    return registry_->live.empty() ? nullptr : registry_->live.back();
}

}  // namespace tolmo::test

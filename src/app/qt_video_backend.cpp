/*
 * Creates video players, finds them by key and lends them a shared thread for their frames. The
 * caller owns each player; the map holds plain pointers, which stay valid because a player calls
 * forget() as it is destroyed.
 */
#include "app/qt_video_backend.h"

#include <QThread>
#include <vector>

#include "app/qt_video_player.h"

namespace tolmo::app {

QtVideoBackend::QtVideoBackend(Scheduler& scheduler) : scheduler_(scheduler) {}

QtVideoBackend::~QtVideoBackend() {
    // Players outliving the backend must not call back into it.
    for (auto& [key, player] : players_) player->detachBackend();
}

std::unique_ptr<VideoPlayer> QtVideoBackend::createPlayer() {
    // The number only counts up, so a key such as "video:1" is not given to a later player.
    const std::string key = "video:" + std::to_string(nextId_++);
    auto player = std::make_unique<QtVideoPlayer>(this, scheduler_, key);
    players_[key] = player.get();
    return player;
}

void QtVideoBackend::release() {
    if (!holding_) return;
    // Cleared first, so a player created from here on makes its media at once.
    holding_ = false;
    std::vector<QtVideoPlayer*> waiting;
    for (auto& [key, player] : players_) waiting.push_back(player);
    for (QtVideoPlayer* player : waiting) player->makeMedia();
}

void QtVideoBackend::show(const QString& key, QVideoSink* target) {
    auto it = players_.find(key.toStdString());
    if (it != players_.end()) it->second->showIn(target);
}

QVideoSink* QtVideoBackend::sink(const QString& key) const {
    auto it = players_.find(key.toStdString());
    return it == players_.end() ? nullptr : it->second->sink();
}

FrameThread::FrameThread() : thread(new QThread), context(new QObject) {
    thread->setObjectName(QStringLiteral("video frames"));
    context->moveToThread(thread);
    QObject::connect(thread, &QThread::finished, context, &QObject::deleteLater);
    thread->start();
}

FrameThread::~FrameThread() {
    thread->quit();
    // Blocks until the thread's loop has ended, as a QThread must not be deleted while running.
    thread->wait();
    delete thread;
}

std::shared_ptr<FrameThread> QtVideoBackend::frameThread() {
    // Only a weak pointer is kept here, so the players' media decide how long the thread lives.
    if (auto running = frameThread_.lock()) return running;
    auto made = std::make_shared<FrameThread>();
    frameThread_ = made;
    return made;
}

void QtVideoBackend::forget(const std::string& key) {
    players_.erase(key);
}

}  // namespace tolmo::app

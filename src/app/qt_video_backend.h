#pragma once
// The video port on Qt Multimedia: one QMediaPlayer per player, playing into its own QVideoSink;
// QML shows a player's frames by its key ("video:3") through Scene.showVideo. The pipelines hand
// their frames to a thread of the backend's own, never straight to the main thread (see
// QtVideoPlayer).
#include <QString>
#include <map>
#include <memory>
#include <string>

#include "core/platform/video_backend.h"

QT_BEGIN_NAMESPACE
class QObject;
class QThread;
class QVideoSink;
QT_END_NAMESPACE

namespace tolmo {
class Scheduler;
}

namespace tolmo::app {

class QtVideoPlayer;

// A thread of its own where the pipelines deliver their frames, and an object living there to run
// calls on. Ending it deletes what was handed to it for deletion.
struct FrameThread {
    FrameThread();
    ~FrameThread();
    FrameThread(const FrameThread&) = delete;
    FrameThread& operator=(const FrameThread&) = delete;

    QThread* thread;
    QObject* context;
};

class QtVideoBackend final : public VideoBackend {
public:
    // Player events reach the core through the scheduler's inbox, at the start of a frame.
    explicit QtVideoBackend(Scheduler& scheduler);
    ~QtVideoBackend() override;
    QtVideoBackend(const QtVideoBackend&) = delete;
    QtVideoBackend& operator=(const QtVideoBackend&) = delete;

    std::unique_ptr<VideoPlayer> createPlayer() override;

    // Players made while held wait for release() to make their QMediaPlayer: the start holds
    // them until the window's first frame, so that the media back end loads after it.
    void hold() { holding_ = true; }
    void release();
    bool holding() const { return holding_; }

    // Forwards the frames of the player with this key to `target` (a VideoOutput's sink).
    void show(const QString& key, QVideoSink* target);
    // The player's own sink, where its frames arrive first; null for an unknown key.
    QVideoSink* sink(const QString& key) const;

private:
    friend class QtVideoPlayer;
    void forget(const std::string& key);
    // Started for the first player's media, held by each player's media, ended once the last
    // of them is gone.
    std::shared_ptr<FrameThread> frameThread();

    Scheduler& scheduler_;
    std::weak_ptr<FrameThread> frameThread_;
    std::map<std::string, QtVideoPlayer*> players_;
    int nextId_ = 1;
    bool holding_ = false;
};

}  // namespace tolmo::app

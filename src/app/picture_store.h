#pragma once
// The pictures of the current screen's nodes, by node id, for QML's Image through the "scene"
// image provider ("image://scene/<node id>/<revision>"). The revision changes with the picture,
// so QML loads it again. Read by the provider, possibly from a loader thread.
#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "core/ui/node.h"

namespace tolmo::app {

class PictureStore {
public:
    // Records the node's picture; returns its revision (bumped when the picture changed).
    int put(std::uint64_t nodeId, const Picture& picture);
    void drop(std::uint64_t nodeId);
    // Forgets every node not in `alive`.
    void keepOnly(const std::set<std::uint64_t>& alive);
    // The picture decoded to fit `fit` (its proportions kept; the whole picture when `fit` is
    // empty or larger), and its own size. A JPEG is decoded at the smaller size, never whole.
    QImage image(std::uint64_t nodeId, const QSize& fit, QSize* fullSize = nullptr) const;

private:
    struct Entry {
        std::shared_ptr<const std::string> bytes;
        int width = 0;
        int height = 0;
        int revision = 0;
    };
    mutable std::mutex mutex_;
    std::map<std::uint64_t, Entry> entries_;
    int nextRevision_ = 1;
};

class SceneImageProvider final : public QQuickImageProvider {
public:
    explicit SceneImageProvider(std::shared_ptr<const PictureStore> store);
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    std::shared_ptr<const PictureStore> store_;
};

}  // namespace tolmo::app

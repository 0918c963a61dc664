/*
 * Keeps encoded pictures by node id and decodes them when the image provider is asked for one. A
 * mutex guards the map, since put() and image() may run on different threads. The revision that
 * put() returns is for the image URL, and the provider ignores it on lookup.
 */
#include "app/picture_store.h"

namespace tolmo::app {

int PictureStore::put(std::uint64_t nodeId, const Picture& picture) {
    std::lock_guard lock(mutex_);
    Entry& e = entries_[nodeId];
    // Revision 0 marks an entry that operator[] has just made. The bytes are compared as shared
    // pointers, so a new buffer with equal content also counts as new. The counter is shared by
    // all nodes, so a dropped node that returns gets a fresh number.
    if (e.revision == 0 || e.bytes != picture.bytes || e.width != picture.width || e.height != picture.height) {
        e.bytes = picture.bytes;
        e.width = picture.width;
        e.height = picture.height;
        e.revision = nextRevision_++;
    }
    return e.revision;
}

void PictureStore::drop(std::uint64_t nodeId) {
    std::lock_guard lock(mutex_);
    entries_.erase(nodeId);
}

void PictureStore::keepOnly(const std::set<std::uint64_t>& alive) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const auto& e) { return alive.count(e.first) == 0; });
}

QImage PictureStore::image(std::uint64_t nodeId) const {
    std::shared_ptr<const std::string> bytes;
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(nodeId);
        if (it == entries_.end() || !it->second.bytes) return {};
        // Sharing the buffer lets the slow decoding run outside the lock, and keeps the bytes
        // alive if the entry is dropped meanwhile.
        bytes = it->second.bytes;
    }
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size()));
}

SceneImageProvider::SceneImageProvider(std::shared_ptr<const PictureStore> store)
    : QQuickImageProvider(QQuickImageProvider::Image), store_(std::move(store)) {}

QImage SceneImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    // "<node id>/<revision>": the revision only makes the URL new.
    bool ok = false;
    const std::uint64_t nodeId = id.section(QLatin1Char('/'), 0, 0).toULongLong(&ok);
    QImage img = ok ? store_->image(nodeId) : QImage();
    // Reports the size before scaling.
    if (size) *size = img.size();
    if (img.isNull()) return img;
    // Image.sourceSize may give one side only; the picture keeps its proportions.
    const int w = requestedSize.width();
    const int h = requestedSize.height();
    // A 400x200 picture asked for at 100x100, or at width 100 alone, becomes 100x50.
    if (w > 0 && h > 0)
        img = img.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    else if (w > 0)
        img = img.scaledToWidth(w, Qt::SmoothTransformation);
    else if (h > 0)
        img = img.scaledToHeight(h, Qt::SmoothTransformation);
    return img;
}

}  // namespace tolmo::app

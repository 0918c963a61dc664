/*
 * Keeps encoded pictures by node id and decodes them on request, at a reduced size when the caller
 * wants less. The store's lock guards the map only: image() takes a shared hold on the bytes and
 * decodes after releasing it, so a slow decode does not block put(). The provider turns QML's id
 * string into a node id and asks the store.
 */
#include "app/picture_store.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace tolmo::app {

int PictureStore::put(std::uint64_t nodeId, const Picture& picture) {
    std::lock_guard lock(mutex_);
    Entry& e = entries_[nodeId];
    // Revision 0 marks an entry just made by the lookup. The bytes are compared by pointer, so
    // equal content in a new buffer also counts as a change.
    if (e.revision == 0 || e.bytes != picture.bytes || e.width != picture.width || e.height != picture.height) {
        e.bytes = picture.bytes;
        e.width = picture.width;
        e.height = picture.height;
        // One counter serves all nodes, so a node dropped and put again gets a fresh number: node
        // 7 gets 1, node 9 gets 2, and node 7 after a drop gets 3.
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

QImage PictureStore::image(std::uint64_t nodeId, const QSize& fit, QSize* fullSize) const {
    std::shared_ptr<const std::string> bytes;
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(nodeId);
        if (it == entries_.end() || !it->second.bytes) return {};
        // This shared hold keeps the bytes alive if the node is dropped during decoding;
        // fromRawData below does not copy them.
        bytes = it->second.bytes;
    }
    QByteArray data = QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    if (fullSize) *fullSize = full;
    // Image.sourceSize may give one side only; the picture keeps its proportions.
    QSize target;
    // A side that is not given is replaced by the full one, so it sets no limit: 4000x3000 with a
    // fit of 800x0 scales within 800x3000 and gives 800x600.
    if (full.isValid() && fit.width() > 0 && fit.height() > 0)
        target = full.scaled(fit, Qt::KeepAspectRatio);
    else if (full.isValid() && fit.width() > 0)
        target = full.scaled(fit.width(), full.height(), Qt::KeepAspectRatio);
    else if (full.isValid() && fit.height() > 0)
        target = full.scaled(full.width(), fit.height(), Qt::KeepAspectRatio);
    // Must come before read(). A target that is not narrower than the picture is ignored, so
    // nothing is enlarged here.
    if (target.isValid() && !target.isEmpty() && target.width() < full.width()) reader.setScaledSize(target);
    QImage img = reader.read();
    // Some formats tell no size before decoding; then the decoded image gives it.
    if (fullSize && !full.isValid()) *fullSize = img.size();
    return img;
}

SceneImageProvider::SceneImageProvider(std::shared_ptr<const PictureStore> store)
    : QQuickImageProvider(QQuickImageProvider::Image), store_(std::move(store)) {}

QImage SceneImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    // "<node id>/<revision>": the revision only makes the URL new.
    bool ok = false;
    const std::uint64_t nodeId = id.section(QLatin1Char('/'), 0, 0).toULongLong(&ok);
    QSize full;
    QImage img = ok ? store_->image(nodeId, requestedSize, &full) : QImage();
    // Reports the picture's own size even when a smaller image is returned, and an empty size when
    // decoding failed.
    if (size) *size = img.isNull() ? QSize() : full;
    return img;
}

}  // namespace tolmo::app

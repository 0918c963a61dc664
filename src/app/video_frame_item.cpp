/*
 * Paints the frames of its own QVideoSink as a textured rectangle in the Qt Quick scene graph.
 * Each valid frame is kept as an image and marked fresh; updatePaintNode then uploads it once.
 * Size and crop changes reuse the texture and only recompute the rectangles.
 */
#include "app/video_frame_item.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

namespace tolmo::app {

VideoFrameItem::VideoFrameItem(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
    connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        // An invalid frame is skipped, so the last picture stays up.
        if (!frame.isValid()) return;
        image_ = frame.toImage();
        fresh_ = true;
        update();
    });
}

void VideoFrameItem::setCrop(bool crop) {
    if (crop_ == crop) return;
    crop_ = crop;
    emit cropChanged();
    update();
}

void VideoFrameItem::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    update();
}

QSGNode* VideoFrameItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(old);
    if (image_.isNull() || width() <= 0 || height() <= 0 || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        // The node deletes its old texture when a new one is set.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A new node has no texture yet, so the kept image is uploaded again even if no frame
        // arrived since.
        fresh_ = true;
    }
    if (fresh_) {
        node->setTexture(window()->createTextureFromImage(image_));
        fresh_ = false;
    }
    // Crop: the part of the frame with the item's proportions fills it. Fit: the whole frame,
    // centred, with the frame's proportions.
    const QSizeF frame = image_.size();
    const QRectF box = boundingRect();
    QRectF source(QPointF(0, 0), frame);
    QRectF target = box;
    const double frameAspect = frame.width() / frame.height();
    const double boxAspect = box.width() / box.height();
    // For a 1920x1080 frame in a 1000x1000 box: cropped, w is 1080 and the source starts at x 420;
    // fitted, h is 562.5 and the target starts at y 218.75.
    if (crop_) {
        if (frameAspect > boxAspect) {
            const double w = frame.height() * boxAspect;
            source = QRectF((frame.width() - w) / 2, 0, w, frame.height());
        } else {
            const double h = frame.width() / boxAspect;
            source = QRectF(0, (frame.height() - h) / 2, frame.width(), h);
        }
    } else if (frameAspect > boxAspect) {
        const double h = box.width() / frameAspect;
        target = QRectF(0, (box.height() - h) / 2, box.width(), h);
    } else {
        const double w = box.height() * frameAspect;
        target = QRectF((box.width() - w) / 2, 0, w, box.height());
    }
    node->setSourceRect(source);
    node->setRect(target);
    return node;
}

}  // namespace tolmo::app

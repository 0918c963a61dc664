/*
 * Keeps the latest frame from the sink and schedules a repaint, so frames that arrive faster than
 * the item is painted are skipped.
 */
#include "app/video_frame_item.h"

#include <QPainter>

namespace tolmo::app {

VideoFrameItem::VideoFrameItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        frame_ = frame;
        update();
    });
}

void VideoFrameItem::setCrop(bool crop) {
    if (crop_ == crop) return;
    crop_ = crop;
    emit cropChanged();
    update();
}

void VideoFrameItem::paint(QPainter* painter) {
    if (!frame_.isValid()) return;
    QVideoFrame::PaintOptions options;
    options.backgroundColor = Qt::transparent;
    // For a 1600x900 frame in a 400x400 item, expanding fills the item and trims the sides;
    // otherwise the picture is 400x225 with transparent bands.
    options.aspectRatioMode = crop_ ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio;
    painter->setClipRect(boundingRect());
    frame_.paint(painter, boundingRect(), options);
}

}  // namespace tolmo::app

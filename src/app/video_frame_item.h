#pragma once
// Draws the frames that arrive in its video sink as one texture of the frame's own size. Stands in
// for VideoOutput where the scene graph draws in software (offscreen), which VideoOutput cannot.
// The texture keeps the frame's pixels: an item larger than the frame (the intro's, 1440 by 2560
// units) costs no buffer of its own size.
#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QQuickItem>
#include <QVideoFrame>
#include <QVideoSink>

namespace tolmo::app {

class VideoFrameItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVideoSink* videoSink READ videoSink CONSTANT)
    Q_PROPERTY(bool crop READ crop WRITE setCrop NOTIFY cropChanged)

public:
    explicit VideoFrameItem(QQuickItem* parent = nullptr);

    QVideoSink* videoSink() { return &sink_; }
    bool crop() const { return crop_; }
    void setCrop(bool crop);

signals:
    void cropChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;

private:
    QVideoSink sink_;
    QImage image_;  // the last frame, converted
    bool fresh_ = false;
    bool crop_ = true;
};

}  // namespace tolmo::app

#pragma once
// Paints the frames that arrive in its video sink. Stands in for VideoOutput where the scene
// graph draws in software (offscreen), which VideoOutput cannot.
#include <QtQml/qqmlregistration.h>
#include <QQuickPaintedItem>
#include <QVideoFrame>
#include <QVideoSink>

namespace tolmo::app {

class VideoFrameItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVideoSink* videoSink READ videoSink CONSTANT)
    Q_PROPERTY(bool crop READ crop WRITE setCrop NOTIFY cropChanged)

public:
    explicit VideoFrameItem(QQuickItem* parent = nullptr);

    QVideoSink* videoSink() { return &sink_; }
    bool crop() const { return crop_; }
    void setCrop(bool crop);
    void paint(QPainter* painter) override;

signals:
    void cropChanged();

private:
    QVideoSink sink_;
    QVideoFrame frame_;
    bool crop_ = true;
};

}  // namespace tolmo::app

#pragma once
// The QML engine's network: none. Pictures reach the window through the scene's image provider
// and media through their players, so any request of the engine's own (an image or a style a text
// named, a remote source) is outside input asking the window to fetch something: it is refused
// and named on the standard error, by scheme and host only.
#include <QQmlNetworkAccessManagerFactory>

namespace tolmo::app {

class NoNetworkAccess : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager* create(QObject* parent) override;
};

}  // namespace tolmo::app

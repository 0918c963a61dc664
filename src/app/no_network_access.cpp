/*
 * Gives the QML engine network managers that turn each request into an error, after naming its
 * scheme and host on standard error.
 */
#include "app/no_network_access.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>
#include <cstdio>

namespace tolmo::app {

namespace {

class RefusingAccess : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override {
        const QUrl url = request.url();
        std::fprintf(stderr, "tolmo-process: the window asked for %s://%s; refused\n", qPrintable(url.scheme()),
                     qPrintable(url.host()));
        // A request without an address fails at once with an error reply.
        return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl()), data);
    }
};

}  // namespace

QNetworkAccessManager* NoNetworkAccess::create(QObject* parent) {
    // The parent owns the manager; the factory keeps no pointer or shared state, so the engine may
    // ask for several.
    return new RefusingAccess(parent);
}

}  // namespace tolmo::app

/*
 * Carries links between processes as UTF-8 lines on a local socket. A launch calls handOver first
 * and listen only if that fails, because listen removes a socket that already bears the name. In
 * the running instance, accept collects the bytes of each connection and emits one linkReceived
 * per line that is not blank.
 */
#include "app/single_instance.h"

#include <unistd.h>
#include <QCryptographicHash>
#include <QLocalSocket>
#include <memory>

namespace tolmo::app {

namespace {

constexpr int kConnectMs = 500;
constexpr int kWriteMs = 2000;
constexpr qint64 kMaxMessage = 64 * 1024;  // a link is far shorter

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

QString SingleInstance::serverName(const QString& dataDir) {
    QString name = QStringLiteral("tolmo-process-%1").arg(::getuid());
    if (!dataDir.isEmpty()) {
        // Twelve hex digits keep the name short, since Unix socket paths are limited in length.
        // The folder is hashed as spelled, so both launches must pass the same text.
        const QByteArray hash = QCryptographicHash::hash(dataDir.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
        name += QLatin1Char('-') + QString::fromLatin1(hash);
    }
    return name;
}

bool SingleInstance::handOver(const QString& name, const QString& link) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectMs)) return false;
    socket.write(link.toUtf8() + '\n');
    socket.flush();
    // The zero check comes first: waitForBytesWritten returns false when flush has left nothing to
    // write.
    const bool written = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(kWriteMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kWriteMs);
    return written;
}

bool SingleInstance::listen(const QString& name) {
    // Takes effect only when set before listen.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(name)) return true;
    // A socket left behind by an instance that crashed: nobody answered handOver, so take it over.
    QLocalServer::removeServer(name);
    return server_.listen(name);
}

void SingleInstance::accept() {
    // One newConnection signal may stand for several waiting connections.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        auto deliver = [this, socket, buffer](bool finished) {
            buffer->append(socket->readAll());
            // Counts whole lines not yet taken out as well as the unfinished one.
            if (buffer->size() > kMaxMessage) {
                // Emptied before abort, which can emit disconnected and so run deliver(true)
                // again.
                buffer->clear();
                socket->abort();
                return;
            }
            qsizetype nl;
            // "one\ntw" emits "one" and keeps "tw" for the next read.
            while ((nl = buffer->indexOf('\n')) >= 0) {
                const QString link = QString::fromUtf8(buffer->left(nl)).trimmed();
                buffer->remove(0, nl + 1);
                if (!link.isEmpty()) emit linkReceived(link);
            }
            // A last line without a newline still counts once the sender has closed.
            if (finished && !buffer->trimmed().isEmpty()) {
                emit linkReceived(QString::fromUtf8(*buffer).trimmed());
                buffer->clear();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, [deliver] { deliver(false); });
        connect(socket, &QLocalSocket::disconnected, this, [deliver, socket] {
            deliver(true);
            socket->deleteLater();
        });
    }
}

}  // namespace tolmo::app

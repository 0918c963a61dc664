#pragma once
// One running instance per user and data folder. A later launch hands its link to the running
// instance over a local socket and exits; the running one emits linkReceived.
#include <QLocalServer>
#include <QObject>
#include <QString>

namespace tolmo::app {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QObject* parent = nullptr);

    // "tolmo-process-<uid>", with a hash of the data folder when one was given.
    static QString serverName(const QString& dataDir);
    // True when an instance runs under `name` and took the link (empty: nothing to hand over).
    static bool handOver(const QString& name, const QString& link);
    // Becomes the running instance. False when the name cannot be taken.
    bool listen(const QString& name);

signals:
    void linkReceived(const QString& link);

private:
    void accept();

    QLocalServer server_;
};

}  // namespace tolmo::app

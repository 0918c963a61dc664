#pragma once
// A home folder of a test's own for as long as the object lives: the desktop's folders (pictures,
// videos) are looked up under it, and the desktop's settings folder is its ".config".
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace tolmo::test {

class HomeFolder {
public:
    explicit HomeFolder(const QString& home) {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
            saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    }
    ~HomeFolder() {
        for (const Saved& v : saved_) {
            if (v.set)
                qputenv(v.name, v.value);
            else
                qunsetenv(v.name);
        }
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> saved_;
};

}  // namespace tolmo::test

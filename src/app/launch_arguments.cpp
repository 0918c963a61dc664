#include "app/launch_arguments.h"

#include <cstring>
#include <string_view>

namespace tolmo::app {

namespace {

constexpr char kKey[] = "jwt=";
constexpr std::size_t kKeyLength = sizeof(kKey) - 1;

}  // namespace

bool hideSessionToken(char* arg) {
    bool changed = false;
    char* part = arg;
    while (true) {
        char* end = std::strchr(part, '?');
        const std::size_t length = end ? static_cast<std::size_t>(end - part) : std::strlen(part);
        const std::string_view text(part, length);
        if (text.find(kKey) != std::string_view::npos) {
            for (std::size_t i = 0; i < length;) {
                if (text.substr(i, kKeyLength) == kKey) {
                    i += kKeyLength;
                    continue;
                }
                if (part[i] != '*') {
                    part[i] = '*';
                    changed = true;
                }
                ++i;
            }
        }
        if (!end) return changed;
        part = end + 1;
    }
}

LaunchArguments::LaunchArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!argv[i] || !std::strstr(argv[i], kKey)) continue;
        QString given = QString::fromLocal8Bit(argv[i]);
        if (hideSessionToken(argv[i])) hidden_.emplace_back(QString::fromLocal8Bit(argv[i]), std::move(given));
    }
}

QStringList LaunchArguments::restored(const QStringList& arguments) const {
    QStringList out = arguments;
    std::size_t next = 0;
    for (QString& a : out) {
        if (next < hidden_.size() && a == hidden_[next].first) a = hidden_[next++].second;
    }
    return out;
}

}  // namespace tolmo::app

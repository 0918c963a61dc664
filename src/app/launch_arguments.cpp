/*
 * Masks session tokens in argv in place, keeping the original text of each masked argument so that
 * it can be put back into Qt's argument list.
 */
#include "app/launch_arguments.h"

#include <cstring>
#include <string_view>

#include "core/session/process_deep_link_mngr.h"

namespace tolmo::app {

bool hideSessionToken(char* arg) {
    bool changed = false;
    for (const auto& [from, to] : tokenBytes(std::string_view(arg))) {
        for (std::size_t i = from; i < to; ++i) {
            if (arg[i] == '*') continue;
            arg[i] = '*';
            changed = true;
        }
    }
    return changed;
}

LaunchArguments::LaunchArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        // Copied first, since the next line overwrites the same memory.
        QString given = QString::fromLocal8Bit(argv[i]);
        if (hideSessionToken(argv[i])) hidden_.emplace_back(QString::fromLocal8Bit(argv[i]), std::move(given));
    }
}
QStringList LaunchArguments::restored(const QStringList& arguments) const {
    QStringList out = arguments;
    std::size_t next = 0;
    for (QString& a : out) {
        // Matches are used up in order, so two links that look alike once masked each get their
        // own text back.
        if (next < hidden_.size() && a == hidden_[next].first) a = hidden_[next++].second;
    }
    return out;
}

}  // namespace tolmo::app

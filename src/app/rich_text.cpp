/*
 * Rewrites the module's markup, step by step, into the tags that Qt's styled text understands.
 */
#include "app/rich_text.h"

#include <QRegularExpression>

namespace tolmo::app {

QString toStyledText(const QString& text) {
    // Two digits after the first six are matched but not captured, so #ac1e1eff comes out as
    // #ac1e1e.
    static const QRegularExpression kHexColour(QStringLiteral("<#([0-9A-Fa-f]{6})(?:[0-9A-Fa-f]{2})?>"));
    static const QRegularExpression kNamedColour(
        QStringLiteral("<color=\"?(#[0-9A-Fa-f]{6}|[A-Za-z]+)(?:[0-9A-Fa-f]{2})?\"?>"));
    static const QRegularExpression kSize(QStringLiteral("</?size(=[^>]*)?>"));
    QString out = text;
    out.replace(kHexColour, QStringLiteral("<font color=\"#\\1\">"));
    out.replace(kNamedColour, QStringLiteral("<font color=\"\\1\">"));
    out.replace(QStringLiteral("</color>"), QStringLiteral("</font>"));
    // Only the size tags go; the text between them stays.
    out.remove(kSize);
    out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return out;
}

}  // namespace tolmo::app

#pragma once
// The module's texts mark highlighted names with colour tags ("<b><#ac1e1e>name</color></b>");
// Qt's styled text knows <font color>. Bold, italic and underline pass through unchanged.
#include <QString>

namespace tolmo::app {

QString toStyledText(const QString& text);

}  // namespace tolmo::app

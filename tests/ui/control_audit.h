#pragma once
// What a gloved finger and a screen reader meet on the window as it is shown: every control a tap
// reaches (buttons, fields, sliders, mouse areas and tap handlers), measured and named.
#include <QQuickWindow>
#include <QString>
#include <vector>

namespace tolmo::test {

struct ControlIssue {
    QString control;  // objectName, else the type and place
    QString problem;  // "40x96 px" or "no name" or "no role"
};

// The least side of a touch target, and of Next and Back, in window pixels: 48 and 56 dp of the
// 360 x 640 dp phone the window draws at 2x.
inline constexpr int kMinTargetPx = 96;
inline constexpr int kNavigationMinTargetPx = 112;

// Controls shown in the window that are too small for a gloved finger.
std::vector<ControlIssue> smallControls(QQuickWindow& window);
// Controls shown in the window whose accessible interface has no name or no role.
std::vector<ControlIssue> unnamedControls(QQuickWindow& window);

// Both, as test failures naming the stage and every control.
void expectControlsFit(QQuickWindow& window, const QString& stage);

}  // namespace tolmo::test

// The report of where the window shows its named items (--print-item-geometry), on the home
// screen: only what shows, clipped by its list, and "hit" only where a tap at the centre reaches
// the item rather than a panel drawn over it.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "app/item_geometry.h"
#include "core/session/config.h"
#include "core/session/saved_process.h"
#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

std::optional<app::ShownItem> reported(const std::vector<app::ShownItem>& items, const char* name) {
    for (const app::ShownItem& s : items)
        if (s.name == QLatin1String(name)) return s;
    return std::nullopt;
}

int countOf(const std::vector<app::ShownItem>& items, const char* name) {
    return static_cast<int>(std::count_if(items.begin(), items.end(),
                                          [&](const app::ShownItem& s) { return s.name == QLatin1String(name); }));
}

TEST(ItemGeometry, ReportsWhatShowsAndWhereATapGoes) {
    UiHarness ui;
    Config& c = ui.app().ensureConfig();
    c.language = "en";
    c.user_name = "Ana Souza";
    // More saved processes than the execute list shows at once.
    for (int id = 1; id <= 12; ++id) {
        ProcessSave s;
        s.processId = id;
        s.processName = "Pump " + std::to_string(id);
        s.processProcessesTypesId = 1;
        s.jsonDiagram = "{}";
        s.jsonSteps = "{}";
        writeSavedProcess(ui.files(), s);
    }
    // No usage-information choice stored: it shows over the home screen a moment after it opens.
    ui.app().loadScreen("Home");
    ui.run(0.5);

    auto items = app::shownItems(ui.window());
    auto search = reported(items, "btSearch");
    ASSERT_TRUE(search);
    EXPECT_FALSE(search->enabled) << "the icon bar is not ready until the usage information opened";
    EXPECT_FALSE(search->hit) << "a control that is not ready takes no tap";
    EXPECT_EQ(search->rect, windowRect(*ui.item(QStringLiteral("btSearch"))));
    EXPECT_FALSE(reported(items, "panelSearch")) << "a closed panel is not reported";
    EXPECT_FALSE(reported(items, "panelInstructions"));

    ui.run(1.5);
    items = app::shownItems(ui.window());
    search = reported(items, "btSearch");
    ASSERT_TRUE(search);
    EXPECT_FALSE(search->hit) << "the usage information is drawn over the icon bar";
    auto close = reported(items, "btCloseInstructions");
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->hit);

    // A tap where the report puts the close button closes the panel.
    QTest::mouseClick(&ui.window(), Qt::LeftButton, Qt::NoModifier, close->rect.center());
    ui.run(1.0);
    items = app::shownItems(ui.window());
    EXPECT_FALSE(reported(items, "panelInstructions"));
    ASSERT_TRUE(reported(items, "btExecute"));
    ASSERT_TRUE(reported(items, "btExecute")->hit);

    QTest::mouseClick(&ui.window(), Qt::LeftButton, Qt::NoModifier, reported(items, "btExecute")->rect.center());
    ui.run(1.0);
    items = app::shownItems(ui.window());
    auto list = reported(items, "listExecute");
    ASSERT_TRUE(list);
    const int shown = countOf(items, "processItem");
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 12) << "rows scrolled out of the list are not reported";
    for (const app::ShownItem& s : items) {
        if (s.name != QLatin1String("processItem")) continue;
        EXPECT_TRUE(list->rect.contains(s.rect)) << "a row is reported as far as its list shows it";
        EXPECT_TRUE(s.hit);
    }
}

}  // namespace
}  // namespace tolmo::test

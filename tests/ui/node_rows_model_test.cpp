// A node's rows as a list model: pages of rows added and rows taken out between frames reach the
// model row by row (views keep their delegates), a new list or one left far behind is taken whole,
// and a list view of thousands of rows makes items only for those in sight.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

#include "app/node_proxy.h"
#include "app/node_rows_model.h"
#include "app/scene_bridge.h"
#include "core/screens/app.h"
#include "core/ui/screen.h"
#include "support/test_support.h"

namespace tolmo::test {
namespace {

using app::NodeRowsModel;

ListRow row(const std::string& name, const std::string& tag = "waiting") {
    ListRow r;
    r.tags = {tag};
    r.texts = {{"title", name}, {"state", tag}};
    return r;
}

class RowModelTest : public ::testing::Test {
protected:
    RowModelTest() {
        app.addScreen("List", [](App& a) {
            auto s = std::make_unique<Screen>("List", a.scheduler());
            s->root().add("list").rows = std::make_shared<RowList>();
            return s;
        });
        app.start("List");
        bridge.sync();
    }
    void frame() {
        frames.clock.advance(Seconds{frames.frameSeconds});
        app.frame();
        bridge.sync();
    }
    RowList& rows() { return *app.screen()->find("list")->rows; }
    QStringList titles(NodeRowsModel& model) {
        QStringList out;
        for (int i = 0; i < model.rowCount(); ++i)
            out << model.data(model.index(i), NodeRowsModel::TextsRole)
                       .toMap()
                       .value(QStringLiteral("title"))
                       .toString();
        return out;
    }

    Frames frames;
    Ports ports;
    App app{ports, frames.scheduler};
    app::SceneBridge bridge{app};
};

TEST_F(RowModelTest, PagesOfRowsAndRowsTakenOutReachTheModelRowByRow) {
    NodeRowsModel* model = bridge.node("list")->rowModel();
    ASSERT_NE(model, nullptr);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    rows().insert({{0, row("b")}, {1, row("d")}});
    frame();
    // Two pages in one frame: some between, one at each end.
    rows().insert({{0, row("a")}, {2, row("c")}, {4, row("e", "refused")}});
    rows().insert({{5, row("f")}});
    frame();
    EXPECT_EQ(titles(*model), (QStringList{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(model->data(model->index(4), NodeRowsModel::TagsRole).toStringList(), QStringList{"refused"});
    // A row that reads otherwise leaves and comes back in its new place.
    rows().remove({1, 3});
    rows().insert({{4, row("d2")}});
    frame();
    EXPECT_EQ(titles(*model), (QStringList{"a", "c", "e", "f", "d2"}));
    EXPECT_EQ(reset.count(), 0);
    EXPECT_GE(inserted.count(), 5);
    EXPECT_EQ(removed.count(), 2);

    // Cleared and filled again, as a refresh does.
    rows().clear();
    rows().insert({{0, row("x")}});
    frame();
    EXPECT_EQ(titles(*model), (QStringList{"x"}));
    EXPECT_EQ(reset.count(), 0);
    // Far behind: taken whole.
    for (int i = 0; i < 5000; ++i) rows().insert({{rows().size(), row("n" + std::to_string(i))}});
    frame();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model->rowCount(), 5001);
}

TEST_F(RowModelTest, AListViewOfThousandsOfRowsMakesItemsOnlyForThoseInSight) {
    std::vector<std::pair<std::size_t, ListRow>> placed;
    for (std::size_t i = 0; i < 20000; ++i) placed.emplace_back(i, row("r" + std::to_string(i)));
    rows().insert(std::move(placed));
    frame();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        ListView {
            width: 400; height: 800
            property int made: 0
            delegate: Text {
                required property var texts
                textFormat: Text.PlainText
                height: 100
                text: texts.title
                Component.onCompleted: ListView.view.made++
            }
        })",
                      QUrl());
    std::unique_ptr<QObject> view(component.create());
    ASSERT_NE(view, nullptr) << component.errorString().toStdString();
    view->setProperty("model", QVariant::fromValue(static_cast<QObject*>(bridge.node("list")->rowModel())));
    auto* item = qobject_cast<QQuickItem*>(view.get());
    ASSERT_NE(item, nullptr);
    QMetaObject::invokeMethod(item, "forceLayout");
    EXPECT_EQ(view->property("count").toInt(), 20000);
    EXPECT_GT(view->property("made").toInt(), 0);
    EXPECT_LT(view->property("made").toInt(), 40);
}

}  // namespace
}  // namespace tolmo::test

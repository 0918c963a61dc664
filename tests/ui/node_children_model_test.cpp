// The children of a node as a list model, and the parts of a template copy found from its proxy:
// what the paged step view and the widget drawings rely on.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "app/node_children_model.h"
#include "app/node_proxy.h"
#include "app/scene_bridge.h"
#include "core/screens/app.h"
#include "core/ui/screen.h"
#include "support/test_support.h"

namespace tolmo::test {
namespace {

using app::NodeChildrenModel;
using app::NodeProxy;

// Screen "Pages": a list of panels copied from "panel" (a title part and a button part).
class ChildModelTest : public ::testing::Test {
protected:
    ChildModelTest() {
        app.addScreen("Pages", [](App& a) {
            auto s = std::make_unique<Screen>("Pages", a.scheduler());
            s->root().add("pages");
            s->addTemplate("panel", [] {
                auto p = std::make_unique<Node>("panel");
                p->add("title");
                p->add("button").add("label");
                return p;
            });
            return s;
        });
        app.start("Pages");
        bridge.sync();
    }

    void frame() {
        frames.clock.advance(Seconds{frames.frameSeconds});
        app.frame();
        bridge.sync();
    }
    Node& pages() { return *app.screen()->find("pages"); }
    Node& addPanel(const std::string& text, std::size_t at) {
        Node& p = pages().add(app.screen()->copyTemplate("panel"), at);
        p.find("title")->text = text;
        return p;
    }
    QStringList titles(NodeChildrenModel& model) {
        QStringList out;
        for (int i = 0; i < model.rowCount(); ++i) {
            auto* p =
                qobject_cast<NodeProxy*>(model.data(model.index(i), NodeChildrenModel::NodeRole).value<QObject*>());
            out << (p ? p->find(QStringLiteral("title"))->text() : QStringLiteral("?"));
        }
        return out;
    }

    Frames frames;
    Ports ports;
    App app{ports, frames.scheduler};
    app::SceneBridge bridge{app};
};

TEST_F(ChildModelTest, RowsComeAndGoOneByOneSoViewsKeepTheirDelegates) {
    NodeChildrenModel* model = bridge.node("pages")->childModel();
    ASSERT_NE(model, nullptr);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    EXPECT_EQ(model->rowCount(), 0);

    addPanel("begin", 0);
    frame();
    addPanel("one", 1);
    addPanel("two", 2);
    frame();
    EXPECT_EQ(titles(*model), (QStringList{"begin", "one", "two"}));
    EXPECT_EQ(inserted.count(), 3);

    // An insertion before the others, then the last panel removed.
    addPanel("front", 0);
    app.screen()->destroy(*pages().children().back());
    frame();
    EXPECT_EQ(titles(*model), (QStringList{"front", "begin", "one"}));
    EXPECT_EQ(inserted.count(), 4);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(reset.count(), 0);

    // Rows that change places cannot be moved one by one: the model starts over.
    std::unique_ptr<Node> first = pages().detach(*pages().children().front());
    pages().add(std::move(first));
    frame();
    EXPECT_EQ(titles(*model), (QStringList{"begin", "one", "front"}));
    EXPECT_EQ(reset.count(), 1);

    // A node that goes empties its model.
    app.screen()->destroy(pages());
    frame();
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(ChildModelTest, PartsOfACopyAreFoundBelowItAndAMissingPartIsInert) {
    Node& panel = addPanel("begin", 0);
    int taps = 0;
    panel.find("button")->onClickTemplate([&] { ++taps; });
    frame();
    auto* proxy = qobject_cast<NodeProxy*>(bridge.node("pages")->children().front());
    ASSERT_NE(proxy, nullptr);

    NodeProxy* title = proxy->find(QStringLiteral("title"));
    EXPECT_EQ(title->text(), QStringLiteral("begin"));
    EXPECT_EQ(proxy->find(QStringLiteral("label"))->name(), QStringLiteral("label"));
    EXPECT_TRUE(proxy->find(QStringLiteral("button"))->click());
    EXPECT_EQ(taps, 1);
    panel.find("title")->text = "changed";
    frame();
    EXPECT_EQ(title->text(), QStringLiteral("changed"));

    // Not there: a proxy that shows nothing and takes no tap.
    NodeProxy* none = proxy->find(QStringLiteral("nowhere"));
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->exists());
    EXPECT_FALSE(none->shown());
    EXPECT_FALSE(none->click());
    EXPECT_EQ(none->childModel()->rowCount(), 0);
}

}  // namespace
}  // namespace tolmo::test

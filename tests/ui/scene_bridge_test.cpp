// The scene bridge on a screen of its own: what QML holds must follow the tree, never dangle, and
// signal only what changed.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>

#include "app/node_proxy.h"
#include "app/picture_store.h"
#include "app/scene_bridge.h"
#include "core/screens/app.h"
#include "core/ui/screen.h"
#include "support/test_support.h"

namespace tolmo::test {
namespace {

using app::NodeProxy;
using app::SceneBridge;

// Checks the path from the app's node tree to the objects and pictures that QML reads. Most tests
// change a node or load a screen, run one frame so that the bridge copies the tree into its
// proxies, and then look at the proxies and at the signals they sent. Taps and typing go the other
// way, from a proxy or the bridge to the node's handlers. The last test needs no screen: it puts
// encoded pictures, made in memory here, into a store and asks the image provider for them.
std::shared_ptr<const std::string> pictureBytes(int w, int h, const char* format) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    // Encoded pictures contain zero bytes, so the string is built with its length; from the
    // pointer alone it would stop at the first of them.
    return std::make_shared<const std::string>(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
std::shared_ptr<const std::string> pngBytes(int w, int h) {
    return pictureBytes(w, h, "PNG");
}

// Screen "List": a title and a list with two copies of the "row" template; screen "Other" has
// only a title.
class SceneBridgeTest : public ::testing::Test {
protected:
    SceneBridgeTest() {
        app.addScreen("List", [](App& a) {
            auto s = std::make_unique<Screen>("List", a.scheduler());
            s->root().add("title").text = "Steps";
            Node& list = s->root().add("list");
            // The template is registered before the loop below, which copies it by name.
            s->addTemplate("row", [] { return std::make_unique<Node>("row"); });
            for (const char* t : {"one", "two"}) list.add(s->copyTemplate("row")).text = t;
            return s;
        });
        app.addScreen("Other", [](App& a) {
            auto s = std::make_unique<Screen>("Other", a.scheduler());
            s->root().add("title").text = "Other";
            return s;
        });
        app.start("List");
        // This first sync fills the proxies before any test sets up a spy, so the first values are
        // not counted as changes.
        bridge.sync();
    }

    // The order matters: time moves first, the app then works through its frame, and the sync
    // comes last so that the proxies show what this frame did, a newly loaded screen included.
    void frame() {
        frames.clock.advance(Seconds{frames.frameSeconds});
        app.frame();
        bridge.sync();
    }
    // Looks the node up afresh on the current screen, so no reference outlives a screen change.
    // The name must exist there, since the result is dereferenced unchecked.
    Node& node(const char* name) { return *app.screen()->find(name); }

    // Each member is built from the ones above it, and destruction runs in reverse, so the bridge
    // goes before the app it reads.
    Frames frames;
    Ports ports;
    App app{ports, frames.scheduler};
    SceneBridge bridge{app};
};

TEST_F(SceneBridgeTest, SignalsOnlyTheFieldsThatChanged) {
    NodeProxy* title = bridge.node("title");
    QSignalSpy text(title, &NodeProxy::textChanged);
    QSignalSpy active(title, &NodeProxy::activeChanged);
    QSignalSpy value(title, &NodeProxy::valueChanged);

    // Two frames with nothing changed: a sync that signalled on every pass would show up here.
    frame();
    frame();
    EXPECT_EQ(text.count(), 0);

    node("title").text = "Passos";
    frame();
    EXPECT_EQ(text.count(), 1);
    EXPECT_EQ(title->text(), QStringLiteral("Passos"));
    EXPECT_EQ(active.count(), 0);
    EXPECT_EQ(value.count(), 0);

    node("title").active = false;
    frame();
    EXPECT_EQ(active.count(), 1);
    EXPECT_FALSE(title->shown());
}

TEST_F(SceneBridgeTest, ChildrenFollowTemplateCopiesAndRemovedOnesGoInert) {
    NodeProxy* list = bridge.node("list");
    QList<QObject*> rows = list->children();
    ASSERT_EQ(rows.size(), 2);
    auto* second = qobject_cast<NodeProxy*>(rows[1]);
    EXPECT_EQ(second->text(), QStringLiteral("two"));
    EXPECT_EQ(second->templ(), QStringLiteral("row"));

    QSignalSpy changed(list, &NodeProxy::childrenChanged);
    Screen& screen = *app.screen();
    screen.destroy(*screen.find("list")->children()[1]);
    frame();

    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(list->children().size(), 1);
    // QML may still hold the removed row: it shows nothing and taps go nowhere.
    QPointer<NodeProxy> gone = second;
    // The node is destroyed but its proxy is not. The guarded pointer turns null once the proxy is
    // deleted, which the end of this test relies on.
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->exists());
    EXPECT_FALSE(gone->active());
    EXPECT_TRUE(gone->text().isEmpty());
    EXPECT_FALSE(gone->click());

    // Inert proxies last through the next screen and go with the one after.
    app.loadScreen("Other");
    frame();
    EXPECT_TRUE(gone);
    app.loadScreen("List");
    frame();
    EXPECT_FALSE(gone);
}

TEST_F(SceneBridgeTest, NamedProxyFollowsTheNodeOfThatNameAcrossScreens) {
    NodeProxy* title = bridge.node("title");
    NodeProxy* list = bridge.node("list");
    QSignalSpy screens(&bridge, &SceneBridge::screenNameChanged);

    app.loadScreen("Other");
    frame();
    EXPECT_EQ(bridge.screenName(), QStringLiteral("Other"));
    EXPECT_EQ(screens.count(), 1);
    // The same object comes back for the name, so QML that kept it sees the new screen's node
    // without asking again.
    EXPECT_EQ(bridge.node("title"), title);
    EXPECT_EQ(title->text(), QStringLiteral("Other"));
    EXPECT_FALSE(list->exists());
    EXPECT_FALSE(list->shown());
    EXPECT_TRUE(list->children().isEmpty());
    EXPECT_FALSE(bridge.click(QStringLiteral("list")));
    // An unknown name gives a proxy that does not exist rather than a null pointer, so callers may
    // use the result directly.
    EXPECT_FALSE(bridge.node("never-there")->exists());
}

TEST_F(SceneBridgeTest, ANameTheScreenBuildsNowhereIsReportedOncePerScreen) {
    // In the tree, in a copy of a template, or neither.
    bridge.node("title");
    bridge.node("list")->find(QStringLiteral("row"));
    EXPECT_TRUE(bridge.unbuiltNames().isEmpty());
    bridge.node("lisst");
    // The second use of a name already reported adds nothing. Names are collected whether they
    // come from node(), click(), type() or a proxy's find(), in the order first asked for.
    bridge.click(QStringLiteral("lisst"));
    bridge.type(QStringLiteral("titel"), QStringLiteral("x"));
    bridge.node("list")->find(QStringLiteral("rwo"));
    EXPECT_EQ(bridge.unbuiltNames(), (QStringList{"List: lisst", "List: titel", "List: rwo"}));

    // The QML of the screen left may still ask for its nodes; another screen reports again.
    app.loadScreen("Other");
    frame();
    // The list belongs to the screen just left, so it is not reported here, while the misspelt
    // name was built by neither screen and is.
    bridge.node("list");
    bridge.node("lisst");
    EXPECT_EQ(bridge.unbuiltNames(), (QStringList{"List: lisst", "List: titel", "List: rwo", "Other: lisst"}));
}

TEST_F(SceneBridgeTest, TapsAndTypingReachTheHandlersUnlessTheNodeIsOff) {
    int clicks = 0;
    std::string typed;
    node("title").onClickTemplate([&] { ++clicks; });
    node("title").onChange([&](Node& n) { typed = n.text; });

    EXPECT_TRUE(bridge.node("title")->click());
    bridge.type(QStringLiteral("title"), QStringLiteral("olá"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(typed, "olá");

    // No frame runs between changing the flag and the tap, so the refusal must not wait for the
    // next sync.
    node("title").interactable = false;
    EXPECT_FALSE(bridge.click(QStringLiteral("title")));
    node("title").interactable = true;
    node("list").active = false;  // a hidden parent hides the row too
    auto* row = qobject_cast<NodeProxy*>(bridge.node("list")->children().front());
    EXPECT_FALSE(row->click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(SceneBridgeTest, PictureUrlChangesWithThePictureAndServesIt) {
    NodeProxy* title = bridge.node("title");
    EXPECT_TRUE(title->picture().isEmpty());

    node("title").picture = Picture{pngBytes(8, 4), 8, 4};
    frame();
    // The url is copied, so the comparisons below are with the first picture's url and not with
    // whatever the proxy holds later.
    const QUrl first = title->picture();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(title->pictureWidth(), 8);
    frame();
    EXPECT_EQ(title->picture(), first) << "an unchanged picture must not reload";

    node("title").picture = Picture{pngBytes(6, 6), 6, 6};
    frame();
    EXPECT_NE(title->picture(), first);

    node("title").picture.reset();
    frame();
    EXPECT_TRUE(title->picture().isEmpty());
}

TEST(PictureStore, ServesTheLatestPictureByNodeId) {
    auto store = std::make_shared<app::PictureStore>();
    app::SceneImageProvider provider(store);
    QSize size;
    // The number before the slash is the key given to put(). Nothing is stored under 7 yet, and an
    // id that is no number at all also gives a null image.
    EXPECT_TRUE(provider.requestImage(QStringLiteral("7/1"), &size, QSize()).isNull());
    EXPECT_TRUE(provider.requestImage(QStringLiteral("garbage"), &size, QSize()).isNull());

    store->put(7, Picture{pngBytes(8, 4), 8, 4});
    EXPECT_EQ(provider.requestImage(QStringLiteral("7/1"), &size, QSize()).size(), QSize(8, 4));
    EXPECT_EQ(size, QSize(8, 4));
    // A size asked for (Image.sourceSize, both sides or one) gives the picture decoded to fit it,
    // its proportions kept; the size reported stays the picture's own.
    store->put(7, Picture{pictureBytes(1600, 1200, "JPG"), 1600, 1200});
    // The picture is 4:3. Asked for 208 by 208, the width limits it: 208/1600 is 0.13, and 0.13 of
    // 1200 is 156. A zero side sets no limit, so a height of 300 alone gives a quarter, 400 by
    // 300. No size gives the full picture, and a box larger than the picture does not enlarge it.
    const struct {
        QSize asked, given;
    } fits[] = {{QSize(208, 208), QSize(208, 156)},
                {QSize(0, 300), QSize(400, 300)},
                {QSize(160, 0), QSize(160, 120)},
                {QSize(), QSize(1600, 1200)},
                {QSize(4000, 4000), QSize(1600, 1200)}};
    for (const auto& f : fits) {
        EXPECT_EQ(provider.requestImage(QStringLiteral("7/3"), &size, f.asked).size(), f.given) << f.asked.width();
        EXPECT_EQ(size, QSize(1600, 1200));
    }
    // Damaged bytes decode to nothing rather than fail.
    store->put(7, Picture{std::make_shared<const std::string>("\x89PNG broken"), 8, 4});
    EXPECT_TRUE(provider.requestImage(QStringLiteral("7/4"), &size, QSize()).isNull());
}

}  // namespace
}  // namespace tolmo::test

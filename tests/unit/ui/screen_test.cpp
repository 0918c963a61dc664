#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ui/screen.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

TEST(Node, ClickRunsTemplateThenRuntimeHandlersAndOnlyRuntimeOnesCanBeRemoved) {
    Node n("bt");
    std::vector<std::string> calls;
    n.onClickTemplate([&] { calls.push_back("template"); });
    n.addClick([&] { calls.push_back("runtime"); });
    EXPECT_TRUE(n.click());
    n.removeAllRuntimeClicks();
    n.click();
    EXPECT_EQ(calls, (std::vector<std::string>{"template", "runtime", "template"}));
}

TEST(Node, TapIsIgnoredWhenNotInteractableOrHidden) {
    Node root("root");
    Node& panel = root.add("panel");
    Node& bt = panel.add("bt");
    int n = 0;
    bt.onClickTemplate([&] { ++n; });
    bt.interactable = false;
    EXPECT_FALSE(bt.click());
    bt.interactable = true;
    panel.active = false;
    EXPECT_FALSE(bt.click());
    panel.active = true;
    EXPECT_TRUE(bt.click());
    EXPECT_EQ(n, 1);
}

TEST(Node, HandlerAddedDuringATapRunsFromTheNextTap) {
    Node n("bt");
    int later = 0;
    n.addClick([&] { n.addClick([&] { ++later; }); });
    n.click();
    EXPECT_EQ(later, 0);
    n.click();
    EXPECT_EQ(later, 1);
}

TEST(Screen, FindByNameAndTagAndDeferredDestroy) {
    test::Frames f;
    Screen s("S", f.scheduler);
    Node& list = s.root().add("list");
    for (int i = 0; i < 3; ++i) {
        Node& item = list.add("item" + std::to_string(i));
        item.addTag("item");
    }
    EXPECT_EQ(s.findByTag("item").size(), 3u);
    Node* doomed = s.find("item1");
    ASSERT_NE(doomed, nullptr);
    s.destroy(*doomed);
    s.destroy(list);                      // parent and child in the same frame
    EXPECT_NE(s.find("item1"), nullptr);  // still there until the frame ends
    s.update();
    EXPECT_EQ(s.find("list"), nullptr);
    EXPECT_TRUE(s.findByTag("item").empty());
}

// The search skips subtrees without the tag; it must still find every tagged node however the
// tree was put together: tags given before or after a subtree joins, subtrees moved or dropped.
TEST(Screen, FindByTagFollowsTheTreeAsItChanges) {
    test::Frames f;
    Screen s("S", f.scheduler);
    Node& panels = s.root().add("panels");
    for (int i = 0; i < 40; ++i) {
        auto panel = std::make_unique<Node>("panel" + std::to_string(i));
        panel->add("box").add("w").addTag("t" + std::to_string(i % 7));  // tagged before joining
        panels.add(std::move(panel));
    }
    Node& late = panels.add("late").add("deep").add("deeper");
    late.addTag("Audio");  // tagged after joining
    EXPECT_EQ(s.findByTag("Audio"), std::vector<Node*>{&late});
    EXPECT_EQ(s.findByTag("t3").size(), 6u);

    // Moved to another parent: found there, not twice.
    Node* p5 = s.find("panel5");
    Node& other = s.root().add("other");
    other.add(panels.detach(*p5));
    EXPECT_EQ(s.findByTag("t5").size(), 5u);  // panels 5, 12, 19, 26, 33
    std::vector<Node*> inOther;
    other.findByTag("t5", inOther);
    EXPECT_EQ(inOther.size(), 1u);

    // Dropped: gone from the search, and what stays is still found.
    s.destroy(*s.find("late"));
    s.update();
    EXPECT_TRUE(s.findByTag("Audio").empty());
    EXPECT_EQ(s.findByTag("t3").size(), 6u);
    EXPECT_TRUE(s.findByTag("never").empty());
}

// A controller made later may hold an earlier one (the search holds the home buttons): the screen
// ends them in the reverse order of their making.
TEST(Screen, ControllersEndInTheReverseOrderOfTheirMaking) {
    struct First : Controller {
        First* self = this;
        ~First() override { self = nullptr; }
    };
    struct Second : Controller {
        explicit Second(First& f, std::vector<std::string>& log) : first(f), log(log) {}
        ~Second() override { log.push_back(first.self == &first ? "first still there" : "first gone"); }
        First& first;
        std::vector<std::string>& log;
    };
    std::vector<std::string> log;
    {
        test::Frames f;
        Screen s("S", f.scheduler);
        First& first = s.addController<First>();
        s.addController<Second>(first, log);
    }
    EXPECT_EQ(log, std::vector<std::string>{"first still there"});
}

TEST(Screen, TemplatesBuildFreshCopiesNamedByTheirTemplate) {
    test::Frames f;
    Screen s("S", f.scheduler);
    s.addTemplate("Row", [] {
        auto n = std::make_unique<Node>("row");
        n->add("label");
        return n;
    });
    auto a = s.copyTemplate("Row");
    auto b = s.copyTemplate("Row");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->id(), b->id());
    EXPECT_EQ(a->templ, "Row");
    EXPECT_NE(a->find("label"), nullptr);
    EXPECT_EQ(s.copyTemplate("Missing"), nullptr);

    // The names the screen builds: its tree's and those of a template's copy, not the template's.
    s.root().add("list");
    EXPECT_EQ(s.nodeNames(), (std::set<std::string>{"S", "label", "list", "row"}));
}

TEST(Screen, AnimationEndEventFiresOnceAfterTheClipLength) {
    test::Frames f;
    Screen s("S", f.scheduler);
    Node& panel = s.root().add("panel");
    panel.animator.setClipLength("Close", 0.5);
    std::vector<std::string> ended;
    panel.animator.onEnd([&](const std::string& clip) { ended.push_back(clip); });
    s.play(panel, "Close");
    for (int i = 0; i < 29; ++i) {
        f.step();
        s.update();
    }
    EXPECT_TRUE(ended.empty());
    for (int i = 0; i < 5; ++i) {
        f.step();
        s.update();
    }
    EXPECT_EQ(ended, (std::vector<std::string>{"Close"}));
}

// The frame visits only the subtrees where a clip was started: clips deep in a large tree, on a
// node built before it joined the tree, and started from another clip's end all end on time.
TEST(Screen, ClipsEndWhereverTheyPlayInALargeTree) {
    test::Frames f;
    Screen s("S", f.scheduler);
    Node* deep = &s.root();
    for (int i = 0; i < 1000; ++i) s.root().add("panel" + std::to_string(i)).add("body").add("label");
    for (int i = 0; i < 20; ++i) deep = &deep->add("level" + std::to_string(i));
    auto built = std::make_unique<Node>("built");
    std::vector<std::string> ended;
    const auto record = [&ended](Node& n) {
        n.animator.setClipLength("Open", 0.2);
        n.animator.onEnd([&ended, &n](const std::string& clip) { ended.push_back(n.name + " " + clip); });
    };
    record(*deep);
    record(*built);
    Node& chained = s.root().add("chained");
    record(chained);
    deep->animator.onEnd([&](const std::string&) { s.play(chained, "Open"); });
    s.play(*deep, "Open");
    built->animator.play("Open", f.clock.now());
    Node& joined = s.root().find("panel500")->add(std::move(built));
    for (int i = 0; i < 30; ++i) {
        f.step();
        s.update();
    }
    EXPECT_EQ(ended, (std::vector<std::string>{"built Open", "level19 Open", "chained Open"}));
    EXPECT_FALSE(joined.animator.playing());
}

TEST(Screen, ADoomedNodeAndItsDoomedChildGoOnceInOneFrame) {
    for (bool childFirst : {true, false}) {
        test::Frames f;
        Screen s("S", f.scheduler);
        Node& parent = s.root().add("parent");
        Node& child = parent.add("child");
        s.root().add("other");
        std::vector<std::string> reaped;
        s.onReap([&reaped](Node& n) { reaped.push_back(n.name); });
        if (childFirst) s.destroy(child);
        s.destroy(parent);
        s.destroy(child);
        f.step();
        s.update();
        const std::vector<std::string> expected =
            childFirst ? std::vector<std::string>{"child", "parent"} : std::vector<std::string>{"parent"};
        EXPECT_EQ(reaped, expected);
        EXPECT_EQ(s.find("parent"), nullptr);
        EXPECT_NE(s.find("other"), nullptr);
    }
}

Routine touchAfter(Node* n, double seconds) {
    co_await wait(Seconds{seconds});
    n->text = "touched";
}

TEST(Screen, DestroyingTheScreenEndsItsRoutinesAndTimers) {
    test::Frames f;
    int ticks = 0;
    {
        Screen s("S", f.scheduler);
        Node& n = s.root().add("n");
        s.start(touchAfter(&n, 1.0));
        s.every(Seconds{0.5}, [&] { ++ticks; });
        f.run(0.6);
        EXPECT_EQ(ticks, 1);
    }
    f.run(3);  // the node is gone; nothing may touch it
    EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace tolmo

/*
 * Checks how links, URLs and package names are handed to an external opener program and how the
 * outcome comes back. Results arrive through a callback while the test runs frames, so a test
 * launches, runs frames until the result is there and only then checks it. A small shell script
 * serves as opener where the exact arguments matter, or where nothing may be started at all.
 */
#include "adapters/desktop_launcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "steady_frames.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

namespace fs = std::filesystem;

// Holds the result of one launch; it stays empty until the callback has run.
struct Outcome {
    std::optional<LaunchResult> result;
    // The callback captures this object's address, so the Outcome must stay in place until the
    // result has arrived.
    AppLauncher::Callback callback() {
        return [this](const LaunchResult& r) { result = r; };
    }
};

// An opener that writes its argument count and arguments, one a line, to `args.txt`.
class RecordingOpener {
public:
    RecordingOpener() {
        // printf repeats its format for each argument, so the count and then every argument get a
        // line. For one argument "a b" the file reads "1", then "a b".
        test::writeFile(script(), "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record().string() + "'\n");
        // The file must be executable, because the launcher starts it directly by its path.
        fs::permissions(script(), fs::perms::owner_all);
    }
    fs::path script() const { return dir_.path() / "opener.sh"; }
    fs::path record() const { return dir_.path() / "args.txt"; }
    bool ran() const { return fs::exists(record()); }
    std::string args() const { return test::readFile(record()); }
    const test::TempDir& dir() const { return dir_; }

private:
    test::TempDir dir_;
};

// Covers an opener that succeeds, one that fails, one found through PATH and one that cannot be
// started. The last must also report through the callback.
TEST(DesktopLauncher, ExitStatusOfTheOpenerIsTheResult) {
    struct Case {
        std::string opener;
        bool success;
        std::string messagePart;
    };
    const Case cases[] = {
        {"/bin/true", true, ""},
        {"/bin/false", false, "exit status 1"},
        {"true", true, ""},  // looked up on PATH
        {"/nonexistent/xdg-open", false, "cannot start /nonexistent/xdg-open"},
    };
    for (const auto& c : cases) {
        test::SteadyFrames frames;
        DesktopLauncher launcher(frames.scheduler, nullptr, c.opener);
        Outcome out;
        launcher.launchLink("tolmologin://mylink??jwt=secret-token", out.callback());
        EXPECT_FALSE(out.result) << c.opener << ": the result must come later, on a frame";
        // The launcher sees the opener's end only as frames run, so the wait has to drive the
        // scheduler and not just sleep.
        ASSERT_TRUE(frames.runUntil([&] { return out.result.has_value(); })) << c.opener;
        EXPECT_EQ(out.result->success, c.success) << c.opener;
        if (c.success) {
            EXPECT_EQ(out.result->message, "") << c.opener;
        } else {
            EXPECT_NE(out.result->message.find(c.messagePart), std::string::npos) << out.result->message;
            // The link may carry the session: a message never repeats it.
            EXPECT_EQ(out.result->message.find("secret-token"), std::string::npos) << out.result->message;
        }
        // An opener that has reported, or never started, must no longer be counted as running.
        EXPECT_EQ(launcher.running(), 0u);
    }
}

TEST(DesktopLauncher, LinkReachesTheOpenerAsOneArgumentWithoutAShell) {
    test::SteadyFrames frames;
    RecordingOpener opener;
    DesktopLauncher launcher(frames.scheduler, nullptr, opener.script().string());
    const std::string marker = (opener.dir().path() / "pwned").string();
    // The link holds a space, a semicolon, both forms of command substitution, quotes and a star.
    // A shell would split it or run one of the touch commands, and the marker file would then
    // exist.
    const std::string link =
        "tolmoconstruction://mylink?jwt=a b;touch " + marker + "?x=$(touch " + marker + ")`touch " + marker + "`'\"*";
    Outcome out;
    launcher.launchLink(link, out.callback());
    ASSERT_TRUE(frames.runUntil([&] { return out.result.has_value(); }));
    EXPECT_TRUE(out.result->success) << out.result->message;
    // A count of 1 and the unchanged text together show that nothing was split, expanded or
    // unquoted.
    EXPECT_EQ(opener.args(), "1\n" + link + "\n");
    EXPECT_FALSE(fs::exists(marker));
}

TEST(DesktopLauncher, RefusesWhatIsNotALinkWithoutStartingAnything) {
    test::SteadyFrames frames;
    RecordingOpener opener;
    DesktopLauncher launcher(frames.scheduler, nullptr, opener.script().string());
    // Covers empty text, option-like words, plain paths, the file scheme in either case, a scheme
    // that starts with a digit, a line break and an empty scheme.
    for (const std::string bad : {"", "--help", "-x", "/etc/passwd", "relative/path", "file:///etc/passwd",
                                  "FILE:/etc/passwd", "1abc://x", "tolmo://a\nb", "://nothing"}) {
        Outcome out;
        launcher.launchLink(bad, out.callback());
        ASSERT_TRUE(frames.runUntil([&] { return out.result.has_value(); })) << bad;
        EXPECT_FALSE(out.result->success) << bad;
        EXPECT_FALSE(out.result->message.empty()) << bad;
    }
    // Checked after the whole list, so a single start for any entry would show.
    EXPECT_FALSE(opener.ran());
}

TEST(DesktopLauncher, PackageLaunchIsNotInstalledOnADesktop) {
    test::SteadyFrames frames;
    // This opener would succeed if it were run, so the failure below has to come from the package
    // launch itself.
    DesktopLauncher launcher(frames.scheduler, nullptr, "/bin/true");
    Outcome out;
    launcher.launchPackage("com.TOLMO.login", out.callback());
    EXPECT_FALSE(out.result);
    // One frame is enough, as there is no process to wait for; the result still may not arrive
    // inside the call.
    frames.ticks(1);
    ASSERT_TRUE(out.result);
    EXPECT_FALSE(out.result->success);
    EXPECT_NE(out.result->message.find("not installed"), std::string::npos);
}

TEST(DesktopLauncher, OpenUrlRunsTheOpenerAndQuitCallsTheQuitFunction) {
    test::SteadyFrames frames;
    RecordingOpener opener;
    int quits = 0;
    DesktopLauncher launcher(
        frames.scheduler, [&] { ++quits; }, opener.script().string());
    launcher.openUrl("https://platform.test/help?id=3");
    EXPECT_EQ(launcher.running(), 1u);
    // openUrl takes no callback, so the running count falling to 0 is the sign that the script has
    // ended and its file is complete.
    ASSERT_TRUE(frames.runUntil([&] { return launcher.running() == 0; }));
    EXPECT_EQ(opener.args(), "1\nhttps://platform.test/help?id=3\n");

    launcher.quit();
    EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace tolmo

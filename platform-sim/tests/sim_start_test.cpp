// Starting and stopping the program: its port line, loopback only, and a clear refusal with a
// non-zero status for what it cannot serve.
#include "sim_process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace tolmo::sim::test {
namespace {

// A non-loopback IPv4 address of this machine, or empty.
std::string otherAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    std::string found;
    for (auto* a = list; a && found.empty(); a = a->ifa_next) {
        // ifa_addr can be null for an interface without an address, and the cast below holds only
        // for AF_INET.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        auto* in = reinterpret_cast<sockaddr_in*>(a->ifa_addr);
        if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        found = text;
    }
    // found owns its text, so the list can go. The loop ends through its condition rather than a
    // return, so this line is reached after a match too.
    freeifaddrs(list);
    return found;
}

// Opens a TCP connection and closes it without sending anything. A refused and an unreachable
// address both give false.
bool connects(const std::string& address, int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    close(fd);
    return ok;
}

void editJson(const fs::path& file, const std::function<void(Json&)>& edit) {
    Json value;
    {
        // Closed at the end of this block, before the same file is opened for writing and
        // truncated.
        std::ifstream in(file);
        value = Json::parse(in);
    }
    edit(value);
    // The temporary stream closes with this statement, so the file is complete before the program
    // is started on it.
    std::ofstream(file) << value.dump(1);
}

}  // namespace

TEST(SimStart, PrintsItsPortFirstAnswersOnLoopbackOnlyAndStopsCleanly) {
    SimProcess sim({"--token", kToken});
    ASSERT_TRUE(sim.started());
    // The constructor returned only after seeing the full line, so the newline is there. Comparing
    // from the start of the output shows that nothing was printed before it.
    std::string first = sim.out().substr(0, sim.out().find('\n'));
    EXPECT_EQ(first, "listening on 127.0.0.1:" + std::to_string(sim.port()));

    int status = 0;
    Json reply = getJson(sim, "/global/pictograms?x", kToken, &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(reply["result"]["type"], "S");

    // Shows that connects() can succeed on this port, which gives the false expected below its
    // meaning.
    EXPECT_TRUE(connects("127.0.0.1", sim.port()));
    // On a machine with only loopback addresses this check is skipped.
    if (auto other = otherAddress(); !other.empty()) {
        EXPECT_FALSE(connects(other, sim.port())) << "reachable on " << other;
    }
    EXPECT_EQ(sim.stop(), 0);
}

TEST(SimStart, WithoutATokenAcceptsOnlyTheDemoToken) {
    SimProcess sim;
    ASSERT_TRUE(sim.started());
    EXPECT_EQ(getJson(sim, "/global/pictograms?x", "tolmo-demo-token")["result"]["type"], "S");
    // The same token is accepted in the test above, where --token names it. The refusal is still a
    // JSON body, so getJson can read its description.
    EXPECT_EQ(getJson(sim, "/global/pictograms?x", kToken)["result"]["description"], "Invalid Session");
}

// One refused start. args is a function because its folder exists only once the loop reaches the
// case. status must match exactly, while message need only appear somewhere in the error output.
struct StartCase {
    const char* name;
    // Lays out what the case needs under dir and returns the arguments.
    std::function<std::vector<std::string>(const fs::path& dir)> args;
    int status;
    std::string message;
};

TEST(SimStart, RefusesWhatItCannotServeWithAClearMessage) {
    // Must stay running until the loop ends: the last case needs its port to be taken, and the
    // table reads the number while it is built.
    SimProcess holder;  // a port in use
    ASSERT_TRUE(holder.started());
    auto demo = [](const fs::path& dir) { return copyDemo(dir); };
    const std::vector<StartCase> cases = {
        {"no such folder",
         [](const fs::path& dir) {
             return std::vector<std::string>{"--data", (dir / "none").string()};
         },
         2, "not a folder"},
        {"a folder that is no data set",
         [](const fs::path& dir) {
             // The empty folder exists, so this gets past the check of the case above and fails on
             // its contents.
             return std::vector<std::string>{"--data", dir.string()};
         },
         2, "no processes/ folder"},
        {"a process file that is not JSON",
         [&](const fs::path& dir) {
             auto data = demo(dir);
             // Replaces the file with JSON that breaks off after its first member.
             std::ofstream(data / "processes/42/process.json") << "{\"id\": 42,";
             return std::vector<std::string>{"--data", data.string()};
         },
         2, "processes/42/process.json: not JSON"},
        {"a media path that climbs out",
         [&](const fs::path& dir) {
             auto data = demo(dir);
             // Seen from media/, this path leads to assets.json in the data folder, so the refusal
             // is about leaving media/. The edit relies on the demo's revision 8 having at least
             // six steps.
             editJson(data / "processes/42/revisions/8/steps.json",
                      [](Json& steps) { steps[5]["contents"][0]["url"] = "../assets.json"; });
             return std::vector<std::string>{"--data", data.string()};
         },
         2, "\"../assets.json\" is not a path under media/"},
        {"a media path naming no file",
         [&](const fs::path& dir) {
             auto data = demo(dir);
             // Well formed and inside media/, unlike the path above; only the file is absent.
             editJson(data / "pictograms.json", [](Json& list) { list[0]["photo_url"] = "pictograms/99.jpg"; });
             return std::vector<std::string>{"--data", data.string()};
         },
         2, "pictograms.json: \"pictograms/99.jpg\" names no file under media/"},
        {"a media link to a file outside",
         [&](const fs::path& dir) {
             auto data = demo(dir);
             // The link's target really exists, beside the data folder rather than in it, so the
             // case tests where the link leads and not a dangling link.
             std::ofstream(dir / "secret.txt") << "secret";
             fs::create_symlink(dir / "secret.txt", data / "media/41/evil.jpg");
             return std::vector<std::string>{"--data", data.string()};
         },
         2, "media/41/evil.jpg leads outside"},
        {"a revision folder the process does not list",
         [&](const fs::path& dir) {
             auto data = demo(dir);
             // An empty folder is enough, since the message is about the listing and not the
             // contents.
             fs::create_directories(data / "processes/43/revisions/99");
             return std::vector<std::string>{"--data", data.string()};
         },
         2, "processes/43/revisions/99: revision not listed"},
        {"an asset that assets.json lacks",
         [&](const fs::path& dir) {
             auto data = demo(dir);
             // Changes only the reference and leaves assets.json as it was.
             editJson(data / "processes/43/process.json", [](Json& p) { p["assets"]["id"] = 999; });
             return std::vector<std::string>{"--data", data.string()};
         },
         2, "asset 999 is not in assets.json"},
        {"a database in a missing folder",
         [](const fs::path& dir) {
             // Uses the demo in place, without a copy, because this case changes nothing in it.
             return std::vector<std::string>{"--data", demoData().string(), "--db",
                                             (dir / "none/received.db").string()};
         },
         4, "database"},
        {"a database file that is not SQLite",
         [](const fs::path& dir) {
             // The file needs contents: SQLite would take an empty one as a new database.
             std::ofstream(dir / "received.db") << std::string(4096, 'x');
             return std::vector<std::string>{"--data", demoData().string(), "--db", (dir / "received.db").string()};
         },
         4, "file is not a database"},
        {"a negative socket buffer",
         [](const fs::path&) {
             return std::vector<std::string>{"--data", demoData().string(), "--socket-buffer", "-1"};
         },
         105, "--socket-buffer"},
        {"a port in use",
         [&](const fs::path&) {
             // runToExit adds no arguments of its own, so this --port is the only one given.
             return std::vector<std::string>{"--data", demoData().string(), "--port", std::to_string(holder.port())};
         },
         3, "cannot listen on 127.0.0.1:" + std::to_string(holder.port())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so one case's edited copy cannot affect the next. It lasts
        // until the run has ended.
        TempDir dir;
        Exit exit = runToExit(c.args(dir.path()));
        // A program that accepted the case would keep serving until the time limit and give -1,
        // which no case expects.
        EXPECT_EQ(exit.status, c.status) << exit.err;
        EXPECT_NE(exit.err.find(c.message), std::string::npos) << exit.err;
        // The refusal has to come before the port line, since SimProcess takes that line as a
        // successful start.
        EXPECT_EQ(exit.out.find("listening"), std::string::npos);
    }
}

}  // namespace tolmo::sim::test

// The session token hidden in the process's own arguments, and the arguments kept as given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/launch_arguments.h"

namespace tolmo::test {
namespace {

TEST(LaunchArguments, HidesEveryByteOfATokenPartButTheKey) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"tolmoconstruction://mylink?link=https://api?jwt=abc.def?user_id=7",
         "tolmoconstruction://mylink?link=https://api?jwt=*******?user_id=7"},
        {"tolmoconstruction://mylink?jwt=abc", "tolmoconstruction://mylink?jwt=***"},
        // The receiver takes the part with the key removed: text before the key is token too, and
        // a repeated key leaves the rest between.
        {"x?aajwt=bbjwt=cc?y", "x?**jwt=**jwt=**?y"},
        // A part that names the key inside another key's value is hidden all the same.
        {"x?user_name=Bob jwt=abc", "x?**************jwt=***"},
        {"x?jwt=?y", "x?jwt=?y"},
        {"x?jwt=a?jwt=b", "x?jwt=*?jwt=*"},
        {"--data-dir=/tmp/d", "--data-dir=/tmp/d"},
        {"tolmoconstruction://mylink?JWT=abc", "tolmoconstruction://mylink?JWT=abc"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string arg = c.in;
        const bool changed = app::hideSessionToken(arg.data());
        EXPECT_EQ(arg, c.out) << c.in;
        EXPECT_EQ(changed, arg != c.in) << c.in;
    }
}

TEST(LaunchArguments, TheApplicationReadsTheArgumentsAsGiven) {
    std::vector<std::string> given = {"tolmo-process", "--data-dir", "/d",
                                      "-platform",     "offscreen",  "tolmoconstruction://mylink?jwt=secret?user_id=7"};
    std::vector<char*> argv;
    for (std::string& a : given) argv.push_back(a.data());
    argv.push_back(nullptr);
    const app::LaunchArguments arguments(static_cast<int>(given.size()), argv.data());

    // argv's own memory no longer holds the token: that is what /proc/PID/cmdline shows.
    EXPECT_STREQ(argv[5], "tolmoconstruction://mylink?jwt=******?user_id=7");
    EXPECT_STREQ(argv[2], "/d");
    // What Qt reads from argv (its own options taken out) comes back as it was given.
    const QStringList qt = {QStringLiteral("tolmo-process"), QStringLiteral("--data-dir"), QStringLiteral("/d"),
                            QString::fromLatin1(argv[5])};
    EXPECT_EQ(arguments.restored(qt).join(QLatin1Char(' ')).toStdString(),
              "tolmo-process --data-dir /d tolmoconstruction://mylink?jwt=secret?user_id=7");
    // An argument that only looks like the hidden one after it is left alone.
    const QStringList twice = qt + QStringList{QString::fromLatin1(argv[5])};
    EXPECT_EQ(arguments.restored(twice).back().toStdString(), "tolmoconstruction://mylink?jwt=******?user_id=7");
}

}  // namespace
}  // namespace tolmo::test

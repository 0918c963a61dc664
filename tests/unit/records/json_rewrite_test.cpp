// Replacing string values of a JSON text in place: the evidence url rewrite of the sync.
#include <gtest/gtest.h>

#include <string>

#include "core/records/json_rewrite.h"

namespace tolmo {
namespace {

// Each row checks two results of one call, the text edited in place and the returned count of
// changed values. A row that changes nothing expects its text back byte for byte and a count of 0.
TEST(ReplaceStringValues, OnlyWholeValuesThatReadTheTextChange) {
    struct Case {
        const char* what;
        std::string text, from, to, expected;
        std::size_t replaced;
    };
    const Case cases[] = {
        {"one value", R"({"url":"photo?a"})", "photo?a", "https://cdn/a.jpg", R"({"url":"https://cdn/a.jpg"})", 1},
        {"a url that starts another stays apart", R"(["photo?ab","photo?abc"])", "photo?ab", "U",
         R"(["U","photo?abc"])", 1},
        {"inside a longer text", R"({"note":"see photo?a here"})", "photo?a", "U", R"({"note":"see photo?a here"})", 0},
        {"a member name stays", R"({"photo?a":"photo?a"})", "photo?a", "U", R"({"photo?a":"U"})", 1},
        {"a name before white space stays", "{\"photo?a\" \n: \"photo?a\"}", "photo?a", "U", "{\"photo?a\" \n: \"U\"}",
         1},
        {"escaped quote in the value", R"({"url":"photo?a\"b"})", "photo?a\"b", "U", R"({"url":"U"})", 1},
        {"unicode escape", R"({"url":"photo?\u0061"})", "photo?a", "U", R"({"url":"U"})", 1},
        {"escaped solidus", R"({"url":"photo?a\/b"})", "photo?a/b", "U", R"({"url":"U"})", 1},
        {"every equal value", R"([{"url":"photo?a"},{"url":"photo?a"}])", "photo?a", "U",
         R"([{"url":"U"},{"url":"U"}])", 2},
        {"the new text is escaped", R"(["photo?a"])", "photo?a", "x\"y\\z", R"(["x\"y\\z"])", 1},
        {"spacing and numbers kept", "{ \"n\" : 1.50 , \"u\" : \"photo?a\" }", "photo?a", "U",
         "{ \"n\" : 1.50 , \"u\" : \"U\" }", 1},
        {"nothing to replace", R"({"url":"https://cdn/a.jpg"})", "photo?a", "U", R"({"url":"https://cdn/a.jpg"})", 0},
        {"an empty value", R"({"a":"","b":"x"})", "", "U", R"({"a":"U","b":"x"})", 1},
    };
    for (const Case& c : cases) {
        // The call changes its argument, so it gets a copy and the const row stays whole.
        std::string text = c.text;
        EXPECT_EQ(replaceStringValues(text, c.from, c.to), c.replaced) << c.what;
        EXPECT_EQ(text, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace tolmo

/*
 * Checks messageMarkup by a table of inputs and the exact output each must give. Bold and
 * six-digit hex colour tags become rich-text bold and font tags; other markup is escaped so that
 * it shows as typed. The rows also pin how unbalanced tags are repaired and how line breaks and
 * spaces survive. One loop runs the whole table, so a new rule needs only a new row.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ui/message_markup.h"

namespace tolmo {
namespace {

TEST(MessageMarkup, ReadsTheFourHighlightTagsAndShowsAllElseAsWritten) {
    // The fields point at string literals, which outlive the test. A bare pointer carries no
    // length, so a row can't hold an input with a zero byte inside it.
    struct Case {
        const char* what;
        const char* in;
        const char* out;
    };
    // Tag names match in lower case only, while hex digits may be either case. A closer whose
    // opener was refused counts as unmatched and is dropped. When bold closes around an open
    // colour, the colour ends first and reopens after it: x stays bold and coloured, y only
    // coloured.
    const Case cases[] = {
        {"plain", "plain", "plain"},
        {"empty", "", ""},
        {"a highlighted name", "<b><#ac1e1e>ACME</color></b>", "<b><font color=\"#ac1e1e\">ACME</font></b>"},
        {"a refusal's body", "Try again.\n<b><#ac1e1e>Erro: Em manutenção</color></b>",
         "Try again.<br><b><font color=\"#ac1e1e\">Erro: Em manutenção</font></b>"},
        {"colour in capitals", "<#AC1E1E>x</color>", "<font color=\"#AC1E1E\">x</font>"},
        // Markup of any other kind names nothing: it is text.
        {"an image", "<img src=\"http://127.0.0.1:9/x.png\">", "&lt;img src=&quot;http://127.0.0.1:9/x.png&quot;&gt;"},
        {"an image by a bare address", "<IMG SRC=http://h/x>", "&lt;IMG SRC=http://h/x&gt;"},
        {"a link", "<a href=\"http://h/\">here</a>", "&lt;a href=&quot;http://h/&quot;&gt;here&lt;/a&gt;"},
        {"other styles", "<i>i</i><u>u</u><font color=red>f</font>",
         "&lt;i&gt;i&lt;/i&gt;&lt;u&gt;u&lt;/u&gt;&lt;font color=red&gt;f&lt;/font&gt;"},
        {"named and eight-digit colours", "<color=red>x</color><#AC1E1EFF>y", "&lt;color=red&gt;x&lt;#AC1E1EFF&gt;y"},
        {"sizes", "<size=40>big</size>", "&lt;size=40&gt;big&lt;/size&gt;"},
        {"tags in capitals", "<B>x</B></COLOR>", "&lt;B&gt;x&lt;/B&gt;&lt;/COLOR&gt;"},
        {"not a colour", "<#zzzzzz>x</color>", "&lt;#zzzzzz&gt;x"},
        {"a short colour", "<#abc>x", "&lt;#abc&gt;x"},
        {"entities stay as written", "&lt;img&gt; &amp; &#60;", "&amp;lt;img&amp;gt; &amp;amp; &amp;#60;"},
        {"quotes and angles", "a < b > \"c\" 'd'", "a &lt; b &gt; &quot;c&quot; 'd'"},
        {"a tag cut short", "<b", "&lt;b"},
        {"a tag split by a tag", "<<b>b>", "&lt;<b>b&gt;</b>"},
        // Unbalanced and nested tags: the result is always well formed.
        {"closers with nothing open", "</b></color>x</b>", "x"},
        {"openers never closed", "<b><#ac1e1e>x", "<b><font color=\"#ac1e1e\">x</font></b>"},
        {"closed out of order", "<b><#ac1e1e>x</b>y</color>",
         "<b><font color=\"#ac1e1e\">x</font></b><font color=\"#ac1e1e\">y</font>"},
        {"nested colours", "<#111111>a<#222222>b</color>c</color>d",
         "<font color=\"#111111\">a<font color=\"#222222\">b</font>c</font>d"},
        {"nested bold", "<b><b>x</b>y</b>z", "<b><b>x</b>y</b>z"},
        {"a description that closes the prefix's tags", "<b><#ac1e1e>Erro: x</color></b><b>y</color></b>",
         "<b><font color=\"#ac1e1e\">Erro: x</font></b><b>y</b>"},
        // Line breaks and runs of spaces, which styled text would fold.
        {"line breaks", "one\ntwo\r\nthree\rfour", "one<br>two<br>three<br>four"},
        {"runs of spaces", "a  b   c", "a &nbsp;b &nbsp;&nbsp;c"},
        {"spaces that start a line", "  a\n b", "&nbsp;&nbsp;a<br>&nbsp;b"},
        {"bytes beyond ASCII", "Olá \xff\xfe", "Olá \xff\xfe"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the label tells
    // which row failed.
    for (const Case& c : cases) EXPECT_EQ(messageMarkup(c.in), c.out) << c.what;
}

}  // namespace
}  // namespace tolmo

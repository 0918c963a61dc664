#pragma once
// The module highlights names in its messages with four tags: "<b>", "</b>", "<#rrggbb>" and
// "</color>". The shell draws such a text as styled text (the small HTML subset of <b>,
// <font color> and <br>); everything else in it, markup included, is shown as written.
#include <string>
#include <string_view>

namespace tolmo {

// `text` as styled text: the four tags become <b>, </b>, <font color="#rrggbb"> and </font>, a
// line break becomes <br>, a space that starts a line or follows another becomes &nbsp;, and every
// other character is escaped, so that nothing in the text can name an image, a link or a style. A
// closing tag with nothing of its kind open is dropped, tags closed out of order are closed and
// opened again, and whatever is open at the end is closed: the result is always well formed.
std::string messageMarkup(std::string_view text);

}  // namespace tolmo

#pragma once
// Texts of the platform requests: failure messages, the session panel and the re-login result. The
// texts of every language are in po/, compiled in by make_catalogue.cmake.
#include "core/runtime/language.h"

namespace tolmo::api_texts {

// Session panel, when the platform no longer accepts the token.
extern const Texts3 kSessionExpiredTitle;
extern const Texts3 kSessionExpiredBody;

// Modal body of a reply that is neither a success nor a refusal.
extern const Texts3 kUnidentifiedBody;

// Every operation's refusal prefix ends with this; the server's description follows, then
// kRefusalEnd closes both tags. The same in every language.
inline constexpr const char* kRefusalTail = "\n<b><#ac1e1e>Erro: ";
inline constexpr const char* kRefusalEnd = "</color></b>";

// Modal message after the login app could not be started. The body is `before`, a double
// quotation mark, the customer name, a second one and `after`.
extern const Texts3 kNotInstalledTitle;
extern const Texts3 kNotInstalledBefore;
extern const Texts3 kNotInstalledAfter;

}  // namespace tolmo::api_texts

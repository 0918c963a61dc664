#pragma once
// Masks anything in a diagnostic line that looks like a session token. The last line of defence:
// callers must not hand tokens to the log in the first place.
#include <string>

namespace tolmo {

// Replaces with "***":
// - the value after "jwt=" up to the next "?", "&", quote or white space, and the value of a
//   quoted "jwt" member ("jwt":"...");
// - the value of an "Authorization" header or member, up to the end of the line, a quote or a
//   comma ("Authorization: Bearer abc" -> "Authorization: ***");
// - the word after "Bearer ";
// - three-part base64url strings shaped like a JSON Web Token (segments of 10 or more characters).
// Keys are matched without regard to case.
std::string redactSecrets(const std::string& line);

}  // namespace tolmo

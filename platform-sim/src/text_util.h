#pragma once
// Small text helpers of the stand-in platform: strict integers, globs, Base64, path encoding.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolmo::sim {

// A 32-bit decimal integer spelled with nothing around it; optional leading '-'.
std::optional<int> parseInt(std::string_view text);

// '*' matches any run of characters ('/' included); everything else matches itself.
bool globMatch(std::string_view pattern, std::string_view text);

// Standard Base64 with padding; nullopt for anything else (white space included).
std::optional<std::string> decodeBase64(std::string_view text);

// Percent-encodes every byte of a relative path except unreserved characters and '/'.
std::string encodePath(std::string_view path);

// ASCII case-insensitive substring test; an empty needle is found everywhere.
bool containsNoCase(std::string_view haystack, std::string_view needle);

// What a log line may show of a token: never the token itself.
std::string maskToken(std::string_view token);

// The current UTC time as "YYYY-MM-DDTHH:MM:SSZ".
std::string utcNow();

}  // namespace tolmo::sim

// SHA-256 against the FIPS 180-4 example vectors, also when the input comes in uneven pieces that
// straddle the 64-byte blocks and the padding boundary.
#include "adapters/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace tolmo {
namespace {

struct Vector {
    std::string input;
    const char* digest;
};

const Vector kVectors[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    // 55 and 56 bytes: the length still fits the last block, and no longer does (digests from Python's
    // hashlib).
    {std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
    {std::string(56, 'x'), "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
};

TEST(Sha256, KnownVectorsWholeAndInPieces) {
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.input.substr(0, 20) + " (" + std::to_string(v.input.size()) + " bytes)");
        EXPECT_EQ(sha256Hex(v.input), v.digest);
        for (std::size_t piece : {1u, 7u, 63u, 64u, 65u, 1000u}) {
            Sha256 s;
            for (std::size_t at = 0; at < v.input.size(); at += piece)
                s.update(std::string_view(v.input).substr(at, piece));
            EXPECT_EQ(s.hexDigest(), sha256Hex(v.input)) << "pieces of " << piece;
        }
    }
}

}  // namespace
}  // namespace tolmo

/*
 * Tests the SHA-256 digest through the one-call function and through the object that is fed piece
 * by piece. The known vectors pin the one-call result, which then serves as the reference for the
 * pieces.
 */
#include "platform/services/Sha256.h"

#include <gtest/gtest.h>

namespace mm {
namespace {

TEST(Sha256, KnownVectors) {
    struct Case {
        std::string input;
        const char* hex;
    };
    // The 56-byte text leaves no room for the length in its first 64-byte block, so padding needs
    // a second one. The explicit length 1 makes the last case a single zero byte, not an empty
    // input.
    const Case cases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string("\0", 1), "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sha256Hex(c.input), c.hex) << c.input.size() << " bytes";
}

TEST(Sha256, FedInPiecesItIsTheDigestOfThePiecesJoined) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += static_cast<char>(i * 7);
    Sha256 digest;
    // The pieces run 1, 4, 13, 40, 121, 364, 93 and so on, so they end at uneven places within a
    // block; substr shortens the last one.
    for (size_t at = 0, piece = 1; at < text.size(); at += piece, piece = piece * 3 % 1000 + 1)
        digest.Add(std::string_view(text).substr(at, piece));
    EXPECT_EQ(digest.Hex(), Sha256Hex(text));
    // Read out, it starts again empty.
    EXPECT_EQ(digest.Hex(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    digest.Add("abc");
    EXPECT_EQ(digest.Hex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace mm

/*
 * Computes SHA-256 through OpenSSL, either in one call or piece by piece, and returns it as hex
 * text. The incremental class owns an OpenSSL context that is ready for input from construction
 * on. OpenSSL status codes go through Check, so a failure surfaces as an exception and not as a
 * wrong digest.
 */
#include "platform/services/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace mm {
namespace {

// OpenSSL fails here only when it is itself broken (no SHA-256 provider); nothing sensible can go on then.
void Check(int result) {
    if (result != 1) throw std::runtime_error("OpenSSL cannot compute SHA-256");
}

std::string HexOf(const unsigned char* digest, unsigned int length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xAF becomes "af".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0f];
    }
    return hex;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
    // The buffer fits OpenSSL's largest digest; length reports the 32 bytes actually used.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    Check(EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr));
    return HexOf(digest, length);
}

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
    if (!context_) throw std::runtime_error("OpenSSL cannot compute SHA-256");
    Check(EVP_DigestInit_ex(context_, EVP_sha256(), nullptr));
}

Sha256::~Sha256() {
    EVP_MD_CTX_free(context_);
}

void Sha256::Add(std::string_view bytes) {
    Check(EVP_DigestUpdate(context_, bytes.data(), bytes.size()));
}

std::string Sha256::Hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    Check(EVP_DigestFinal_ex(context_, digest, &length));
    // A finished context takes no more input until it is initialised again. A second Hex call
    // straight after this one therefore gives the digest of empty input.
    Check(EVP_DigestInit_ex(context_, EVP_sha256(), nullptr));
    return HexOf(digest, length);
}

}  // namespace mm

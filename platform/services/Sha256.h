#pragma once
// SHA-256 digests (content checks, cache names) through OpenSSL.
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace mm {

/// SHA-256 of the bytes as 64 lowercase hex digits.
std::string Sha256Hex(std::string_view bytes);

/// A SHA-256 digest fed a piece at a time, for bytes that are never all in memory at once: the digest
/// of the pieces is that of the pieces joined (Sha256Hex).
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    /// Feeds the bytes to the digest, after those fed before.
    void Add(std::string_view bytes);
    /// The digest of everything fed, as 64 lowercase hex digits; the digest then starts again, empty.
    std::string Hex();

private:
    evp_md_ctx_st* context_;
};

}  // namespace mm

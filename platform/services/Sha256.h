#pragma once
// SHA-256 digests (content checks, cache names) through OpenSSL.
#include <string>
#include <string_view>

namespace mm {

/// SHA-256 of the bytes as 64 lowercase hex digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace mm

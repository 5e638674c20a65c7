// SHA-256 (OpenSSL's), for the salted password digests of the local account store and the
// ids the center manager derives from user names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace centerhub::detail {

std::array<std::uint8_t, 32> Sha256(std::string_view data);
// The digest in lower-case hexadecimal, as the account store keeps it.
std::string Sha256Hex(std::string_view data);
// Bytes in lower-case hexadecimal.
std::string HexOf(const std::uint8_t* bytes, size_t size);

}  // namespace centerhub::detail

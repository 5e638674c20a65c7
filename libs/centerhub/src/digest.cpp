/*
 * Hashes bytes with OpenSSL's one-shot SHA256 and writes bytes as hexadecimal text; Sha256Hex
 * chains the two.
 */
#include "digest.h"

#include <openssl/sha.h>

namespace centerhub::detail {

std::array<std::uint8_t, 32> Sha256(std::string_view data)
{
    static_assert(SHA256_DIGEST_LENGTH == 32);
    std::array<std::uint8_t, 32> d;
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), d.data());
    return d;
}

std::string Sha256Hex(std::string_view data)
{
    const auto d = Sha256(data);
    return HexOf(d.data(), d.size());
}

std::string HexOf(const std::uint8_t* bytes, size_t size)
{
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    s.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // The high four bits come first, so the byte 0x3f becomes "3f" and the text is twice as
        // long as the data.
        s.push_back(kHex[bytes[i] >> 4]);
        s.push_back(kHex[bytes[i] & 15]);
    }
    return s;
}

}  // namespace centerhub::detail

// SHA-256, for the salted password digests of the local account store.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace centerhub::detail {

std::array<std::uint8_t, 32> Sha256(std::string_view data);
std::string Sha256Hex(std::string_view data);

}  // namespace centerhub::detail

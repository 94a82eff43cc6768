/*
 * Hashes a file in blocks and converts the result to and from fixed-width text. A missing digest
 * is written as "none", so absence survives the round trip.
 */
#include "run/file_digest.h"

#include <cstdio>
#include <fstream>

namespace {

constexpr uint64_t kOffsetBasis = 14695981039346656037ull;
constexpr uint64_t kPrime = 1099511628211ull;
constexpr size_t kHexDigits = 16;

}  // namespace

std::optional<uint64_t> fileDigest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    uint64_t hash = kOffsetBasis;
    char buffer[65536];
    // The last, shorter block fails the read but still has bytes to hash: a 70000-byte file gives
    // 65536, then 4464.
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            // The cast stops bytes above 0x7f from being sign-extended into the upper bits.
            hash ^= static_cast<unsigned char>(buffer[i]);
            hash *= kPrime;
        }
    }
    if (in.bad()) return std::nullopt;
    return hash;
}

std::string digestText(const std::optional<uint64_t>& digest) {
    if (!digest) return "none";
    char text[kHexDigits + 1];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(*digest));
    return text;
}

bool readDigestText(const std::string& text, std::optional<uint64_t>& digest) {
    if (text == "none") {
        digest.reset();
        return true;
    }
    if (text.size() != kHexDigits || text.find_first_not_of("0123456789abcdef") != std::string::npos) {
        return false;
    }
    // Exactly 16 hex digits fit 64 bits, so stoull cannot throw here.
    digest = std::stoull(text, nullptr, 16);
    return true;
}

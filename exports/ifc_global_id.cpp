// Stable IFC GlobalIds: the same key always gives the same identifier.
#include "exports/ifc_global_id.h"

namespace vz {

std::string IfcGlobalId(std::string_view key) {
    __extension__ typedef unsigned __int128 u128; // GCC and Clang; the hash is 128 bits
    // FNV-1a, 128 bits: offset basis 6c62272e07bb014262b821756295c58d, prime 2^88 + 2^8 + 0x3b.
    u128 h = (static_cast<u128>(0x6c62272e07bb0142ULL) << 64) | 0x62b821756295c58dULL;
    const u128 prime = (static_cast<u128>(1) << 88) | 0x13B;
    for (const char c : key) {
        h ^= static_cast<unsigned char>(c);
        h *= prime;
    }
    // UUID layout, most significant byte first: the version in the high nibble of byte 6
    // (bits 79..76), the variant in the top two bits of byte 8 (bits 63..62).
    h = (h & ~(static_cast<u128>(0xF) << 76)) | (static_cast<u128>(8) << 76);
    h = (h & ~(static_cast<u128>(3) << 62)) | (static_cast<u128>(2) << 62);
    static const char* kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
    std::string id(22, '0');
    for (int i = 0; i < 22; ++i) {
        id[static_cast<std::size_t>(i)] = kDigits[static_cast<int>((h >> (6 * (21 - i))) & 63)];
    }
    return id;
}

} // namespace vz

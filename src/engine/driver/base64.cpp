// Base64 encoding.
#include "engine/driver/base64.h"

namespace engine {

std::string base64Encode(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three bytes becomes four characters, so 4 bytes reserve (4 + 2) / 3 *
    // 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts keep a byte of 0x80 or more from sign-extending over its neighbours where char
        // is signed.
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        // One byte left over gives two characters and "==", two give three and "=": "M" becomes
        // "TQ==" and "Ma" becomes "TWE=".
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// A length that is not a multiple of four leaves `out` untouched; a later refusal can leave it
// partly filled, so use it only when the answer is true.
bool base64Decode(std::string_view text, std::string& out) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    if (text.size() % 4 != 0) return false;
    out.clear();
    int bits = 0;
    unsigned buffer = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            // Padding only at the very end, at most two.
            if (i + 2 < text.size() || (i + 1 < text.size() && text[i + 1] != '=')) return false;
            break;
        }
        const int v = value(c);
        if (v < 0) return false;
        // Bits already written are not masked off: they shift out at the top, and only the lowest
        // `bits` still count.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        // Over a full group `bits` goes 6, 12 to 4, 10 to 2, 8 to 0, so four characters yield
        // three bytes.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xffu));
        }
    }
    return true;
}

}  // namespace engine

/*
 * Converts bytes to padded Base64 text and back, throwing ProtoReadException on malformed text.
 * Both directions share one alphabet: Encode indexes it directly, and Decode uses a reverse table
 * built from it at compile time. Each works on groups of three bytes and four characters, with a
 * shorter last group marked by padding.
 */
#include "net/protocol/Base64EncodeUtil.h"

#include "net/protocol/ProtoReadException.h"

#include <array>
#include <cstdint>

namespace ProjectApp::Protocol {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kInvalid = -1;
constexpr std::int8_t kSpace = -2;
constexpr std::int8_t kPad = -3;

// Every entry starts as invalid before the known characters are filled in; otherwise unlisted
// characters would hold 0 and decode like 'A'.
constexpr std::array<std::int8_t, 256> MakeTable() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t)
        v = kInvalid;
    // Stops at 64 to leave out the string's terminating zero.
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    for (char c : {' ', '\t', '\r', '\n'})
        t[static_cast<unsigned char>(c)] = kSpace;
    t['='] = kPad;
    return t;
}
constexpr auto kTable = MakeTable();
} // namespace

std::string Base64EncodeUtil::Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Goes through unsigned char, because a byte from 0x80 up could be a negative char and its
    // sign bits would spill over the neighbouring bytes.
    const auto at = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k]));
    };
    // Three bytes become four sextets: "Man" is 0x4D616E, which splits into 19, 22, 5, 46 and
    // gives "TWFu".
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    // Can only be 0, 1 or 2: "Ma" ends as "TWE=" and "M" as "TQ==".
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        const std::uint32_t v = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Base64EncodeUtil::Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t acc = 0;
    int count = 0; // sextets in the current group
    int pads = 0;
    for (char c : text) {
        const std::int8_t v = kTable[static_cast<unsigned char>(c)];
        // Tested first, so that a line break after the padding is still accepted.
        if (v == kSpace) continue;
        if (count == -1) throw ProtoReadException("Base64 data after padding");
        if (v == kInvalid) throw ProtoReadException("invalid Base64 character");
        if (v == kPad) {
            // Padding may stand only in third or fourth place, since one sextet alone cannot make
            // a byte.
            if (count < 2) throw ProtoReadException("misplaced Base64 padding");
            ++pads;
            ++count;
        } else {
            if (pads > 0) throw ProtoReadException("Base64 data after padding");
            acc = acc << 6 | static_cast<std::uint32_t>(v);
            ++count;
        }
        if (count == 4) {
            // Padding added no bits, so shift as if it had: "TQ==" leaves 0x4D0, which becomes
            // 0x4D0000, and its top byte is 'M'.
            acc <<= 6 * pads;
            out += static_cast<char>(acc >> 16 & 0xff);
            if (pads < 2) out += static_cast<char>(acc >> 8 & 0xff);
            if (pads < 1) out += static_cast<char>(acc & 0xff);
            if (pads > 0) {
                count = -1; // nothing may follow a padded group
                continue;
            }
            acc = 0;
            count = 0;
        }
    }
    if (count == -1 || count == 0) return out;
    throw ProtoReadException("truncated Base64 text");
}

} // namespace ProjectApp::Protocol

/*
 * Looks up each byte's high half before its low half, so 0x0a becomes "0a".
 */
#include "shell/foundation/HexText.h"

std::string HexText::Lower(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0f];
    }
    return text;
}

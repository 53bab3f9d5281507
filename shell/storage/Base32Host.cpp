/*
 * Turns bytes into base-32 text and back by sizing a buffer, running the Base32 steps on it and
 * copying the result out. Encoding goes from bytes to symbol values to characters; decoding takes
 * the same path backwards. The integer pair leaves this path out and goes straight to the text
 * functions of Base32.
 */
#include "shell/storage/Base32Host.h"

#include <algorithm>
#include <cctype>

#include "shell/storage/Base32.h"
#include "shell/storage/Utf8Text.h"

std::string Base32Host::ToBase32String(std::span<const std::uint8_t> input, bool addPadding,
                                       const Base32Alphabet& alphabet) {
    if (input.empty()) return {};
    const Bytes bytes(input.begin(), input.end());
    const int length = static_cast<int>(bytes.size());
    Bytes symbols(static_cast<std::size_t>(Base32::GetEncode32Length(length)));
    Base32::Encode(&bytes, 0, length, &symbols, 0);
    Base32::MapAlphabet(&symbols, 0, static_cast<int>(symbols.size()), alphabet);
    std::string text(symbols.begin(), symbols.end());
    // Rounds up to a multiple of 8: 4 bytes give 7 symbols and (7 + 7) / 8 * 8 = 8, so one "=" is
    // added, while 5 bytes give 8 symbols and get none.
    if (addPadding) text.resize((text.size() + 7) / 8 * 8, '=');
    return text;
}

std::string Base32Host::EncodeAsBase32String(std::string_view input, bool addPadding) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    return ToBase32String(std::span<const std::uint8_t>(bytes, input.size()), addPadding);
}

Bytes Base32Host::ToByteArray(std::string_view input, const Base32Alphabet& alphabet) {
    const std::size_t end = input.find_last_not_of('=');
    if (end == std::string_view::npos) return {};
    Bytes symbols(input.begin(), input.begin() + end + 1);
    // UnmapAlphabet counts letter case, so lower-case input would be refused without this step.
    std::transform(symbols.begin(), symbols.end(), symbols.begin(),
                   [](std::uint8_t c) { return static_cast<std::uint8_t>(std::toupper(c)); });
    const int length = static_cast<int>(symbols.size());
    if (!Base32::UnmapAlphabet(&symbols, 0, length, alphabet)) return {};
    // Rounds down: 7 symbols hold 35 bits, which make 4 bytes and leave 3 bits over.
    Bytes bytes(static_cast<std::size_t>(Base32::GetDecode32Length(length)));
    Base32::Decode(&symbols, 0, length, &bytes, 0);
    return bytes;
}

std::string Base32Host::DecodeFromBase32String(std::string_view input) {
    const Bytes bytes = ToByteArray(input);
    return Utf8Text::Sanitize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string Base32Host::Encode(std::int32_t value) {
    return Base32::Encode(value, false);
}

std::int32_t Base32Host::Decode(std::string_view str) {
    std::string upper(str);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return Base32::Decode(upper);
}

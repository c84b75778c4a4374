#pragma once

#include <string>

// Text as the bytes of a UTF-16 file or reply: the byte-order mark, then the code
// units in that byte order. Lone surrogates are written as they are given.
inline std::string utf16Bytes (bool bigEndian, const std::u16string& text)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text)
    {
        const char high = (char) (unit >> 8), low = (char) (unit & 0xff);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

inline std::string utf16le (const std::u16string& text) { return utf16Bytes (false, text); }
inline std::string utf16be (const std::u16string& text) { return utf16Bytes (true, text); }

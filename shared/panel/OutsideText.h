#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Bytes from outside (a file any editor may have saved, a server's reply) decoded
// to text the way JUCE's stream reading decodes them: UTF-16 after either
// byte-order mark, UTF-8 with its mark skipped, a single byte as Latin-1, and
// anything else that is not UTF-8 as the Windows-1252 code page.
//
// The result is UTF-8 up to the first NUL character, and always valid UTF-8:
// surrogate pairs become one character, a lone or cut-off surrogate becomes
// U+FFFD, and bytes that only look like UTF-8 (overlong forms, encoded
// surrogates) count as not UTF-8. An odd last byte after a UTF-16 mark is dropped.
namespace OutsideText
{
    // The UTF-8 bytes of one code point.
    inline void appendUtf8 (std::string& out, std::uint32_t c)
    {
        if (c < 0x80)
        {
            out += (char) c;
        }
        else if (c < 0x800)
        {
            out += (char) (0xc0 | (c >> 6));
            out += (char) (0x80 | (c & 0x3f));
        }
        else if (c < 0x10000)
        {
            out += (char) (0xe0 | (c >> 12));
            out += (char) (0x80 | ((c >> 6) & 0x3f));
            out += (char) (0x80 | (c & 0x3f));
        }
        else
        {
            out += (char) (0xf0 | (c >> 18));
            out += (char) (0x80 | ((c >> 12) & 0x3f));
            out += (char) (0x80 | ((c >> 6) & 0x3f));
            out += (char) (0x80 | (c & 0x3f));
        }
    }

    namespace detail
    {
        // Length of the valid UTF-8 sequence at p, 0 when there is none.
        inline size_t utf8SequenceAt (const unsigned char* p, size_t left)
        {
            const unsigned char b = p[0];
            if (b < 0x80)
                return 1;

            size_t length = 0;
            unsigned char low = 0x80, high = 0xbf;   // allowed range of the second byte
            if (b >= 0xc2 && b <= 0xdf)      length = 2;
            else if (b == 0xe0)              { length = 3; low = 0xa0; }
            else if (b == 0xed)              { length = 3; high = 0x9f; }   // no surrogates
            else if (b >= 0xe1 && b <= 0xef) length = 3;
            else if (b == 0xf0)              { length = 4; low = 0x90; }
            else if (b >= 0xf1 && b <= 0xf3) length = 4;
            else if (b == 0xf4)              { length = 4; high = 0x8f; }   // up to U+10FFFF
            else
                return 0;

            if (left < length || p[1] < low || p[1] > high)
                return 0;
            for (size_t i = 2; i < length; ++i)
                if ((p[i] & 0xc0) != 0x80)
                    return 0;
            return length;
        }

        inline std::string fromUtf16 (const unsigned char* units, size_t count, bool bigEndian)
        {
            const auto unitAt = [&] (size_t i) -> std::uint32_t
            {
                const unsigned char a = units[2 * i], b = units[2 * i + 1];
                return bigEndian ? (std::uint32_t) ((a << 8) | b) : (std::uint32_t) ((b << 8) | a);
            };

            std::string out;
            out.reserve (count);
            for (size_t i = 0; i < count; ++i)
            {
                const auto u = unitAt (i);
                if (u == 0)
                    break;

                if (u >= 0xd800 && u <= 0xdbff && i + 1 < count)
                {
                    const auto next = unitAt (i + 1);
                    if (next >= 0xdc00 && next <= 0xdfff)
                    {
                        appendUtf8 (out, 0x10000 + ((u - 0xd800) << 10) + (next - 0xdc00));
                        ++i;
                        continue;
                    }
                }

                appendUtf8 (out, (u >= 0xd800 && u <= 0xdfff) ? 0xfffd : u);
            }
            return out;
        }
    }

    inline std::string decode (const void* data, size_t size)
    {
        auto* bytes = static_cast<const unsigned char*> (data);
        if (bytes == nullptr || size == 0)
            return {};

        std::string out;
        if (size == 1)
        {
            if (bytes[0] != 0)
                appendUtf8 (out, bytes[0]);
            return out;
        }

        if ((bytes[0] == 0xfe && bytes[1] == 0xff) || (bytes[0] == 0xff && bytes[1] == 0xfe))
            return detail::fromUtf16 (bytes + 2, size / 2 - 1, bytes[0] == 0xfe);

        if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
        {
            bytes += 3;
            size -= 3;
        }

        size_t length = 0;
        while (length < size && bytes[length] != 0)
            ++length;

        bool valid = true;
        for (size_t i = 0; i < length && valid;)
        {
            const auto step = detail::utf8SequenceAt (bytes + i, length - i);
            valid = step != 0;
            i += step;
        }

        if (valid)
            return std::string (reinterpret_cast<const char*> (bytes), length);

        out.reserve (length);
        for (size_t i = 0; i < length; ++i)
            appendUtf8 (out, (std::uint32_t) juce::CharacterFunctions::getUnicodeCharFromWindows1252Codepage (bytes[i]));
        return out;
    }
}

#pragma once

#include "Utf8.h"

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
    namespace detail
    {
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
                        Utf8::append (out, 0x10000 + ((u - 0xd800) << 10) + (next - 0xdc00));
                        ++i;
                        continue;
                    }
                }

                Utf8::append (out, (u >= 0xd800 && u <= 0xdfff) ? 0xfffd : u);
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
                Utf8::append (out, bytes[0]);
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
            const auto step = Utf8::sequenceAt (bytes + i, length - i).length;
            valid = step != 0;
            i += step;
        }

        if (valid)
            return std::string (reinterpret_cast<const char*> (bytes), length);

        out.reserve (length);
        for (size_t i = 0; i < length; ++i)
            Utf8::append (out, (std::uint32_t) juce::CharacterFunctions::getUnicodeCharFromWindows1252Codepage (bytes[i]));
        return out;
    }
}

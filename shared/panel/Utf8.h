#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// UTF-8 as the standard has it: every code point up to U+10FFFF but the
// surrogates, each in its shortest form. Whatever reads outside bytes as UTF-8
// judges them by sequenceAt; what it accepts, readChecked can step through.
namespace Utf8
{
    struct Sequence
    {
        std::size_t length;        // 0: no valid sequence starts here
        std::uint32_t codePoint;
    };

    // The sequence at p, within the `left` bytes there. None for an overlong form,
    // an encoded surrogate, a code point beyond U+10FFFF, a stray continuation
    // byte, or a sequence the end cuts off.
    inline Sequence sequenceAt (const unsigned char* p, std::size_t left)
    {
        const unsigned char lead = p[0];
        if (lead < 0x80)
            return { 1, lead };

        // The second byte's range is what keeps out the overlong forms, the
        // surrogates and the code points past U+10FFFF.
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf)      length = 2;
        else if (lead == 0xe0)                 { length = 3; low = 0xa0; }
        else if (lead == 0xed)                 { length = 3; high = 0x9f; }
        else if (lead >= 0xe1 && lead <= 0xef) length = 3;
        else if (lead == 0xf0)                 { length = 4; low = 0x90; }
        else if (lead >= 0xf1 && lead <= 0xf3) length = 4;
        else if (lead == 0xf4)                 { length = 4; high = 0x8f; }
        else
            return { 0, 0 };

        if (left < length || p[1] < low || p[1] > high)
            return { 0, 0 };

        std::uint32_t c = ((lead & (0x7fu >> length)) << 6) | (p[1] & 0x3fu);
        for (std::size_t i = 2; i < length; ++i)
        {
            if ((p[i] & 0xc0) != 0x80)
                return { 0, 0 };
            c = (c << 6) | (p[i] & 0x3fu);
        }
        return { length, c };
    }

    // The code point at p, of text sequenceAt has accepted; p moves past it.
    inline std::uint32_t readChecked (const unsigned char*& p)
    {
        const unsigned char lead = *p++;
        if (lead < 0x80)
            return lead;

        int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
        std::uint32_t c = lead & (0x3fu >> extra);
        while (extra-- > 0)
            c = (c << 6) | (*p++ & 0x3fu);
        return c;
    }

    // The bytes of one code point.
    inline void append (std::string& out, std::uint32_t c)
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
}

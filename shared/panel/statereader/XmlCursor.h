#pragma once

#include "../Utf8.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>

// The state text's characters, and a place in the text with the small pieces of
// XML both the prolog and the elements are made of. Everything here reads text
// isDocumentText has accepted, so it may step over a character by its lead byte.
namespace StateReader
{
    using Byte = unsigned char;
    using CodePoint = std::uint32_t;

    // Code points an XML document may hold; the common ones tested first.
    inline bool isDocumentChar (CodePoint c)
    {
        return (c >= 0x20 && c <= 0xd7ff) || c == 0x9 || c == 0xa || c == 0xd
            || (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
    }

    // UTF-8 of document characters only.
    inline bool isDocumentText (const Byte* p, const Byte* end)
    {
        while (p < end)
        {
            const auto sequence = Utf8::sequenceAt (p, (size_t) (end - p));
            if (sequence.length == 0 || ! isDocumentChar (sequence.codePoint))
                return false;
            p += sequence.length;
        }
        return true;
    }

    inline bool isSpace (Byte b)       { return b == ' ' || b == '\t' || b == '\n' || b == '\r'; }
    inline bool isAsciiLetter (Byte b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }
    inline bool isDigit (Byte b)       { return b >= '0' && b <= '9'; }

    // Letters beyond ASCII that both XML and JUCE's parser take into a name.
    inline bool isWideNameChar (CodePoint c)
    {
        return c >= 0xc0 && c != 0xd7 && c != 0xf7
            && juce::CharacterFunctions::isLetterOrDigit ((juce::juce_wchar) c);
    }

    struct XmlCursor
    {
        XmlCursor (const Byte* text, const Byte* textEnd) : begin (text), p (text), end (textEnd) {}

        const Byte* const begin;
        const Byte* p;
        const Byte* const end;

        bool at (const char* literal) const
        {
            const auto length = std::strlen (literal);
            return (size_t) (end - p) >= length && std::memcmp (p, literal, length) == 0;
        }

        bool skipSpace()
        {
            const auto* start = p;
            while (p < end && isSpace (*p))
                ++p;
            return p != start;
        }

        const Byte* find (const char* literal) const
        {
            const auto length = std::strlen (literal);
            for (const auto* q = p; (size_t) (end - q) >= length; ++q)
                if (*q == (Byte) literal[0] && std::memcmp (q, literal, length) == 0)
                    return q;
            return nullptr;
        }

        // A name as JUCE's parser reads one. It may start with a digit, unlike in
        // XML: one of our own controls is called "48V".
        bool readName()
        {
            for (bool first = true;; first = false)
            {
                if (p == end)
                    return ! first;

                const Byte b = *p;
                if (isAsciiLetter (b) || isDigit (b) || b == '_' || b == ':' || b == '-' || b == '.')
                {
                    ++p;
                }
                else if (b >= 0x80)
                {
                    auto q = p;
                    if (! isWideNameChar (Utf8::readChecked (q)))
                        return ! first;
                    p = q;
                }
                else
                {
                    return ! first;
                }
            }
        }

        // p after "<!--"; XML allows no "--" inside, so the first one must end it.
        bool readComment()
        {
            p += 4;
            const auto* dashes = find ("--");
            if (dashes == nullptr || dashes + 2 >= end || dashes[2] != '>')
                return false;
            p = dashes + 3;
            return true;
        }

        // After an attribute's name: S? = S? and the opening quote.
        bool readEqualsAndQuote (Byte& quote)
        {
            skipSpace();
            if (p == end || *p != '=')
                return false;
            ++p;
            skipSpace();
            if (p == end || (*p != '"' && *p != '\''))
                return false;
            quote = *p++;
            return true;
        }

        // A reference in text or an attribute value: the five named ones and
        // character references, complete and naming a document character.
        bool readReference (CodePoint& c)
        {
            static const struct { const char* text; char value; } named[] =
                { { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&apos;", '\'' } };

            for (const auto& entity : named)
            {
                if (at (entity.text))
                {
                    p += std::strlen (entity.text);
                    c = (CodePoint) entity.value;
                    return true;
                }
            }

            // JUCE's reader takes at most 8 hexadecimal or 12 decimal digits.
            const bool hex = at ("&#x");
            if (! hex && ! at ("&#"))
                return false;
            p += hex ? 3 : 2;

            juce::uint64 value = 0;
            int digits = 0;
            for (; p < end && *p != ';'; ++p, ++digits)
            {
                const int digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) *p);
                if (digit < 0 || (! hex && digit > 9) || digits >= (hex ? 8 : 12))
                    return false;
                value = value * (hex ? 16u : 10u) + (juce::uint64) digit;
            }

            if (p == end || digits == 0 || value > 0x10ffff || ! isDocumentChar ((CodePoint) value))
                return false;

            ++p;
            c = (CodePoint) value;
            return true;
        }
    };
}

/*
 * Reads what may stand before or after the root element: white space, comments and processing
 * instructions. The only accepted XML declaration is "<?xml" at the text's very first byte. Every
 * function here moves the shared cursor's p forward and returns false at the first thing it
 * refuses. The declaration's version must come first, followed optionally by encoding and then
 * standalone, in that order.
 */
#include "XmlProlog.h"

#include <string>

namespace StateReader
{
    namespace
    {
        // The word is given in lower case; a text letter also matches with its case flipped.
        // "UTF-8" matches "utf-8", but '-' and '8' must match exactly.
        bool equalsAsciiIgnoringCase (const Byte* text, size_t length, const char* word)
        {
            if (std::strlen (word) != length)
                return false;
            for (size_t i = 0; i < length; ++i)
                if (text[i] != (Byte) word[i] && ! (isAsciiLetter (text[i]) && (text[i] ^ 0x20) == (Byte) word[i]))
                    return false;
            return true;
        }

        // name S? = S? quoted value; the value's bounds are returned.
        bool readPseudoAttribute (XmlCursor& text, const char* name, const Byte*& value, size_t& length)
        {
            // The pseudo-attribute's name itself is case-sensitive.
            if (! text.at (name))
                return false;
            text.p += std::strlen (name);
            Byte quote;
            if (! text.readEqualsAndQuote (quote))
                return false;
            value = text.p;
            // The value runs to the same quote character; references are not read here.
            while (text.p < text.end && *text.p != quote)
                ++text.p;
            if (text.p == text.end)
                return false;
            length = (size_t) (text.p - value);
            ++text.p;
            return true;
        }

        // After "<?xml": version, then an optional UTF-8 encoding and standalone.
        bool readDeclaration (XmlCursor& text)
        {
            const Byte* value = nullptr;
            size_t length = 0;

            // A space must separate "<?xml" from version, so "<?xml?>" is refused.
            if (! text.skipSpace() || ! readPseudoAttribute (text, "version", value, length))
                return false;
            // "1." followed by at least one digit: "1.0" and "1.10" pass, while "1." and "2.0"
            // fail.
            if (length < 3 || value[0] != '1' || value[1] != '.')
                return false;
            for (size_t i = 2; i < length; ++i)
                if (! isDigit (value[i]))
                    return false;

            // Each later pseudo-attribute needs a space before it. Standalone written before
            // encoding is left unread and fails at the "?>" test.
            bool space = text.skipSpace();
            if (space && text.at ("encoding"))
            {
                if (! readPseudoAttribute (text, "encoding", value, length)
                    || ! equalsAsciiIgnoringCase (value, length, "utf-8"))
                    return false;
                space = text.skipSpace();
            }

            if (space && text.at ("standalone"))
            {
                if (! readPseudoAttribute (text, "standalone", value, length))
                    return false;
                const std::string answer ((const char*) value, length);
                if (answer != "yes" && answer != "no")
                    return false;
                text.skipSpace();
            }

            if (! text.at ("?>"))
                return false;
            text.p += 2;
            return true;
        }

        // p at "<?". The target "xml" in any case is the declaration, and only
        // the very first bytes may be one.
        bool readProcessingInstruction (XmlCursor& text, bool atStart)
        {
            text.p += 2;
            const auto* target = text.p;
            if (! text.readName())
                return false;

            const auto targetLength = (size_t) (text.p - target);
            // Any case of "xml" is a declaration attempt. It is accepted only in lower case, only
            // at the text's first byte and only when the caller allows it; " <?xml" is refused.
            if (equalsAsciiIgnoringCase (target, targetLength, "xml"))
                return atStart && target == text.begin + 2 && std::memcmp (target, "xml", 3) == 0 && readDeclaration (text);

            // An instruction with a target and no data, such as "<?pi?>".
            if (text.at ("?>"))
            {
                text.p += 2;
                return true;
            }

            // Data must be separated from the target by space; it ends at the first "?>".
            if (! text.skipSpace())
                return false;

            const auto* close = text.find ("?>");
            if (close == nullptr)
                return false;
            text.p = close + 2;
            return true;
        }
    }

    bool readMisc (XmlCursor& text, bool beforeRoot)
    {
        for (;;)
        {
            // This is measured before the space is skipped, so it is true only when nothing at all
            // precedes this point.
            const bool atStart = text.p == text.begin;
            text.skipSpace();

            if (text.p == text.end)
                return true;

            if (text.at ("<!--"))
            {
                if (! text.readComment())
                    return false;
            }
            else if (text.at ("<?"))
            {
                if (! readProcessingInstruction (text, beforeRoot && atStart))
                    return false;
            }
            else
            {
                // Before the root, a '<' with a next byte other than '!' may be the root, so
                // "<!DOCTYPE" is refused. After the root, anything left that is not space, a
                // comment or an instruction fails.
                return beforeRoot && *text.p == '<' && text.end - text.p > 1 && text.p[1] != '!';
            }
        }
    }
}

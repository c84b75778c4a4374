#include "StateDocument.h"

#include "Utf8.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    using Byte = unsigned char;
    using CodePoint = juce::uint32;

    // Code points an XML document may hold.
    bool isDocumentChar (CodePoint c)
    {
        return c == 0x9 || c == 0xa || c == 0xd
            || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
    }

    // UTF-8 of document characters only. Once this holds, the reader can step over
    // any sequence by its lead byte without leaving the text.
    bool isDocumentText (const Byte* p, const Byte* end)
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

    bool isSpace (Byte b)       { return b == ' ' || b == '\t' || b == '\n' || b == '\r'; }
    bool isAsciiLetter (Byte b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }
    bool isDigit (Byte b)       { return b >= '0' && b <= '9'; }

    bool equalsAsciiIgnoringCase (const Byte* text, size_t length, const char* word)
    {
        if (std::strlen (word) != length)
            return false;
        for (size_t i = 0; i < length; ++i)
            if (text[i] != (Byte) word[i] && ! (isAsciiLetter (text[i]) && (text[i] ^ 0x20) == (Byte) word[i]))
                return false;
        return true;
    }

    // Whitespace as JUCE's parser and number reading judge it.
    bool isWhitespace (CodePoint c)
    {
        return c < 0x80 ? isSpace ((Byte) c) : juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) c);
    }

    // Letters beyond ASCII that both XML and JUCE's parser take into a name.
    bool isWideNameChar (CodePoint c)
    {
        return c >= 0xc0 && c != 0xd7 && c != 0xf7
            && juce::CharacterFunctions::isLetterOrDigit ((juce::juce_wchar) c);
    }

    // A control's name as the code points a case-blind comparison sees.
    void foldInto (std::vector<juce::juce_wchar>& out, const Byte* p, const Byte* end)
    {
        while (p < end)
            out.push_back (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) Utf8::readChecked (p)));
    }

    // JUCE's getFloatValue, except where it is not defined: its number reading
    // gathers an exponent's digits in an int without a bound, so ten digits or more
    // (past leading zeros) overflow it. Such an exponent gives what it means and what
    // JUCE gives to one of up to nine digits beyond the range: infinity or zero.
    float floatValueOf (const std::string& text)
    {
        const auto* s = juce::CharPointer_UTF8 (text.c_str()).findEndOfWhitespace().getAddress();
        bool negative = false;
        if (*s == '-' || *s == '+')
            negative = *s++ == '-';

        bool digits = false, point = false;
        for (;; ++s)
        {
            if (isDigit ((Byte) *s))
                digits = true;
            else if (*s == '.' && ! point)
                point = true;
            else
                break;
        }

        if (digits && (*s == 'e' || *s == 'E'))
        {
            ++s;
            bool negativeExponent = false;
            if (*s == '-' || *s == '+')
                negativeExponent = *s++ == '-';
            while (*s == '0')
                ++s;

            int exponentDigits = 0;
            while (isDigit ((Byte) s[exponentDigits]))
                ++exponentDigits;

            if (exponentDigits >= 10)
            {
                const float magnitude = negativeExponent ? 0.0f : std::numeric_limits<float>::infinity();
                return negative ? -magnitude : magnitude;
            }
        }

        return (float) juce::CharacterFunctions::getDoubleValue (juce::CharPointer_UTF8 (text.c_str()));
    }

    // The values a document sets, kept until the whole document has been read.
    struct Pending
    {
        float value = 0.0f;
        bool isSet = false;
    };

    class Reader
    {
    public:
        Reader (const PanelLayout& layoutToUse, const Byte* text, const Byte* textEnd)
            : pending ((size_t) (layoutToUse.getKnobCount() + layoutToUse.getSwitchCount())),
              layout (layoutToUse), begin (text), p (text), end (textEnd)
        {
        }

        // True if the whole text is one complete, well-formed document of the kinds
        // accepted; `pending` then holds what it sets.
        bool readDocument()
        {
            if (! isDocumentText (p, end))
                return false;

            if (! readMisc (true))
                return false;

            if (p == end || ! readElements())
                return false;

            return readMisc (false) && p == end;
        }

        std::vector<Pending> pending;

    private:
        struct OpenElement
        {
            const Byte* name;
            size_t length;
        };

        const PanelLayout& layout;
        const Byte* const begin;
        const Byte* p;
        const Byte* const end;
        std::string childText;                      // all text inside the root's current child
        std::vector<juce::juce_wchar> foldedNames;  // every control's, each after its length
        std::vector<juce::juce_wchar> foldedTag;
        OpenElement open[StateDocument::deepestNesting];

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

        bool readProcessingInstruction (bool atStart)
        {
            p += 2;
            const auto* target = p;
            if (! readName())
                return false;

            const auto targetLength = (size_t) (p - target);
            if (equalsAsciiIgnoringCase (target, targetLength, "xml"))
                return atStart && target == begin + 2 && std::memcmp (target, "xml", 3) == 0 && readDeclaration();

            if (at ("?>"))
            {
                p += 2;
                return true;
            }

            if (! skipSpace())
                return false;

            const auto* close = find ("?>");
            if (close == nullptr)
                return false;
            p = close + 2;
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

        // name S? = S? quoted value; the value's bounds are returned.
        bool readPseudoAttribute (const char* name, const Byte*& value, size_t& length)
        {
            if (! at (name))
                return false;
            p += std::strlen (name);
            Byte quote;
            if (! readEqualsAndQuote (quote))
                return false;
            value = p;
            while (p < end && *p != quote)
                ++p;
            if (p == end)
                return false;
            length = (size_t) (p - value);
            ++p;
            return true;
        }

        // After "<?xml": version, then an optional UTF-8 encoding and standalone.
        bool readDeclaration()
        {
            const Byte* value = nullptr;
            size_t length = 0;

            if (! skipSpace() || ! readPseudoAttribute ("version", value, length))
                return false;
            if (length < 3 || value[0] != '1' || value[1] != '.')
                return false;
            for (size_t i = 2; i < length; ++i)
                if (! isDigit (value[i]))
                    return false;

            bool space = skipSpace();
            if (space && at ("encoding"))
            {
                if (! readPseudoAttribute ("encoding", value, length)
                    || ! equalsAsciiIgnoringCase (value, length, "utf-8"))
                    return false;
                space = skipSpace();
            }

            if (space && at ("standalone"))
            {
                if (! readPseudoAttribute ("standalone", value, length))
                    return false;
                const std::string answer ((const char*) value, length);
                if (answer != "yes" && answer != "no")
                    return false;
                skipSpace();
            }

            if (! at ("?>"))
                return false;
            p += 2;
            return true;
        }

        // Space, comments and processing instructions before or after the root; a
        // document type or anything else ends the reading there.
        bool readMisc (bool beforeRoot)
        {
            for (;;)
            {
                const bool atStart = p == begin;
                skipSpace();

                if (p == end)
                    return true;

                if (at ("<!--"))
                {
                    if (! readComment())
                        return false;
                }
                else if (at ("<?"))
                {
                    if (! readProcessingInstruction (beforeRoot && atStart))
                        return false;
                }
                else
                {
                    return beforeRoot && *p == '<' && end - p > 1 && p[1] != '!';
                }
            }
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

        // After the tag's name: attributes, then "/>" or ">". Their values are
        // checked but not kept: the load reads none.
        bool readAttributes (bool& isEmpty)
        {
            for (;;)
            {
                const bool space = skipSpace();

                if (at ("/>"))
                {
                    p += 2;
                    isEmpty = true;
                    return true;
                }

                if (p < end && *p == '>')
                {
                    ++p;
                    isEmpty = false;
                    return true;
                }

                if (! space || ! readName())
                    return false;

                Byte quote;
                if (! readEqualsAndQuote (quote))
                    return false;

                for (;;)
                {
                    if (p == end || *p == '<')
                        return false;

                    if (*p == quote)
                    {
                        ++p;
                        break;
                    }

                    CodePoint ignored;
                    if (*p == '&')
                    {
                        if (! readReference (ignored))
                            return false;
                    }
                    else
                    {
                        ++p;
                    }
                }
            }
        }

        void foldNames()
        {
            foldedNames.reserve (256);
            auto add = [this] (const std::string& name)
            {
                const auto lengthAt = foldedNames.size();
                foldedNames.push_back (0);
                const auto* bytes = reinterpret_cast<const Byte*> (name.data());
                foldInto (foldedNames, bytes, bytes + name.size());
                foldedNames[lengthAt] = (juce::juce_wchar) (foldedNames.size() - lengthAt - 1);
            };

            for (int i = 0; i < layout.getKnobCount(); ++i)
                add (layout.knobNameRef (i));
            for (int j = 0; j < layout.getSwitchCount(); ++j)
                add (layout.switchNameRef (j));
        }

        // The root's child `element` has closed: its whole text, read as JUCE's
        // getFloatValue reads it, goes to every control of its name.
        void childClosed (const OpenElement& element)
        {
            if (foldedNames.empty() && ! pending.empty())
                foldNames();

            foldedTag.clear();
            foldInto (foldedTag, element.name, element.name + element.length);
            const auto tagLength = foldedTag.size();

            bool valueRead = false;
            float value = 0.0f;
            size_t at = 0;
            for (auto& slot : pending)
            {
                const auto length = (size_t) foldedNames[at];
                if (length == tagLength && std::memcmp (&foldedNames[at + 1], foldedTag.data(), length * sizeof (foldedTag[0])) == 0)
                {
                    if (! valueRead)
                    {
                        value = floatValueOf (childText);
                        valueRead = true;
                    }
                    slot = { value, true };
                }
                at += length + 1;
            }
        }

        // From the root's '<' to the end of its end tag, one loop over every level.
        bool readElements()
        {
            int depth = 0;
            size_t runStart = 0;
            bool runHasContent = false;

            // A run of text ends at markup other than a comment; JUCE's parser keeps
            // it only if something in it is not white space.
            auto endRun = [&]
            {
                if (depth >= 2 && ! runHasContent)
                    childText.resize (runStart);
            };
            auto startRun = [&]
            {
                runStart = childText.size();
                runHasContent = false;
            };

            for (;;)
            {
                // p is at the '<' of a start tag.
                if (depth == StateDocument::deepestNesting)
                    return false;

                ++p;
                const auto* name = p;
                if (! readName())
                    return false;
                const OpenElement element { name, (size_t) (p - name) };

                bool isEmpty = false;
                if (! readAttributes (isEmpty))
                    return false;

                open[depth++] = element;
                if (depth == 2)
                    childText.clear();

                if (isEmpty)
                {
                    if (--depth == 1)
                        childClosed (element);
                    else if (depth == 0)
                        return true;
                }

                startRun();

                // The content up to the next start tag, or to the end of the root.
                for (;;)
                {
                    if (p == end)
                        return false;

                    const Byte b = *p;

                    if (b == '<')
                    {
                        if (at ("<!--"))
                        {
                            if (! readComment())
                                return false;
                            continue;
                        }

                        endRun();

                        if (at ("</"))
                        {
                            p += 2;
                            const auto* closing = p;
                            const auto& top = open[depth - 1];
                            if (! readName() || (size_t) (p - closing) != top.length
                                || std::memcmp (closing, top.name, top.length) != 0)
                                return false;
                            skipSpace();
                            if (p == end || *p != '>')
                                return false;
                            ++p;

                            if (--depth == 1)
                                childClosed (top);
                            else if (depth == 0)
                                return true;

                            startRun();
                            continue;
                        }

                        if (at ("<![CDATA["))
                        {
                            p += 9;
                            const auto* close = find ("]]>");
                            if (close == nullptr)
                                return false;
                            if (depth >= 2)
                                childText.append ((const char*) p, (size_t) (close - p));
                            p = close + 3;
                            startRun();
                            continue;
                        }

                        break;   // a start tag, or markup that has no place here
                    }

                    CodePoint c;
                    if (b == '&')
                    {
                        if (! readReference (c))
                            return false;
                        if (depth >= 2)
                            Utf8::append (childText, c);
                    }
                    else if (b < 0x80)
                    {
                        if (b == ']' && at ("]]>"))
                            return false;

                        ++p;
                        c = b;
                        if (b == '\r')
                        {
                            // Line ends read as one '\n', as the parser reads them.
                            c = '\n';
                            if (p < end && *p == '\n')
                                continue;
                        }

                        if (depth >= 2)
                            childText += (char) c;
                    }
                    else
                    {
                        const auto* start = p;
                        c = Utf8::readChecked (p);
                        if (depth >= 2)
                            childText.append ((const char*) start, (size_t) (p - start));
                    }

                    if (! runHasContent && ! isWhitespace (c))
                        runHasContent = true;
                }

                // A start tag follows, or the text is not ours.
                if (end - p < 2 || p[1] == '!' || p[1] == '?' || p[1] == '/')
                    return false;
            }
        }
    };

    // JUCE's float text, but a negative zero is written as 0: JUCE reads "-0" back
    // as +0, so a saved session would not load to the bytes it was saved from. Both
    // are the same knob position.
    juce::String valueText (float value)
    {
        return juce::String (value == 0.0f ? 0.0f : value);
    }

    void writeLittleEndian (void* destination, juce::uint32 value)
    {
        auto* bytes = static_cast<juce::uint8*> (destination);
        for (int i = 0; i < 4; ++i)
            bytes[i] = (juce::uint8) (value >> (8 * i));
    }
}

namespace StateDocument
{
    void write (const PanelLayout& layout, const PanelState& state,
                juce::MemoryBlock& destination, bool withDeclaration)
    {
        juce::XmlElement root ("Root");

        for (int i = 0; i < layout.getKnobCount(); ++i)
            root.createNewChildElement (juce::String (layout.knobNameRef (i)))
                ->addTextElement (valueText (state.getKnobValue (i)));

        for (int j = 0; j < layout.getSwitchCount(); ++j)
            root.createNewChildElement (juce::String (layout.switchNameRef (j)))
                ->addTextElement (valueText (state.getSwitchValue (j)));

        auto format = juce::XmlElement::TextFormat().singleLine();
        if (! withDeclaration)
            format = format.withoutHeader();

        destination.reset();
        {
            juce::MemoryOutputStream out (destination, false);
            out.writeInt ((int) magicXmlNumber);
            out.writeInt (0);
            root.writeTo (out, format);
            out.writeByte (0);
        }

        writeLittleEndian (static_cast<char*> (destination.getData()) + 4,
                           (juce::uint32) destination.getSize() - 9);
    }

    bool read (const PanelLayout& layout, PanelState& state, const void* data, int size)
    {
        if (data == nullptr || size <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
            return false;

        const auto* bytes = static_cast<const Byte*> (data);
        const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
        if (declaredLength <= 0)
            return false;

        // The text is what the length field and the data allow, up to a zero byte.
        const auto* text = bytes + 8;
        const auto textLength = (size_t) juce::jmin (size - 8, declaredLength);
        const auto* zero = static_cast<const Byte*> (std::memchr (text, 0, textLength));

        Reader reader (layout, text, zero != nullptr ? zero : text + textLength);
        if (! reader.readDocument())
            return false;

        // The editor must not copy its knob positions into the values while they
        // are being replaced.
        state.beginStateLoad();

        const int knobs = layout.getKnobCount();
        for (int slot = 0; slot < (int) reader.pending.size(); ++slot)
        {
            const auto& value = reader.pending[(size_t) slot];
            if (! value.isSet)
                continue;
            if (slot < knobs)
                state.setKnobValue (slot, value.value);
            else
                state.setSwitchValue (slot - knobs, value.value);
        }

        state.setStateChanged();
        state.endStateLoad();
        return true;
    }
}

#include "XmlSubsetReader.h"

#include "XmlProlog.h"

namespace StateReader
{
    namespace
    {
        // Whitespace as JUCE's parser and number reading judge it.
        bool isWhitespace (CodePoint c)
        {
            return c < 0x80 ? isSpace ((Byte) c) : juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) c);
        }
    }

    bool XmlSubsetReader::readDocument()
    {
        if (! isDocumentText (p, end))
            return false;

        if (! readMisc (*this, true))
            return false;

        if (p == end || ! readElements())
            return false;

        return readMisc (*this, false) && p == end;
    }

    // After the tag's name: attributes, then "/>" or ">". Their values are
    // checked but not kept: the load reads none.
    bool XmlSubsetReader::readAttributes (bool& isEmpty)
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

    // From the root's '<' to the end of its end tag, one loop over every level.
    bool XmlSubsetReader::readElements()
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
                    listener.childRead (element.name, element.length, childText);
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
                            listener.childRead (top.name, top.length, childText);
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
}

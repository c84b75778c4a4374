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

    // From the root's '<' to the end of its end tag, one loop over every level.
    // Its steps below are forced inline: as calls, made for every tag, they made
    // the whole load a tenth slower.
    bool XmlSubsetReader::readElements()
    {
        for (;;)
        {
            auto step = readStartTag();
            if (step == Step::carryOn)
                step = readContent();
            if (step != Step::carryOn)
                return step == Step::rootClosed;
        }
    }

    // p at the '<' of a start tag: the element opens, and an empty one closes.
    forcedinline XmlSubsetReader::Step XmlSubsetReader::readStartTag()
    {
        if (depth == StateDocument::deepestNesting)
            return Step::refused;

        ++p;
        const auto* name = p;
        if (! readName())
            return Step::refused;
        const OpenElement element { name, (size_t) (p - name) };

        bool isEmpty = false;
        if (! readAttributes (isEmpty))
            return Step::refused;

        open[depth++] = element;
        if (depth == 2)
            childText.clear();

        return isEmpty ? closeElement() : Step::carryOn;
    }

    // After the tag's name: attributes, then "/>" or ">".
    forcedinline bool XmlSubsetReader::readAttributes (bool& isEmpty)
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

            Byte quote;
            if (! space || ! readName() || ! readEqualsAndQuote (quote) || ! readAttributeValue (quote))
                return false;
        }
    }

    // p after the opening quote. The value is checked but not kept: the load
    // reads none.
    forcedinline bool XmlSubsetReader::readAttributeValue (Byte quote)
    {
        for (;;)
        {
            if (p == end || *p == '<')
                return false;

            if (*p == quote)
            {
                ++p;
                return true;
            }

            CodePoint ignored;
            if (*p != '&')
                ++p;
            else if (! readReference (ignored))
                return false;
        }
    }

    // After a tag: the content up to the next start tag, or to the root's end.
    forcedinline XmlSubsetReader::Step XmlSubsetReader::readContent()
    {
        startRun();

        for (;;)
        {
            if (p == end)
                return Step::refused;

            if (*p != '<')
            {
                if (! readText())
                    return Step::refused;
                continue;
            }

            if (at ("<!--"))
            {
                if (! readComment())
                    return Step::refused;
                continue;   // a comment does not end the run
            }

            endRun();

            if (at ("</"))
            {
                const auto step = readEndTag();
                if (step != Step::carryOn)
                    return step;
            }
            else if (at ("<![CDATA["))
            {
                if (! readCData())
                    return Step::refused;
            }
            else
            {
                // A start tag, or markup that has no place here.
                const bool startTag = end - p >= 2 && p[1] != '!' && p[1] != '?' && p[1] != '/';
                return startTag ? Step::carryOn : Step::refused;
            }

            startRun();
        }
    }

    // Characters and references up to the next markup or the end of the text;
    // inside a child of the root, they are kept.
    forcedinline bool XmlSubsetReader::readText()
    {
        const bool keep = depth >= 2;

        while (p < end && *p != '<')
        {
            const Byte b = *p;
            CodePoint c;

            if (b == '&')
            {
                if (! readReference (c))
                    return false;
                if (keep)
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

                if (keep)
                    childText += (char) c;
            }
            else
            {
                const auto* start = p;
                c = Utf8::readChecked (p);
                if (keep)
                    childText.append ((const char*) start, (size_t) (p - start));
            }

            if (! runHasContent && ! isWhitespace (c))
                runHasContent = true;
        }
        return true;
    }

    // p at "</": the end tag of the innermost open element, its name exactly.
    forcedinline XmlSubsetReader::Step XmlSubsetReader::readEndTag()
    {
        p += 2;
        const auto* closing = p;
        const auto& top = open[depth - 1];
        if (! readName() || (size_t) (p - closing) != top.length
            || std::memcmp (closing, top.name, top.length) != 0)
            return Step::refused;

        skipSpace();
        if (p == end || *p != '>')
            return Step::refused;
        ++p;

        return closeElement();
    }

    // p at "<![CDATA[": its text, white space and all, is the child's text.
    forcedinline bool XmlSubsetReader::readCData()
    {
        p += 9;
        const auto* close = find ("]]>");
        if (close == nullptr)
            return false;
        if (depth >= 2)
            childText.append ((const char*) p, (size_t) (close - p));
        p = close + 3;
        return true;
    }

    // The innermost open element has ended; the listener hears of the root's
    // children.
    forcedinline XmlSubsetReader::Step XmlSubsetReader::closeElement()
    {
        const auto& element = open[--depth];
        if (depth == 1)
            listener.childRead (element.name, element.length, childText);
        return depth == 0 ? Step::rootClosed : Step::carryOn;
    }

    // A run of text ends at markup other than a comment; JUCE's parser keeps it
    // only if something in it is not white space.
    forcedinline void XmlSubsetReader::startRun()
    {
        runStart = childText.size();
        runHasContent = false;
    }

    forcedinline void XmlSubsetReader::endRun()
    {
        if (depth >= 2 && ! runHasContent)
            childText.resize (runStart);
    }
}

#pragma once

#include "../StateDocument.h"
#include "XmlCursor.h"

#include <string>

namespace StateReader
{
    // The XML a state document may be: UTF-8 of document characters, an optional
    // declaration, comments and processing instructions around one root element,
    // elements with attributes, text, the five named references, character
    // references, CDATA and comments inside. Elements nest up to deepestNesting,
    // on a stack of fixed size rather than in recursion.
    class XmlSubsetReader : private XmlCursor
    {
    public:
        // Told of every child of the root once it has closed, with its name as
        // written and all the text inside it as JUCE's getAllSubText() gives it.
        class ChildListener
        {
        public:
            virtual ~ChildListener() = default;
            virtual void childRead (const Byte* name, size_t nameLength, const std::string& text) = 0;
        };

        XmlSubsetReader (const Byte* text, const Byte* textEnd, ChildListener& listenerToTell)
            : XmlCursor (text, textEnd), listener (listenerToTell)
        {
        }

        // True if the whole text is one complete, well-formed document of the
        // kinds accepted. The listener may have been told of children either way.
        bool readDocument();

    private:
        // Where a step of the element reading leaves it.
        enum class Step { carryOn, rootClosed, refused };

        struct OpenElement
        {
            const Byte* name;
            size_t length;
        };

        ChildListener& listener;
        std::string childText;   // all text inside the root's current child
        OpenElement open[StateDocument::deepestNesting];
        int depth = 0;           // elements open, the root counted

        // The run of text being read: where it starts in childText, and whether
        // anything in it is not white space.
        size_t runStart = 0;
        bool runHasContent = false;

        bool readElements();
        Step readStartTag();
        bool readAttributes (bool& isEmpty);
        bool readAttributeValue (Byte quote);
        Step readContent();
        bool readText();
        Step readEndTag();
        bool readCData();
        Step closeElement();
        void startRun();
        void endRun();
    };
}

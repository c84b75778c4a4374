#include "StateDocument.h"

namespace
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    bool isNameStart (juce::juce_wchar c)
    {
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == ':';
    }

    // Documents JUCE's recursive parser must not be given: nesting deep enough to
    // exhaust the stack, and a processing instruction inside an element's content,
    // on which the parser never returns. The nesting counted is an upper bound.
    bool isSafeToParse (const juce::String& text)
    {
        int depth = 0;
        bool insideRoot = false;
        auto p = text.getCharPointer();

        for (auto c = p.getAndAdvance(); c != 0; c = p.getAndAdvance())
        {
            if (c == '<')
            {
                const auto next = *p;
                if (next == '/')
                {
                    --depth;
                }
                else if (next == '?')
                {
                    if (insideRoot)
                        return false;
                }
                else if (isNameStart (next))
                {
                    insideRoot = true;
                    if (++depth > StateDocument::deepestNesting)
                        return false;
                }
            }
            else if (c == '/' && *p == '>')
            {
                --depth;
            }
        }

        return true;
    }

    // JUCE's parser steps over a multi-byte sequence by its lead byte alone, so a
    // damaged sequence at the end of the text would carry it past the end.
    bool isWellFormedUtf8 (const char* text, int length)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*> (text);

        for (int i = 0; i < length;)
        {
            const unsigned char lead = bytes[i];
            const int extra = lead < 0x80 ? 0
                            : (lead & 0xe0) == 0xc0 ? 1
                            : (lead & 0xf0) == 0xe0 ? 2
                            : (lead & 0xf8) == 0xf0 ? 3
                            : -1;
            if (extra < 0 || i + extra >= length)
                return false;

            for (int k = 1; k <= extra; ++k)
                if ((bytes[i + k] & 0xc0) != 0x80)
                    return false;

            i += extra + 1;
        }

        return true;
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
                ->addTextElement (juce::String (state.getKnobValue (i)));

        for (int j = 0; j < layout.getSwitchCount(); ++j)
            root.createNewChildElement (juce::String (layout.switchNameRef (j)))
                ->addTextElement (juce::String (state.getSwitchValue (j)));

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

        const auto* bytes = static_cast<const char*> (data);
        const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
        if (declaredLength <= 0)
            return false;

        const int textLength = juce::jmin (size - 8, declaredLength);
        if (! isWellFormedUtf8 (bytes + 8, textLength))
            return false;

        const auto text = juce::String::fromUTF8 (bytes + 8, textLength);
        if (! isSafeToParse (text))
            return false;

        const auto root = juce::parseXML (text);
        if (root == nullptr)
            return false;

        // The editor must not copy its knob positions into the values while they
        // are being replaced.
        state.beginStateLoad();

        // The names are compared in place (UTF-8, as juce::String would read them):
        // a copy per element and name would be most of a load's cost.
        for (auto* child : root->getChildIterator())
        {
            if (! child->isTextElement())
            {
                const auto& tag = child->getTagName();

                for (int i = 0; i < layout.getKnobCount(); ++i)
                    if (tag.equalsIgnoreCase (juce::StringRef (layout.knobNameRef (i).c_str())))
                        state.setKnobValue (i, child->getAllSubText().getFloatValue());

                for (int j = 0; j < layout.getSwitchCount(); ++j)
                    if (tag.equalsIgnoreCase (juce::StringRef (layout.switchNameRef (j).c_str())))
                        state.setSwitchValue (j, child->getAllSubText().getFloatValue());
            }
        }

        state.setStateChanged();
        state.endStateLoad();
        return true;
    }
}

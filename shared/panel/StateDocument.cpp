#include "StateDocument.h"

namespace
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    bool isNameStart (juce::juce_wchar c)
    {
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == ':';
    }

    // An upper bound of the element nesting, found without recursion.
    int nestingOf (const juce::String& text)
    {
        int depth = 0, deepest = 0;
        auto p = text.getCharPointer();

        for (auto c = p.getAndAdvance(); c != 0; c = p.getAndAdvance())
        {
            if (c == '<')
            {
                const auto next = *p;
                if (next == '/')
                    --depth;
                else if (isNameStart (next))
                    deepest = juce::jmax (deepest, ++depth);
            }
            else if (c == '/' && *p == '>')
            {
                --depth;
            }
        }

        return deepest;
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

        const auto text = juce::String::fromUTF8 (bytes + 8, juce::jmin (size - 8, declaredLength));
        if (nestingOf (text) > deepestNesting)
            return false;

        const auto root = juce::parseXML (text);
        if (root == nullptr)
            return false;

        for (auto* child : root->getChildIterator())
        {
            if (! child->isTextElement())
            {
                const auto& tag = child->getTagName();

                for (int i = 0; i < layout.getKnobCount(); ++i)
                    if (tag.equalsIgnoreCase (juce::String (layout.knobNameRef (i))))
                        state.setKnobValue (i, child->getAllSubText().getFloatValue());

                for (int j = 0; j < layout.getSwitchCount(); ++j)
                    if (tag.equalsIgnoreCase (juce::String (layout.switchNameRef (j))))
                        state.setSwitchValue (j, child->getAllSubText().getFloatValue());
            }
        }

        state.setStateChanged();
        return true;
    }
}

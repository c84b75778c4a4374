#include "StateDocument.h"

#include "Utf8.h"
#include "statereader/FloatValue.h"
#include "statereader/XmlSubsetReader.h"

#include <cstring>
#include <vector>

namespace
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    using StateReader::Byte;

    // A name as the code points a case-blind comparison sees.
    void foldInto (std::vector<juce::juce_wchar>& out, const Byte* p, const Byte* end)
    {
        while (p < end)
            out.push_back (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) Utf8::readChecked (p)));
    }

    // The values a document sets, kept until the whole document has been read:
    // each child of the root to every control of its name, compared ignoring case.
    class ControlValues : public StateReader::XmlSubsetReader::ChildListener
    {
    public:
        struct Pending
        {
            float value = 0.0f;
            bool isSet = false;
        };

        explicit ControlValues (const PanelLayout& layoutToUse)
            : pending ((size_t) (layoutToUse.getKnobCount() + layoutToUse.getSwitchCount())),
              layout (layoutToUse)
        {
        }

        // The knobs' first, then the switches'.
        std::vector<Pending> pending;

        // The child's whole text, read as JUCE's getFloatValue reads it, goes to
        // every control of its name.
        void childRead (const Byte* name, size_t nameLength, const std::string& text) override
        {
            if (foldedNames.empty() && ! pending.empty())
                foldNames();

            foldedTag.clear();
            foldInto (foldedTag, name, name + nameLength);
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
                        value = StateReader::floatValueOf (text);
                        valueRead = true;
                    }
                    slot = { value, true };
                }
                at += length + 1;
            }
        }

    private:
        const PanelLayout& layout;
        std::vector<juce::juce_wchar> foldedNames;  // every control's, each after its length
        std::vector<juce::juce_wchar> foldedTag;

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

        ControlValues values (layout);
        StateReader::XmlSubsetReader reader (text, zero != nullptr ? zero : text + textLength, values);
        if (! reader.readDocument())
            return false;

        // The editor must not copy its knob positions into the values while they
        // are being replaced.
        state.beginStateLoad();

        const int knobs = layout.getKnobCount();
        for (int slot = 0; slot < (int) values.pending.size(); ++slot)
        {
            const auto& value = values.pending[(size_t) slot];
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

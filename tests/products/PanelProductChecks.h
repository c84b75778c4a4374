/*
 * Each helper works on its own, with no shared state except inside DialogCloser. expectTable first
 * asserts the three row counts, then compares every knob, switch and click area field by field,
 * each under a trace naming its kind and index. savedElements and savedState both start from
 * getStateInformation; document builds the reverse, a "Root" element with one text child per
 * value, packed with copyXmlToBinary. DialogCloser only acts while its owner pumps the message
 * loop, because it runs on a 20 ms timer.
 */
#pragma once

// Checks the product test executables share: a product's table read back through
// the layout's getters, its saved documents, and the update dialogs its editor
// shows. Used with the editor test support (a window on the X server).
#include "../editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace productChecks
{
    // The fields follow the order the brace initialisers at call sites use, and steps and stepped
    // are checked independently of each other.
    struct Knob { const char* name; int x, y, w, h, steps; bool stepped; };
    struct Switch { const char* name; int x, y, w, h, positions; };
    // switchIndex is the index of the switch the click area belongs to, and action is compared as
    // a plain int.
    struct Hotspot { int switchIndex, action, x, y, w, h; };

    // Every row as the layout's getters give it, in table order.
    inline void expectTable (const PanelLayout& layout, const std::vector<Knob>& knobs,
                             const std::vector<Switch>& switches, const std::vector<Hotspot>& hotspots)
    {
        // ASSERT returns at the first count mismatch, so the loops below never ask the layout for
        // a row index it lacks.
        ASSERT_EQ (layout.getKnobCount(), (int) knobs.size());
        ASSERT_EQ (layout.getSwitchCount(), (int) switches.size());
        ASSERT_EQ (layout.getHotspotCount(), (int) hotspots.size());

        for (int i = 0; i < (int) knobs.size(); ++i)
        {
            const auto& k = knobs[(size_t) i];
            SCOPED_TRACE ("knob " + std::to_string (i));
            EXPECT_EQ (layout.getKnobName (i), k.name);
            // Comparing whole rectangles puts all four numbers of both sides into a single failure
            // message.
            EXPECT_EQ (juce::Rectangle<int> (layout.getKnobX (i), layout.getKnobY (i), layout.getKnobW (i), layout.getKnobH (i)),
                       juce::Rectangle<int> (k.x, k.y, k.w, k.h));
            EXPECT_EQ (layout.getKnobSteps (i), k.steps);
            EXPECT_EQ (layout.isKnobStepped (i), k.stepped);
        }

        for (int j = 0; j < (int) switches.size(); ++j)
        {
            const auto& s = switches[(size_t) j];
            SCOPED_TRACE ("switch " + std::to_string (j));
            EXPECT_EQ (layout.getSwitchName (j), s.name);
            EXPECT_EQ (juce::Rectangle<int> (layout.getSwitchX (j), layout.getSwitchY (j), layout.getSwitchW (j), layout.getSwitchH (j)),
                       juce::Rectangle<int> (s.x, s.y, s.w, s.h));
            // The switch's number of positions is read through getSwitchSteps.
            EXPECT_EQ (layout.getSwitchSteps (j), s.positions);
        }

        for (int k = 0; k < (int) hotspots.size(); ++k)
        {
            const auto& h = hotspots[(size_t) k];
            SCOPED_TRACE ("click area " + std::to_string (k));
            EXPECT_EQ (layout.getHotspotSwitch (k), h.switchIndex);
            EXPECT_EQ (layout.getHotspotAction (k), h.action);
            EXPECT_EQ (juce::Rectangle<int> (layout.getHotspotX (k), layout.getHotspotY (k), layout.getHotspotW (k), layout.getHotspotH (k)),
                       juce::Rectangle<int> (h.x, h.y, h.w, h.h));
        }
    }

    // The child elements of a saved state: name and text, in document order.
    inline std::vector<std::pair<std::string, std::string>> savedElements (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock bytes;
        processor.getStateInformation (bytes);
        std::vector<std::pair<std::string, std::string>> elements;
        // If the bytes are not XML packed by copyXmlToBinary, getXmlFromBinary returns null and
        // the result stays empty.
        if (auto root = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize()))
            for (auto* child : root->getChildIterator())
                elements.emplace_back (child->getTagName().toStdString(), child->getAllSubText().toStdString());
        return elements;
    }

    // Each value is written through juce::String (double), so 0.5 becomes the text "0.5".
    inline juce::MemoryBlock document (const std::vector<std::pair<const char*, double>>& values)
    {
        juce::XmlElement root ("Root");
        for (const auto& [name, value] : values)
            root.createNewChildElement (name)->addTextElement (juce::String (value));
        juce::MemoryBlock bytes;
        juce::AudioProcessor::copyXmlToBinary (root, bytes);
        return bytes;
    }

    inline juce::MemoryBlock savedState (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock bytes;
        processor.getStateInformation (bytes);
        return bytes;
    }

    // Notes the title of every update dialog that opens and closes it with 0, as
    // "Cancel" or the window's close would.
    class DialogCloser : private juce::Timer
    {
    public:
        // The callbacks run on the message thread, so a dialog is only closed while the test pumps
        // messages.
        DialogCloser() { startTimer (20); }
        ~DialogCloser() override { stopTimer(); }

        const std::vector<juce::String>& titles() const noexcept { return seen; }

    private:
        void timerCallback() override
        {
            // Only an AlertWindow is handled, and any other modal component is left alone.
            auto* modal = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            // closing holds the last window closed, so a window still modal while it leaves its
            // modal state is not counted twice; the SafePointer becomes null once that window is
            // deleted.
            if (modal == nullptr || ! modal->isShowing() || modal == closing.getComponent())
                return;
            closing = modal;
            seen.push_back (modal->getName());
            modal->exitModalState (0);
        }

        std::vector<juce::String> seen;
        juce::Component::SafePointer<juce::Component> closing;
    };
}

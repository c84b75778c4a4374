/*
 * Times saving and loading each product's state against JUCE's XML-to-binary helpers on an
 * equivalent tree. Each processor first gets values that are not the defaults, and its saved block
 * is taken once. Save and load are then compared with alternating samples. Afterwards each side is
 * run 200 times under an allocation count. Each product gets two rows: save, labelled with the
 * block's size, and load.
 */
#include "AllocationHook.h"
#include "PanelBench.h"

#include <cstdio>

namespace panelbench
{
    namespace
    {
        // Values that are not the defaults, with a fraction, as a session holds them.
        void setSessionValues (PanelAudioProcessor& processor)
        {
            auto& state = *processor.getPanelState();
            for (int i = 0; i < state.getKnobCount(); ++i)
                state.setKnobValue (i, 0.125f + 0.37f * (float) i);
            for (int j = 0; j < state.getSwitchCount(); ++j)
                state.setSwitchValue (j, j % 2 == 0 ? 1.0f : 0.5f);
        }

        // The same tree as a plain JUCE plug-in would build it.
        std::unique_ptr<juce::XmlElement> sameTree (const PanelAudioProcessor& processor)
        {
            const auto& layout = *processor.getPanelLayout();
            const auto& state = *processor.getPanelState();
            auto root = std::make_unique<juce::XmlElement> ("Root");
            // One child element per knob and per switch, named after the control, with its value
            // as text.
            for (int i = 0; i < layout.getKnobCount(); ++i)
                root->createNewChildElement (juce::String (layout.knobNameRef (i)))
                    ->addTextElement (juce::String (state.getKnobValue (i)));
            for (int j = 0; j < layout.getSwitchCount(); ++j)
                root->createNewChildElement (juce::String (layout.switchNameRef (j)))
                    ->addTextElement (juce::String (state.getSwitchValue (j)));
            return root;
        }

        std::string perCall (std::uint64_t count, int calls)
        {
            char text[32];
            // For example, 460 allocations over 200 calls give "2.3".
            std::snprintf (text, sizeof (text), "%.1f", (double) count / calls);
            return text;
        }
    }

    void stateCalls (std::ostream& out)
    {
        bench::Table table ("4. State save and load (goal: at most 1.2 x JUCE's copyXmlToBinary / getXmlFromBinary)",
                            { "product", "call", "ours (median)", "floor (median)", "ratio", "goal",
                              "allocations ours / floor" });

        for (const auto& product : benchProducts())
        {
            if (! bench::wanted ("state/" + product.name))
                continue;

            bench::progress ("state: " + product.name);
            auto processor = product.make();
            setSessionValues (*processor);

            juce::MemoryBlock saved;
            // This one block feeds every load, so both sides parse the same bytes.
            processor->getStateInformation (saved);

            // Save: our document against building the same tree and JUCE's writer.
            auto save = bench::compare (
                bench::looped ([&] { juce::MemoryBlock block; processor->getStateInformation (block); }),
                bench::looped ([&] { juce::MemoryBlock block; juce::AudioProcessor::copyXmlToBinary (*sameTree (*processor), block); }));

            // Load: our checks, parse and lookup against JUCE's reader and one value
            // read per element.
            float values[512] {};
            auto load = bench::compare (
                bench::looped ([&] { processor->setStateInformation (saved.getData(), (int) saved.getSize()); }),
                bench::looped ([&]
                {
                    if (auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize()))
                    {
                        // n & 511 wraps the index into values' 512 slots. Storing the values keeps
                        // the reads from being dropped.
                        int n = 0;
                        for (auto* child : xml->getChildIterator())
                            values[n++ & 511] = child->getAllSubText().getFloatValue();
                    }
                }));

            // Each count covers 200 calls. perCall divides by the same number.
            constexpr int calls = 200;
            std::uint64_t ours[2], floors[2];
            {
                const allocations::Scope s;
                for (int i = 0; i < calls; ++i) { juce::MemoryBlock block; processor->getStateInformation (block); }
                ours[0] = s.count();
            }
            {
                const allocations::Scope s;
                for (int i = 0; i < calls; ++i) { juce::MemoryBlock block; juce::AudioProcessor::copyXmlToBinary (*sameTree (*processor), block); }
                floors[0] = s.count();
            }
            {
                const allocations::Scope s;
                for (int i = 0; i < calls; ++i) processor->setStateInformation (saved.getData(), (int) saved.getSize());
                ours[1] = s.count();
            }
            {
                const allocations::Scope s;
                for (int i = 0; i < calls; ++i)
                    if (auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize()))
                        for (auto* child : xml->getChildIterator())
                            values[0] += child->getAllSubText().getFloatValue();
                floors[1] = s.count();
            }

            // The size of the saved block is shown in the save row's label.
            const auto bytes = " (" + std::to_string (saved.getSize()) + " bytes)";
            table.add ({ product.name, "save" + bytes, bench::formatSeconds (save.measured.median),
                         bench::formatSeconds (save.floor.median), bench::formatRatio (save.ratio()),
                         bench::verdict (save.ratio(), 1.2), perCall (ours[0], calls) + " / " + perCall (floors[0], calls) });
            table.add ({ product.name, "load", bench::formatSeconds (load.measured.median),
                         bench::formatSeconds (load.floor.median), bench::formatRatio (load.ratio()),
                         bench::verdict (load.ratio(), 1.2), perCall (ours[1], calls) + " / " + perCall (floors[1], calls) });
        }

        table.write (out);
    }
}

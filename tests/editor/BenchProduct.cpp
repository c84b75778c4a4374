/*
 * Defines the bench product: a panel table with one knob, a three-position and a two-position
 * switch, and seven click areas, plus in-memory PNG film strips in which every frame is one flat
 * colour. Bench::product makes the strips once, on its first call, and returns a static
 * PanelProduct that points into them; the background bytes are a plain string, not a JPEG.
 * BenchProcessor hands that product to PanelAudioProcessor, and createEditor builds a PanelEditor
 * from the processor's layout and state.
 */
#include "BenchProduct.h"

#include "panel/PanelEditor.h"

namespace
{
    const KnobRow knobs[] = {
        { "Steps", 20, 20, 40, 40, 4, true },
    };

    const SwitchRow switches[] = {
        { "Three", 80, 10, 30, 60, 3 },
        { "Two",  140, 10, 30, 60, 2 },
    };

    // Rows are in the order of Bench::Rows, and the first field is the switch index from
    // Bench::Switches. The row with action 7 is the one Rows calls threeUnknownAction.
    const HotspotRow hotspots[] = {
        { 0, switchUp,      80, 10, 30, 10 },
        { 0, switchToggle,  80, 20, 30, 10 },
        { 0, switchDown,    80, 30, 30, 10 },
        { 0, switchMiddle,  80, 40, 30, 10 },
        { 0, 7,             80, 50, 30, 10 },
        { 1, switchMiddle, 140, 10, 30, 10 },
        { 1, switchToggle, 140, 20, 30, 10 },
    };

    const PanelTable table { "EditorBench", 200, 100, knobs, (int) std::size (knobs),
                             switches, (int) std::size (switches), hotspots, (int) std::size (hotspots) };

    const juce::Colour colours[] = { juce::Colour (0xffff0000), juce::Colour (0xff00ff00),
                                     juce::Colour (0xff0000ff), juce::Colour (0xffffff00) };

    // A strip of square frames, each filled with its own colour, as PNG bytes.
    juce::MemoryBlock makeStrip (int frames)
    {
        // Frame f fills rows f·8 to f·8+7 of an 8-pixel-wide strip, so 4 frames make an 8×32
        // image. Only four colours exist, so frames must not exceed 4.
        const int side = 8;
        juce::Image strip (juce::Image::ARGB, side, side * frames, true);
        {
            // Scoped so the Graphics context is gone before the image is written as PNG.
            juce::Graphics g (strip);
            for (int f = 0; f < frames; ++f)
            {
                g.setColour (colours[f]);
                g.fillRect (0, f * side, side, side);
            }
        }

        juce::MemoryBlock bytes;
        juce::MemoryOutputStream out (bytes, false);
        juce::PNGImageFormat().writeImageToStream (strip, out);
        out.flush();
        return bytes;
    }

    EmbeddedImage embed (const juce::MemoryBlock& bytes) { return { bytes.getData(), (int) bytes.getSize() }; }

    const char notAPhotograph[] = "not a JPEG";
}

const PanelProduct& Bench::product()
{
    // Static because embed keeps only a pointer and size into these blocks, so they must outlive
    // the static product.
    static const juce::MemoryBlock knob4 = makeStrip (4), switch3 = makeStrip (3), switch2 = makeStrip (2);

    static const KnobStripChoice choices[] = { { 4, 4 } };
    static const KnobStripRule knobStrips { choices, (int) std::size (choices), 4 };

    static const PanelProduct bench {
        .pluginName = "EditorBench",
        .table = table,
        .knobStrips = knobStrips,
        .background = { notAPhotograph, (int) sizeof (notAPhotograph) },
        .strips = { { .image = embed (knob4), .knobFrames = 4 },
                    { .image = embed (switch3), .switchPositions = 3 },
                    { .image = embed (switch2), .switchPositions = 2 } },
        .updateObjects = PanelProduct::UpdateObjects::onePerEditor,
    };
    return bench;
}

juce::Colour Bench::frameColour (int frame)
{
    // frame must be 0 to 3, the range of colours.
    return colours[frame];
}

BenchProcessor::BenchProcessor() : PanelAudioProcessor (Bench::product()) {}

juce::AudioProcessorEditor* BenchProcessor::createEditor()
{
    return new PanelEditor (*this, getPanelLayout(), getPanelState());
}

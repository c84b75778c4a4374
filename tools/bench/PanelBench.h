#pragma once

// The in-process figures: the products' own code linked into the program, the
// editor in a real window on the X server.
#include "Harness.h"
#include "Products.h"

#include "panel/PanelEditor.h"

#include <ostream>

namespace panelbench
{
    // The two sizes every panel figure is taken at.
    struct Size
    {
        const char* name;
        float scale;
    };
    inline constexpr Size sizes[] { { "XS", 0.0f }, { "XL", 1.0f } };

    // Makes the editor as a host does and shows it in a window of its own; returns
    // after its first paint has been done.
    PanelEditor* openInWindow (PanelAudioProcessor&);

    // Where the last openInWindow spent its time.
    struct OpenPhases
    {
        double constructor = 0, window = 0, firstPaint = 0;
    };
    const OpenPhases& lastOpenPhases();
    void closeEditor (PanelAudioProcessor&, PanelEditor*);
    void pump (int milliseconds);

    // The decoded images of a product, as JUCE's image formats alone give them.
    struct DecodedImages
    {
        juce::Image photograph;
        std::vector<juce::Image> strips;
    };
    DecodedImages decodeImages (const PanelProduct&);
    std::vector<juce::Image> decodeStrips (const PanelProduct&);
    std::size_t pixelBytes (const juce::Image&);

    // The settings file and the instance's scale set for the next editor to open at this size.
    void prepareScale (const BenchHome&, PanelAudioProcessor&, const Size&);

    void editorOpen (const BenchHome&, std::ostream&);
    void editorMemory (const BenchHome&, std::ostream&);
    void realTimeCalls (const BenchHome&, std::ostream&);
    void stateCalls (std::ostream&);
    void repaint (const BenchHome&, std::ostream&);
}

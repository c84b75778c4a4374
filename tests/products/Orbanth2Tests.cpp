// Orbanth2 as its processor makes it: the frames and ranges its editor gives the
// knobs, a knob without a strip, presses on the Bypass click areas through the real
// window, the controls at XL and documents of other products. Its table, strips,
// sizes, fresh document and update checks are tested with every product's
// (ProductTableTests), its settings file with Falder's (Orbanth2FalderSettingsTests).
#include "ProductTestSupport.h"

#include "Orbanth2AudioProcessor.h"
#include "Orbanth2Panel.h"
#include "SaffelAudioProcessor.h"
#include "VelmoraAudioProcessor.h"

#include <map>

using namespace productTests;

namespace
{
    class Orbanth2 : public ProductTest {};

    std::unique_ptr<PanelAudioProcessor> orbanth2() { return std::make_unique<Orbanth2AudioProcessor>(); }
}

TEST_F (Orbanth2, FramesAndRangesByStepCount)
{
    OpenPanel panel (orbanth2());

    struct Expected { int control; int frames; double maximum, interval; };
    const double timingInterval = (double) (1.0f / 11.0f);
    const Expected knobs[] = {
        { 0, 11,  1.0, timingInterval },
        { 1, 41, 10.0, 0.0 },
        { 2,  3, 10.0, 0.0 },
        { 3, 41, 10.0, 0.0 },
        { 4, 41, 10.0, 0.0 },
        { 5, 41, 10.0, 0.0 },
        { 6, 41, 10.0, 0.0 },
    };
    for (const auto& e : knobs)
    {
        SCOPED_TRACE (panel.layout().getKnobName (e.control));
        expectKnobRange (panel.editor().getKnob (e.control), e.frames, e.maximum, e.interval);
    }
}

TEST_F (Orbanth2, TimingPositionsAndFluxModeFrames)
{
    OpenPanel panel (orbanth2());

    // Twelve positions k/11; the 11-frame strip shows frame 0 for the two lowest.
    auto& timing = panel.editor().getKnob (0);
    const int timingFrames[] = { 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    for (int k = 0; k <= 11; ++k)
    {
        timing.setValue (k / 11.0, juce::sendNotificationSync);
        EXPECT_EQ (timing.getFrameToDraw(), timingFrames[k]) << "position " << k;
        EXPECT_FLOAT_EQ (panel.state().getKnobValue (0), (float) timing.getValue());
    }
    timing.setValue (0.53, juce::sendNotificationSync);
    EXPECT_EQ (timing.getValue(), 6 * (double) (1.0f / 11.0f)) << "snaps to the nearest of the twelve positions";

    // Continuous over 0 to 10 on the 3-frame strip.
    auto& fluxMode = panel.editor().getKnob (2);
    const std::pair<double, int> fluxFrames[] = { { 0.0, 0 }, { 4.999, 0 }, { 5.0, 1 }, { 9.999, 1 }, { 10.0, 2 } };
    for (const auto& [value, frame] : fluxFrames)
    {
        fluxMode.setValue (value, juce::sendNotificationSync);
        EXPECT_EQ (fluxMode.getFrameToDraw(), frame) << "at " << value;
        EXPECT_FLOAT_EQ (panel.state().getKnobValue (2), (float) value);
    }
}

namespace
{
    // Orbanth2 with Timing given a step count the strip choice does not list.
    const PanelProduct& unlistedStepsProduct()
    {
        static std::vector<KnobRow> knobs (orbanth2PanelTable().knobs, orbanth2PanelTable().knobs + orbanth2PanelTable().knobCount);
        static const PanelTable table = [&]
        {
            knobs[0].steps = 9;
            auto t = orbanth2PanelTable();
            t.knobs = knobs.data();
            return t;
        }();
        static const PanelProduct p = withTable (orbanth2Product(), table);
        return p;
    }
}

TEST_F (Orbanth2, KnobWithUnlistedStepCountDrawsNothingButTurnsAndStores)
{
    OpenPanel panel (std::make_unique<ProbeProcessor> (unlistedStepsProduct()));
    ASSERT_TRUE (panel.bringToFront());
    ASSERT_TRUE (panel.waitForTick());   // mapped, focused and ticking before the first press

    auto& knob = panel.editor().getKnob (0);
    EXPECT_FALSE (knob.getFilmStrip().isValid());
    EXPECT_EQ (knob.getFrameToDraw(), -1);

    const auto picture = knob.createComponentSnapshot (knob.getLocalBounds(), false, 1.0f);
    bool anyPixel = false;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            anyPixel = anyPixel || picture.getPixelAt (x, y).getAlpha() != 0;
    EXPECT_FALSE (anyPixel);

    // A real upward drag turns it.
    const auto centre = panel.screenCentre (knob);
    ASSERT_EQ (Xdotool::run (pointerAt (centre) + " sleep 0.1 mousedown 1 sleep 0.1 "
                             + pointerAt (centre.translated (0, -20)) + " sleep 0.1 "
                             + pointerAt (centre.translated (0, -60)) + " sleep 0.1 mouseup 1"), 0);
    ASSERT_TRUE (pumpUntil ([&] { return knob.getValue() > 0.0; }));

    EXPECT_FLOAT_EQ (panel.state().getKnobValue (0), (float) knob.getValue());
    const auto elements = savedElements (panel.processor());
    ASSERT_FALSE (elements.empty());
    EXPECT_EQ (elements[0].first, "Timing");
    EXPECT_EQ (elements[0].second, juce::String ((float) knob.getValue()).toStdString());
}

TEST_F (Orbanth2, BypassClickAreasThroughTheRealWindow)
{
    OpenPanel panel (orbanth2());
    ASSERT_TRUE (panel.bringToFront());
    ASSERT_TRUE (panel.waitForTick());   // mapped, focused and ticking before the first press
    auto& bypass = panel.editor().getSwitch (0);

    // picture: what a drag left the switch showing before the press (-1: as stored).
    struct Press { int row; double picture; float expected; };
    const Press presses[] = {
        { 1, -1.0, 1.0f },      // toggle from 0
        { 1, -1.0, 0.0f },      // and back
        { 0, -1.0, 1.0f },      // up
        { 2,  1.0, 0.0f },      // down, whatever it shows
        { 0,  0.0, 1.0f },      // up, whatever it shows
    };
    for (const auto& press : presses)
    {
        SCOPED_TRACE ("row " + std::to_string (press.row));
        if (press.picture >= 0.0)
            bypass.setValue (press.picture, juce::dontSendNotification);

        ASSERT_EQ (pressAt (panel.screenCentre (panel.editor().getHotspot (press.row))), 0);
        ASSERT_TRUE (pumpUntil ([&] { return bypass.getValue() == (double) press.expected; }));
        EXPECT_EQ (panel.state().getSwitchValue (0), press.expected);
    }
}

TEST_F (Orbanth2, AtXLEveryControlIsTwiceItsTableSize)
{
    OpenPanel panel (orbanth2());
    panel.state().setScale (1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return panel.editor().getWidth() == 1600; }));

    EXPECT_EQ (panel.editor().getSwitch (0).getBounds(), juce::Rectangle<int> (126, 30, 120, 120));
    EXPECT_EQ (panel.editor().getKnob (0).getBounds(), juce::Rectangle<int> (280, 30, 126, 126));
    EXPECT_EQ (panel.editor().getHotspot (2).getBounds(), juce::Rectangle<int> (156, 100, 70, 30));
}

TEST_F (Orbanth2, DocumentsOfOtherProductsSetOnlyTheNamesTheyShare)
{
    // Documents as the other plug-ins save them, every value distinct and not 0.25.
    SaffelAudioProcessor saffel;
    VelmoraAudioProcessor velmora;
    for (PanelAudioProcessor* other : { (PanelAudioProcessor*) &saffel, (PanelAudioProcessor*) &velmora })
    {
        auto& s = *other->getPanelState();
        for (int i = 0; i < s.getKnobCount(); ++i)
            s.setKnobValue (i, 1.0f + (float) i);
        for (int j = 0; j < s.getSwitchCount(); ++j)
            s.setSwitchValue (j, 1.0f);
    }

    struct Case { PanelAudioProcessor* other; std::vector<std::string> taken; };
    const Case cases[] = {
        { &saffel, { "Threshold", "Ratio", "Output", "Bypass" } },
        { &velmora, { "Bypass" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.other->getName());
        std::map<std::string, std::string> otherValues;
        for (const auto& [tag, text] : savedElements (*c.other))
            otherValues[tag] = text;

        Orbanth2AudioProcessor processor;
        auto& state = *processor.getPanelState();
        for (int i = 0; i < 7; ++i)
            state.setKnobValue (i, 0.25f);
        state.setSwitchValue (0, 0.25f);

        loadState (processor, savedState (*c.other));
        EXPECT_TRUE (state.consumeStateChanged());

        for (const auto& [tag, text] : savedElements (processor))
        {
            const bool taken = std::find (c.taken.begin(), c.taken.end(), tag) != c.taken.end();
            EXPECT_EQ (text, taken ? otherValues[tag] : "0.25") << tag;
        }
    }
}

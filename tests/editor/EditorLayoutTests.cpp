// The editor laid out on a real window: sizes and control rectangles at every scale,
// the children's order, the click-area actions the timer applies, state loads and
// knob turns, with real mouse drags where the picture matters.
#include "BenchProduct.h"
#include "OpenPanel.h"
#include "SettingsHome.h"
#include "StateDocumentText.h"
#include "Waits.h"
#include "Xdotool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace
{
    // trunc(c x (1 + s)); every scale used here is exact in binary, so any
    // arithmetic gives the panel's own result.
    int at (int length, double scale) { return (int) std::floor (length * (1.0 + scale)); }

    // Each of x, y, width and height goes through at() on its own, so the expected width is never
    // the difference of two truncated edges.
    juce::Rectangle<int> scaledRect (int x, int y, int w, int h, double s)
    {
        return { at (x, s), at (y, s), at (w, s), at (h, s) };
    }

    // Checks the editor's size and every knob, switch and click-area rectangle against the
    // layout's base numbers scaled by s. Each failure names its control, and EXPECT rather than
    // ASSERT reports every wrong control, not just the first.
    void expectLaidOutAt (const OpenPanel& panel, double s)
    {
        const auto& layout = panel.layout();
        auto& editor = panel.editor();

        EXPECT_EQ (editor.getWidth(), at (layout.getBaseWidth(), s));
        EXPECT_EQ (editor.getHeight(), at (layout.getBaseHeight(), s));

        for (int i = 0; i < layout.getKnobCount(); ++i)
            EXPECT_EQ (editor.getKnob (i).getBounds(),
                       scaledRect (layout.getKnobX (i), layout.getKnobY (i), layout.getKnobW (i), layout.getKnobH (i), s))
                << "knob " << layout.getKnobName (i);

        for (int j = 0; j < layout.getSwitchCount(); ++j)
            EXPECT_EQ (editor.getSwitch (j).getBounds(),
                       scaledRect (layout.getSwitchX (j), layout.getSwitchY (j), layout.getSwitchW (j), layout.getSwitchH (j), s))
                << "switch " << layout.getSwitchName (j);

        for (int k = 0; k < layout.getHotspotCount(); ++k)
            EXPECT_EQ (editor.getHotspot (k).getBounds(),
                       scaledRect (layout.getHotspotX (k), layout.getHotspotY (k), layout.getHotspotW (k), layout.getHotspotH (k), s))
                << "click area " << k;
    }

    // Back to front: the switches last to first, the knobs, the click areas.
    std::vector<juce::Component*> expectedOrder (const OpenPanel& panel)
    {
        std::vector<juce::Component*> order;
        // `--j >= 0` runs j from count − 1 down to 0, so the last switch comes first.
        for (int j = panel.layout().getSwitchCount(); --j >= 0;)
            order.push_back (&panel.editor().getSwitch (j));
        for (int i = 0; i < panel.layout().getKnobCount(); ++i)
            order.push_back (&panel.editor().getKnob (i));
        for (int k = 0; k < panel.layout().getHotspotCount(); ++k)
            order.push_back (&panel.editor().getHotspot (k));
        return order;
    }

    // Index 0 is painted first and so lies at the back; the list reads back to front.
    std::vector<juce::Component*> childOrder (const juce::Component& c)
    {
        std::vector<juce::Component*> order;
        for (int i = 0; i < c.getNumChildComponents(); ++i)
            order.push_back (c.getChildComponent (i));
        return order;
    }

    // Draws the control without its children at scale 1. The middle pixel shows which film-strip
    // frame it currently draws.
    juce::Colour centrePixel (juce::Component& c)
    {
        const auto snapshot = c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f);
        return snapshot.getPixelAt (snapshot.getWidth() / 2, snapshot.getHeight() / 2);
    }

    std::unique_ptr<juce::XmlElement> savedState (PanelAudioProcessor& processor)
    {
        juce::MemoryBlock bytes;
        processor.getStateInformation (bytes);
        return juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
    }

    // One SettingsHome per test, built before the test body and destroyed after it.
    class EditorLayout : public ::testing::Test
    {
    protected:
        SettingsHome home;
    };
}

TEST_F (EditorLayout, OpensAtBaseSizeWithoutSettingsAndWritesTheScale)
{
    // No settings file has been written, so the editor falls back to scale 0 and records it as
    // "0".
    OpenPanel panel;
    ASSERT_TRUE (panel.isOpen());
    expectLaidOutAt (panel, 0.0);
    EXPECT_EQ (home.readSettings ("Velmora"), "0");
}

// The editor's sizes and the settings file at each scale, for every product, are in
// the product table test (tests/products).
TEST_F (EditorLayout, EveryControlFollowsEachMenuScaleAtTheNextTick)
{
    // Each case follows on from the one before and changes the scale, so a layout left over from
    // the previous case fails the comparison.
    struct Case { int item; double scale; };
    const Case cases[] = {
        { PluginMouseListener::sizeXL, 1.0 },
        { PluginMouseListener::sizeL,  0.75 },
        { PluginMouseListener::sizeM,  0.5 },
        { PluginMouseListener::sizeS,  0.25 },
        { PluginMouseListener::sizeXS, 0.0 },
    };

    OpenPanel panel;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        // The menu choice only writes the scale into the shared state; the editor picks it up on
        // its timer, hence the wait before checking.
        PluginMouseListener::applyMenuChoice (c.item, panel.state());
        ASSERT_TRUE (panel.waitForTick());
        expectLaidOutAt (panel, c.scale);
    }
}

TEST_F (EditorLayout, RectanglesAreTruncatedTowardZero)
{
    // Literal rectangles, independent of at(), so the same rounding mistake in the helper and the
    // panel cannot pass unnoticed.
    struct Case { double scale; juce::Rectangle<int> lowBoost, clickAreaRow0; };
    const Case cases[] = {
        { 0.25, { 141, 17, 62, 62 }, { 100, 16, 43, 18 } },
        { 0.75, { 197, 24, 87, 87 }, { 140, 22, 61, 26 } },
    };

    OpenPanel panel;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        // Sets the state's scale directly, without going through the menu.
        panel.state().setScale ((float) c.scale);
        ASSERT_TRUE (panel.waitForTick());
        EXPECT_EQ (panel.editor().getKnob (0).getBounds(), c.lowBoost);
        EXPECT_EQ (panel.editor().getHotspot (0).getBounds(), c.clickAreaRow0);
    }
}

TEST_F (EditorLayout, ScaleFromTheSettingsFileIsUsedUnchanged)
{
    // 3 is above the menu's largest scale of 1.0; the editor must take it as it stands, neither
    // clamping nor rewriting it.
    home.writeSettings ("Velmora", "3");
    OpenPanel panel;

    // Laid out within the constructor, before the first tick.
    EXPECT_EQ (panel.editor().getWidth(), 3200);
    // At scale 3 the factor is 4: a base height of 146 gives 584, just as a base width of 800
    // gives 3200.
    EXPECT_EQ (panel.editor().getHeight(), 584);
    expectLaidOutAt (panel, 3.0);
    EXPECT_EQ (home.readSettings ("Velmora"), "3");
}

TEST_F (EditorLayout, ChildrenLieSwitchesKnobsThenClickAreasFromBackToFront)
{
    OpenPanel panel;
    // The order is checked after construction, after a relayout and for a bench editor;
    // expectedOrder reads each panel's own layout.
    EXPECT_EQ (childOrder (panel.editor()), expectedOrder (panel));

    // A second layout keeps the order.
    panel.state().setScale (0.5f);
    ASSERT_TRUE (panel.waitForTick());
    EXPECT_EQ (childOrder (panel.editor()), expectedOrder (panel));

    OpenPanel bench (std::make_unique<BenchProcessor>());
    EXPECT_EQ (childOrder (bench.editor()), expectedOrder (bench));
}

TEST_F (EditorLayout, ClickAreasOnTwoPositionSwitches)
{
    // shown: the switch's picture before the click (a drag may have moved it away
    // from the stored value, which is 0 in every case).
    struct Case { int row; double shown; float expected; };
    // Read off the cases: the up and down rows ignore the picture. A toggle gives 1 from a shown
    // value below 0.5 and 0 from 0.5 upward (0.2 → 1, 0.5 → 0, 0.7 → 0).
    const Case cases[] = {
        { 0, 0.0, 1.0f },   // up
        { 2, 1.0, 0.0f },   // down
        { 1, 0.0, 1.0f },   // toggle
        { 1, 1.0, 0.0f },
        { 1, 0.7, 0.0f },   // dragged
        { 1, 0.2, 1.0f },
        { 1, 0.5, 0.0f },
        { 3, 0.0, 1.0f },   // the second switch's rows
        { 4, 0.0, 1.0f },
        { 5, 1.0, 0.0f },
    };

    OpenPanel panel;
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("row " + std::to_string (c.row) + " from " + std::to_string (c.shown));
        // Rows map to switches through the layout; `1 - s` takes the switches to be numbered 0 and
        // 1.
        const int s = panel.layout().getHotspotSwitch (c.row);
        const int other = 1 - s;
        // The clicked switch is stored at 0 and the other carries a 0.5 marker. The tick puts both
        // pictures at their stored values before the case moves one.
        panel.state().setSwitchValue (s, 0.0f);
        panel.state().setSwitchValue (other, 0.5f);
        panel.state().setStateChanged();
        ASSERT_TRUE (panel.waitForTick());

        // Moves only the picture, as a drag does, leaving the stored 0; the click must act on this
        // shown value.
        panel.editor().getSwitch (s).setValue (c.shown);
        panel.state().postHotspotClick (c.row);
        ASSERT_TRUE (panel.waitForTick());

        EXPECT_EQ (panel.state().getSwitchValue (s), c.expected);
        EXPECT_EQ (panel.editor().getSwitch (s).getValue(), (double) c.expected);
        // An unchanged marker shows the click touched only its own switch.
        EXPECT_EQ (panel.state().getSwitchValue (other), 0.5f);
    }
}

TEST_F (EditorLayout, ClickAreasOnThreePositionSwitchesAndOddActions)
{
    // frame is the film-strip frame the switch must draw after the click, checked by the colour at
    // its centre.
    struct Case { int row; double shown; float expected; int frame; };
    const Case cases[] = {
        { Bench::threeUp,            0.0,    1.0f, 2 },
        { Bench::threeDown,          1.0,    0.0f, 0 },
        { Bench::threeMiddle,        1.0,    0.5f, 1 },
        { Bench::threeUnknownAction, 0.0,    0.5f, 1 },
        { Bench::threeToggle,        0.0,    0.5f, 1 },
        { Bench::threeToggle,        0.5,    1.0f, 2 },
        { Bench::threeToggle,        1.0,    0.0f, 0 },
        { Bench::threeToggle,        0.7,    0.0f, 0 },   // dragged
        { Bench::threeToggle,        0.2,    0.5f, 1 },
        { Bench::threeToggle,        0.333f, 0.0f, 0 },   // the boundary itself
        { Bench::twoMiddle,          1.0,    0.5f, 0 },   // a 2-position switch in the middle shows its first frame
        { Bench::twoToggle,          0.5,    0.0f, 0 },
    };

    // These rows come from Bench, so the editor runs over a BenchProcessor.
    OpenPanel panel (std::make_unique<BenchProcessor>());
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("row " + std::to_string (c.row) + " from " + std::to_string (c.shown));
        const int s = panel.layout().getHotspotSwitch (c.row);
        auto& control = panel.editor().getSwitch (s);

        // Only the picture is set. The stored value is whatever the previous case left, so the
        // result must follow the picture.
        control.setValue (c.shown);
        panel.state().postHotspotClick (c.row);
        ASSERT_TRUE (panel.waitForTick());

        EXPECT_EQ (panel.state().getSwitchValue (s), c.expected);
        EXPECT_EQ (control.getValue(), (double) c.expected);
        // The colour check proves the picture was redrawn, not just the value set.
        EXPECT_EQ (centrePixel (control), Bench::frameColour (c.frame));
    }
}

TEST_F (EditorLayout, ThreeTogglesWalkAThreePositionSwitchRound)
{
    // Each toggle waits for its tick, so the next click sees the picture the previous one left.
    OpenPanel panel (std::make_unique<BenchProcessor>());
    std::vector<float> seen;
    for (int n = 0; n < 3; ++n)
    {
        panel.state().postHotspotClick (Bench::threeToggle);
        ASSERT_TRUE (panel.waitForTick());
        seen.push_back (panel.state().getSwitchValue (Bench::threePosition));
    }
    EXPECT_EQ (seen, (std::vector<float> { 0.5f, 1.0f, 0.0f }));
}

TEST_F (EditorLayout, UndecodablePhotographLeavesThePanelWhite)
{
    OpenPanel panel (std::make_unique<BenchProcessor>());
    // Samples the editor's top-left 10 × 10; the pixel at (5, 5) must be plain white.
    const auto snapshot = panel.editor().createComponentSnapshot ({ 0, 0, 10, 10 }, false, 1.0f);
    EXPECT_EQ (snapshot.getPixelAt (5, 5), juce::Colours::white);
}

TEST_F (EditorLayout, StateLoadedWhileOpenMovesEveryControlAtTheNextTick)
{
    OpenPanel panel;
    const auto& layout = panel.layout();

    // Values in range, each its own; a few out of range or between steps.
    std::vector<std::pair<const char*, double>> document;
    // expected holds what each knob must show after the load, names the knob names in index order.
    std::vector<double> expected;
    std::vector<std::string> names;
    for (int i = 0; i < layout.getKnobCount(); ++i)
    {
        names.push_back (layout.getKnobName (i));
        const bool stepped = layout.isKnobStepped (i);
        const int steps = layout.getKnobSteps (i);
        // For example, a stepped knob with 4 steps at i = 2 gets (2 % 5) / 4 = 0.5, and an
        // unstepped knob at i = 3 gets 0.5 + 1.5 = 2.0; distinct values expose swapped knobs.
        const double value = stepped ? (double) (i % (steps + 1)) / steps : 0.5 + i * 0.5;
        expected.push_back (value);
    }
    // document keeps c_str() pointers into names, so it is filled only once names has stopped
    // growing; a push_back that reallocated would leave those pointers dangling.
    for (int i = 0; i < layout.getKnobCount(); ++i)
        document.emplace_back (names[(size_t) i].c_str(), expected[(size_t) i]);

    // 12 lies above the 0–10 range. 0.3 lies between steps of 0.25 and snaps to the nearer 0.25. 3
    // lies above a stepped knob's maximum of 1.
    document[0].second = 12.0;   expected[0] = 10.0;    // LowBoost, 0 to 10
    document[2].second = 0.3;    expected[2] = 0.25;    // LowFreq, 4 steps
    document[7].second = 3.0;    expected[7] = 1.0;     // HighFreq, stepped
    // Switch values travel in the same document under their own names.
    document.emplace_back ("Bypass", 1.0);
    document.emplace_back ("Bypass2", 0.5);

    const auto bytes = stateWith (document);
    panel.processor().setStateInformation (bytes.getData(), (int) bytes.getSize());

    // Knob 0 reaching the clamped 10 shows the tick has applied the load. The tolerance covers
    // values that went through the state's floats.
    ASSERT_TRUE (pumpUntil ([&] { return panel.editor().getKnob (0).getValue() == 10.0; }));
    for (int i = 0; i < layout.getKnobCount(); ++i)
        EXPECT_NEAR (panel.editor().getKnob (i).getValue(), expected[(size_t) i], 1e-6) << names[(size_t) i];
    EXPECT_EQ (panel.editor().getSwitch (0).getValue(), 1.0);
    EXPECT_EQ (panel.editor().getSwitch (1).getValue(), 0.5);

    // The knobs' notifications bring the clamped and snapped values back.
    ASSERT_TRUE (pumpUntil ([&] { return panel.state().getKnobValue (0) == 10.0f; }));
    // The state now holds the clamped and snapped values, not the 12, 0.3 and 3 the document
    // carried.
    EXPECT_EQ (panel.state().getKnobValue (2), 0.25f);
    EXPECT_EQ (panel.state().getKnobValue (7), 1.0f);
    for (int i = 0; i < layout.getKnobCount(); ++i)
        EXPECT_NEAR (panel.state().getKnobValue (i), expected[(size_t) i], 1e-6) << names[(size_t) i];
}

// A knob notification still queued when the host loads a state (a knob was just
// turned, or the editor just opened) must not write the old positions over the
// loaded values before the tick applies them.
TEST_F (EditorLayout, AQueuedKnobNotificationDoesNotOverwriteAStateJustLoaded)
{
    OpenPanel panel;
    // After the first tick, the only knob notification still pending is the one queued below.
    ASSERT_TRUE (panel.waitForTick());

    auto& knob = panel.editor().getKnob (3);   // LowWidth, 0 to 10
    // The async notification is delivered during the pumping below, after the state has been
    // loaded.
    knob.setValue (7.5, juce::sendNotificationAsync);   // queued, not yet delivered

    const auto bytes = stateWith ({ { "LowWidth", 2.0 }, { "MidCut", 4.0 } });
    panel.processor().setStateInformation (bytes.getData(), (int) bytes.getSize());

    // Waits for the loaded 2.0 itself; if the queued 7.5 won, the knob would never reach it.
    // MidCut, which has no queued notification, must load too.
    ASSERT_TRUE (pumpUntil ([&] { return knob.getValue() == 2.0; }));
    EXPECT_EQ (panel.editor().getKnob (6).getValue(), 4.0);
    EXPECT_EQ (panel.state().getKnobValue (3), 2.0f);
    EXPECT_EQ (panel.state().getKnobValue (6), 4.0f);
}

TEST_F (EditorLayout, ValuesStoredBeforeOpeningComeBackAsTheKnobsHoldThem)
{
    // held is the value the knob can take: clamped to its range and snapped to its interval (0.3
    // with 4 steps → 0.25, 0.6 → 0.5).
    struct Case { int knob; float stored, held; };
    const Case cases[] = {
        { 0, 12.0f, 10.0f },    // 0 to 10: clamped
        { 2, 0.3f, 0.25f },     // 4 steps: snapped
        { 10, 0.6f, 0.5f },
        { 7, 3.0f, 1.0f },      // stepped: clamped to 1
        { 3, 2.5f, 2.5f },
    };

    OpenPanel panel;
    // With the editor closed, the values are stored with no knob to clamp them; only the new
    // editor brings them into range.
    panel.closeEditor();
    for (const auto& c : cases)
        panel.state().setKnobValue (c.knob, c.stored);

    panel.openEditor();
    // The state's knob 0 turning into 10 shows the new editor's notifications have come back.
    ASSERT_TRUE (pumpUntil ([&] { return panel.state().getKnobValue (0) == 10.0f; }));
    for (const auto& c : cases)
    {
        EXPECT_EQ (panel.editor().getKnob (c.knob).getValue(), (double) c.held) << "knob " << c.knob;
        EXPECT_EQ (panel.state().getKnobValue (c.knob), c.held) << "knob " << c.knob;
    }
}

TEST_F (EditorLayout, EveryControlGetsTheStripAndRangeOfItsStepCount)
{
    struct Case { int steps; int frames; };
    // Maps a step count to its frame count: 10 steps use a 41-frame strip, the others one frame
    // per step. The ASSERT_NE below fails for any knob whose step count the table lacks.
    const Case cases[] = { { 10, 41 }, { 4, 4 }, { 9, 9 }, { 3, 3 } };

    OpenPanel panel;
    const auto& layout = panel.layout();
    std::map<int, juce::ImagePixelData*> stripOfSteps;

    for (int i = 0; i < layout.getKnobCount(); ++i)
    {
        SCOPED_TRACE (layout.getKnobName (i));
        const auto& knob = panel.editor().getKnob (i);
        const int steps = layout.getKnobSteps (i);
        const auto c = std::find_if (std::begin (cases), std::end (cases), [&] (const Case& x) { return x.steps == steps; });
        ASSERT_NE (c, std::end (cases));

        EXPECT_EQ (knob.getFrameCount(), c->frames);
        // The frames are stacked top to bottom, each as tall as the strip is wide.
        EXPECT_EQ (knob.getFilmStrip().getHeight(), knob.getFilmStrip().getWidth() * c->frames);
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);

        if (layout.isKnobStepped (i))
        {
            EXPECT_EQ (knob.getRange(), juce::Range<double> (0.0, 1.0));
            // The interval is computed in float and then widened, so the comparison is exact; 1.0f
            // / 4 gives 0.25.
            EXPECT_EQ (knob.getInterval(), (double) (1.0f / (float) steps));
        }
        else
        {
            EXPECT_EQ (knob.getRange(), juce::Range<double> (0.0, 10.0));
            EXPECT_EQ (knob.getInterval(), 0.0);
        }

        // Decoded once per editor and shared by every control that shows it.
        auto* pixels = knob.getFilmStrip().getPixelData();
        // The first knob with a given step count records its pixel data. emplace leaves an
        // existing entry alone, so for each later knob `known` points at the first one's data,
        // which must be the same pointer.
        auto [known, isNew] = stripOfSteps.emplace (steps, pixels);
        EXPECT_EQ (known->second, pixels);
        (void) isNew;
    }

    for (int j = 0; j < layout.getSwitchCount(); ++j)
    {
        const auto& control = panel.editor().getSwitch (j);
        EXPECT_EQ (control.getFrameCount(), 2);
        EXPECT_EQ (control.getRange(), juce::Range<double> (0.0, 1.0));
        EXPECT_EQ (control.getSliderStyle(), juce::Slider::LinearHorizontal);
    }
    // Both switches must share one decoded strip as well.
    EXPECT_EQ (panel.editor().getSwitch (0).getFilmStrip().getPixelData(),
               panel.editor().getSwitch (1).getFilmStrip().getPixelData());
}

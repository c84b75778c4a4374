// Ystel, the template with one knob and no switch or click area: the knob over the
// slider's 0 to 10, the knob at the five scales, its own settings file apart from the
// maker folder's, documents of other products and presses through the real window.
// Its table, strip, sizes, fresh document and update check are tested with every
// product's (ProductTableTests).
#include "ProductTestSupport.h"

#include "DroskAudioProcessor.h"
#include "VelmoraAudioProcessor.h"
#include "YstelAudioProcessor.h"

using namespace productTests;

namespace
{
    class Ystel : public ProductTest {};

    std::unique_ptr<PanelAudioProcessor> ystel() { return std::make_unique<YstelAudioProcessor>(); }
}

TEST_F (Ystel, OneKnobWithoutARangeOfItsOwn)
{
    OpenPanel panel (ystel());
    auto& editor = panel.editor();
    ASSERT_EQ (editor.getNumChildComponents(), 1) << "the knob is the only child";

    auto& knob = editor.getKnob (0);
    expectKnobRange (knob, 6, 10.0, 0.0);

    const std::pair<double, int> frames[] = {
        { 0.0, 0 }, { 1.99, 0 }, { 2.0, 1 }, { 3.99, 1 }, { 4.0, 2 }, { 6.0, 3 }, { 8.0, 4 }, { 9.99, 4 }, { 10.0, 5 },
    };
    for (const auto& [value, frame] : frames)
    {
        knob.setValue (value, juce::sendNotificationSync);
        EXPECT_EQ (knob.getFrameToDraw(), frame) << "at " << value;
    }

    // Stored as turned: no snapping to six or seven positions.
    knob.setValue (3.3, juce::sendNotificationSync);
    EXPECT_EQ (panel.state().getKnobValue (0), 3.3f);
    EXPECT_EQ (savedElements (panel.processor()),
               (std::vector<std::pair<std::string, std::string>> { { "InputL", "3.3" } }));
}

TEST_F (Ystel, SavedValuesAsTheKnobTakesThem)
{
    struct Case { double saved; int frame; float storedOnceOpen; };
    const Case cases[] = {
        { 0.5, 0, 0.5f },       // what a 0-to-1 knob would have stored
        { 12.0, 5, 10.0f },     // beyond the range: shown and stored at 10
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("saved " + std::to_string (c.saved));
        auto instance = ystel();
        loadState (*instance, stateWith ({ { "InputL", c.saved } }));
        EXPECT_EQ (instance->getPanelState()->getKnobValue (0), (float) c.saved) << "stored unchanged";

        OpenPanel panel (std::move (instance));
        auto& knob = panel.editor().getKnob (0);
        auto settled = [&] { return knob.getValue() == (double) c.storedOnceOpen
                                    && panel.state().getKnobValue (0) == c.storedOnceOpen; };
        ASSERT_TRUE (pumpUntil (settled));
        pumpFor (2 * PanelEditor::tickMilliseconds + 50);   // and so it stays, ticks later
        EXPECT_TRUE (settled());
        EXPECT_EQ (knob.getFrameToDraw(), c.frame);
    }
}

TEST_F (Ystel, KnobAtTheFiveScales)
{
    OpenPanel panel (ystel());
    const std::pair<float, juce::Rectangle<int>> cases[] = {
        { 0.25f, { 643, 56, 75, 75 } },
        { 0.5f,  { 772, 67, 90, 90 } },
        { 0.75f, { 901, 78, 105, 105 } },
        { 1.0f,  { 1030, 90, 120, 120 } },
        { 0.0f,  { 515, 45, 60, 60 } },
    };
    for (const auto& [scale, bounds] : cases)
    {
        panel.state().setScale (scale);
        EXPECT_TRUE (pumpUntil ([&] { return panel.editor().getKnob (0).getBounds() == bounds; }))
            << "scale " << scale << ": " << panel.editor().getKnob (0).getBounds().toString();
    }
}

TEST_F (Ystel, OwnSettingsFile)
{
    {
        // The maker folder's shared file is Orbanth2's and Falder's, not Ystel's.
        home.writeSettings ("", "1");
        OpenPanel panel (ystel());
        EXPECT_EQ (panel.editor().getLocalBounds(), juce::Rectangle<int> (800, 146));
        EXPECT_EQ (home.readSettings ("Ystel"), "0") << "the first layout writes its own file";
        EXPECT_EQ (home.readSettings (""), "1");
    }

    home.writeSettings ("Ystel", "0.5");
    OpenPanel panel (ystel());
    EXPECT_EQ (panel.editor().getLocalBounds(), juce::Rectangle<int> (1200, 219));
}

TEST_F (Ystel, DocumentsOfOtherProductsSetOnlyAnInputL)
{
    DroskAudioProcessor drosk;
    VelmoraAudioProcessor velmora;
    for (PanelAudioProcessor* other : { (PanelAudioProcessor*) &drosk, (PanelAudioProcessor*) &velmora })
        for (int i = 0; i < other->getPanelState()->getKnobCount(); ++i)
            other->getPanelState()->setKnobValue (i, 3.0f + (float) i);

    struct Case { PanelAudioProcessor* other; float inputL; };
    const Case cases[] = {
        { &drosk, 3.0f },       // Drosk's InputL is its knob 0
        { &velmora, 0.25f },    // no InputL: nothing changes
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.other->getName());
        YstelAudioProcessor processor;
        auto& state = *processor.getPanelState();
        state.setKnobValue (0, 0.25f);

        loadState (processor, savedState (*c.other));
        EXPECT_TRUE (state.consumeStateChanged());
        EXPECT_EQ (state.getKnobValue (0), c.inputL);
    }
}

namespace
{
    // Notes the presses that reach the editor, and while the panel menu is open
    // notes it and closes it.
    class PressWatcher : public juce::MouseListener, private juce::Timer
    {
    public:
        PressWatcher() { startTimer (20); }
        ~PressWatcher() override { stopTimer(); }

        int presses = 0;
        bool sawMenu = false;

        void mouseDown (const juce::MouseEvent&) override { ++presses; }

    private:
        void timerCallback() override
        {
            if (juce::PopupMenu::dismissAllActiveMenus())
                sawMenu = true;
        }
    };
}

TEST_F (Ystel, RightPressOpensTheMenuAndLeftPressPostsNothing)
{
    OpenPanel panel (ystel());
    ASSERT_TRUE (panel.bringToFront());
    ASSERT_TRUE (panel.waitForTick());   // mapped, focused and ticking before the first press

    // The timer would consume whatever a press posted: stopped, the flags stay.
    panel.editor().stopTimer();
    PressWatcher watcher;
    panel.editor().addMouseListener (&watcher, true);

    struct Place { const char* what; juce::Point<int> at; };
    const Place places[] = {
        { "background", panel.screenPoint (panel.editor(), { 100, 100 }) },
        { "knob", panel.screenCentre (panel.editor().getKnob (0)) },
    };
    for (const auto& place : places)
    {
        SCOPED_TRACE (place.what);

        const int before = watcher.presses;
        watcher.sawMenu = false;
        ASSERT_EQ (pressAt (place.at), 0);
        ASSERT_TRUE (pumpUntil ([&] { return watcher.presses > before; }));
        pumpFor (300);
        EXPECT_FALSE (watcher.sawMenu);
        EXPECT_EQ (panel.state().consumeHotspotClick(), -1);
        EXPECT_FALSE (panel.state().consumeUpdateRequested());
        EXPECT_FALSE (panel.state().consumeSizeChanged());

        ASSERT_EQ (pressAt (place.at, 3, 0.1), 0);
        ASSERT_TRUE (pumpUntil ([&] { return watcher.sawMenu; }));
        EXPECT_FALSE (panel.state().consumeSizeChanged()) << "dismissed: no size chosen";
    }

    panel.editor().removeMouseListener (&watcher);
}

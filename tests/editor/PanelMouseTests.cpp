// Real mouse input through the real X window: presses reach the listeners through
// JUCE's own hit testing and child order, the panel menu opens as a real popup and
// is answered with the real mouse or the keyboard.
#include "OpenPanel.h"
#include "SettingsHome.h"
#include "Waits.h"
#include "Xdotool.h"
#include "LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

namespace
{
    juce::Component* findPanelMenu()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
                return c;
        return nullptr;
    }

    // Counts the releases the editor and its children hear: input made with
    // xdotool can reach the panel after xdotool has returned (a slow build shows
    // it), so a test waits for its release before it looks at what the input did.
    struct ReleasesHeard : private juce::MouseListener
    {
        explicit ReleasesHeard (juce::Component& c) : component (c) { c.addMouseListener (this, true); }
        ~ReleasesHeard() override { component.removeMouseListener (this); }

        bool any() const noexcept { return count > 0; }

    private:
        void mouseUp (const juce::MouseEvent&) override { ++count; }

        juce::Component& component;
        int count = 0;
    };

    // Runs while a right press's menu loop runs: notes the menu it finds and
    // answers it, by clicking an item with the real mouse or by pressing Escape.
    // An answer that does not close the menu is tried again; after three tries the
    // menu is dismissed and the driver says it gave up, so a lost event fails the
    // test instead of hanging it.
    class MenuDriver : private juce::Timer
    {
    public:
        static constexpr int pressEscape = -1;

        explicit MenuDriver (int itemToClick, std::function<void()> beforeAnswering = {})
            : item (itemToClick), beforeAnswer (std::move (beforeAnswering))
        {
            startTimer (20);
        }
        ~MenuDriver() override { stopTimer(); }

        bool sawMenu() const noexcept { return menuSeen; }
        bool gaveUp() const noexcept { return gaveUpOnMenu; }
        const std::vector<juce::String>& itemTexts() const noexcept { return texts; }

    private:
        void timerCallback() override
        {
            auto* menu = findPanelMenu();
            const auto now = juce::Time::getMillisecondCounter();

            if (menu == nullptr)
            {
                answer.reset();
                tries = 0;
                return;
            }

            if (! menuSeen)
            {
                menuSeen = true;
                firstSeen = now;
                for (int i = 0; i < menu->getNumChildComponents(); ++i)
                {
                    auto* handler = menu->getChildComponent (i)->getAccessibilityHandler();
                    texts.push_back (handler != nullptr ? handler->getTitle() : juce::String());
                }

                if (beforeAnswer)
                    beforeAnswer();
            }

            // A menu takes no release in its first 250 ms.
            if (now < firstSeen + 400)
                return;

            if (answer != nullptr)
            {
                if (! answer->isDone())
                    return;
                if (answerDoneAt == 0)
                    answerDoneAt = now;
                if (now < answerDoneAt + 2000)
                    return;
                answer.reset();
            }

            if (++tries > 3)
            {
                gaveUpOnMenu = true;
                juce::PopupMenu::dismissAllActiveMenus();
                return;
            }

            answerDoneAt = 0;
            answer = std::make_unique<Xdotool> (answerFor (*menu));
        }

        // The right button is still down from the press that opened the menu. It
        // goes up over the separator, where a release chooses nothing: over any
        // other item a release more than 250 ms after the menu was made chooses
        // that item, and the first item lies under the pointer.
        std::string answerFor (juce::Component& menu) const
        {
            auto at = [&] (int row)
            {
                const auto p = menu.getChildComponent (row)->getScreenBounds().getCentre();
                return "mousemove --sync " + std::to_string (p.x) + " " + std::to_string (p.y);
            };

            std::string script;
            if (tries == 1)
                script = at (separatorRow) + " sleep 0.15 mouseup 3 sleep 0.15 ";

            if (item == pressEscape)
                return script + "key Escape";
            return script + at (item) + " sleep 0.15 mousedown 1 sleep 0.15 mouseup 1";
        }

        static constexpr int separatorRow = 5;

        const int item;
        std::function<void()> beforeAnswer;
        bool menuSeen = false, gaveUpOnMenu = false;
        int tries = 0;
        juce::uint32 firstSeen = 0, answerDoneAt = 0;
        std::vector<juce::String> texts;
        std::unique_ptr<Xdotool> answer;
    };

    // The first menu of a process loads its fonts while it is built, and on a slow
    // or busy machine that holds the message thread up. This look stands in for it
    // where asked: measuring a menu's first item takes 400 ms (as in a plain build).
    // It counts the menus built, so a test knows one came even if it went before
    // anything saw it. The default look for its lifetime: made before the panel
    // opens, so that the change of look repaints nothing under the test's first press.
    struct MenuLook : juce::LookAndFeel_V4
    {
        explicit MenuLook (bool slowToBuild) : slow (slowToBuild) { juce::LookAndFeel::setDefaultLookAndFeel (this); }
        ~MenuLook() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

        void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardHeight,
                                        int& width, int& height) override
        {
            if (text == "XS")
            {
                ++menusBuilt;
                if (slow)
                    juce::Thread::sleep (testTime::milliseconds (400));
            }
            LookAndFeel_V4::getIdealPopupMenuItemSize (text, isSeparator, standardHeight, width, height);
        }

        const bool slow;
        int menusBuilt = 0;
    };

    // The user's input while the host's process stands still, as it does while a
    // busy host holds its message thread up (a session loading, a plug-in scan):
    // the process is stopped, the input is made, and the process goes on with that
    // input waiting for it.
    class InputDuringAStall
    {
    public:
        InputDuringAStall (const std::string& xdotoolArguments, int stallMs)
        {
            const auto pid = std::to_string (getpid());
            // The nudge after it: input that arrived while the process stood still
            // can be taken into Xlib's queue by the first pointer query after it,
            // where JUCE's loop does not see it until the next event comes, as the
            // next move of a real hand.
            const auto command = "kill -STOP " + pid + "; sleep " + std::to_string (stallMs / 1000.0)
                               + "; xdotool " + xdotoolArguments + "; kill -CONT " + pid
                               + "; sleep 0.1; xdotool mousemove_relative 1 0 mousemove_relative -- -1 0";
            thread = std::thread ([this, command] { std::system (command.c_str()); done = true; });
        }
        ~InputDuringAStall() { thread.join(); }

        bool isDone() const noexcept { return done.load(); }

    private:
        std::atomic<bool> done { false };
        std::thread thread;
    };

    // Runs inside a menu's loop, the user's hand on the open menu: each step waits
    // its time after the menu was seen (and after the step before it is done), and
    // makes its xdotool input, during a stall of the whole process if it has one. A
    // menu still open `closeAfter` ms after it was seen is closed, so nothing hangs.
    class MenuHand : private juce::Timer
    {
    public:
        struct Step
        {
            int afterMs;
            std::function<std::string (juce::Component&)> input;
            int stallMs = 0;
            std::function<bool (juce::Component&)> ready = {};   // what the menu must show first
        };

        MenuHand (std::vector<Step> stepsToTake, int closeAfter)
            : steps (std::move (stepsToTake)), closeAfterMs ((juce::uint32) closeAfter)
        {
            startTimer (20);
        }
        ~MenuHand() override { stopTimer(); }

        bool sawMenu() const noexcept         { return firstSeen != 0; }
        bool closedItself() const noexcept    { return ! closedByHand; }

    private:
        void timerCallback() override
        {
            auto* menu = findPanelMenu();
            if (menu == nullptr)
                return;

            const auto now = juce::Time::getMillisecondCounter();
            if (firstSeen == 0)
                firstSeen = lastStepAt = now;

            const bool previousDone = (running == nullptr || running->isDone()) && (stalled == nullptr || stalled->isDone());
            if (next < steps.size() && previousDone && now >= lastStepAt + (juce::uint32) steps[next].afterMs
                && (! steps[next].ready || steps[next].ready (*menu)))
            {
                const auto& step = steps[next++];
                if (step.stallMs > 0)
                    stalled = std::make_unique<InputDuringAStall> (step.input (*menu), step.stallMs);
                else
                    running = std::make_unique<Xdotool> (step.input (*menu));
                lastStepAt = now;
            }

            if (now >= firstSeen + closeAfterMs)
            {
                closedByHand = true;
                juce::PopupMenu::dismissAllActiveMenus();
            }
        }

        const std::vector<Step> steps;
        const juce::uint32 closeAfterMs;
        size_t next = 0;
        juce::uint32 firstSeen = 0, lastStepAt = 0;
        bool closedByHand = false;
        std::unique_ptr<Xdotool> running;
        std::unique_ptr<InputDuringAStall> stalled;
    };

    const std::vector<juce::String> menuTexts { "XS", "S", "M", "L", "XL", "", "Search for Update" };
    int menuRow (const char* text) { return (int) (std::find (menuTexts.begin(), menuTexts.end(), text) - menuTexts.begin()); }

    // Where on the panel a press lands, in the editor's own pixels.
    enum class Target { background, knob, switchOnly, clickArea0, clickArea3, clickArea5 };

    juce::Point<int> screenPointOf (const OpenPanel& panel, Target target)
    {
        auto& editor = panel.editor();
        const float s = panel.state().getScale();
        auto local = [&] (int x, int y) { return editor.localPointToGlobal (juce::Point<int> { PanelEditor::scaled (x, s), PanelEditor::scaled (y, s) }); };

        switch (target)
        {
            case Target::background:  return local (20, 60);
            case Target::knob:        return editor.getKnob (4).getScreenBounds().getCentre();
            case Target::switchOnly:  return local (68, 64);    // on Bypass, below and left of its click areas
            case Target::clickArea0:  return editor.getHotspot (0).getScreenBounds().getCentre();
            case Target::clickArea3:  return editor.getHotspot (3).getScreenBounds().getCentre();
            case Target::clickArea5:  return editor.getHotspot (5).getScreenBounds().getCentre();
        }
        return {};
    }

    class PanelMouse : public ::testing::Test
    {
    protected:
        PanelMouse() { setSiteRoot (LoopbackHttpServer::refusedRoot()); }
        ~PanelMouse() override { setSiteRoot ({}); }

        // The right button pressed where the target is, the menu answered.
        std::unique_ptr<MenuDriver> rightClick (const OpenPanel& panel, Target target, int menuItem,
                                                std::function<void()> beforeAnswering = {})
        {
            auto driver = std::make_unique<MenuDriver> (menuItem, std::move (beforeAnswering));
            Xdotool::run (pointerAt (screenPointOf (panel, target)) + " mousedown 3");
            // The press can reach the panel after xdotool has returned (a slow build
            // shows it): wait for its menu to have come and gone.
            pumpUntil ([&] { return driver->sawMenu() && findPanelMenu() == nullptr; });
            if (! driver->sawMenu())
                Xdotool::run ("mouseup 3");   // the X server's button must not stay down for later tests
            return driver;
        }

        SettingsHome home;
    };
}

TEST_F (PanelMouse, RightPressAnywhereOpensTheMenuAndEachItemActs)
{
    struct Case
    {
        Target target;
        int item;                       // a menu row or pressEscape
        std::optional<float> scale;     // the new scale, if the choice sets one
        bool updateRequested;
        int postedSwitch;               // the switch the press's click area moved to 1, or -1
    };
    const Case cases[] = {
        { Target::background, menuRow ("XS"),                0.0f,  false, -1 },
        { Target::knob,       menuRow ("S"),                 0.25f, false, -1 },
        { Target::switchOnly, menuRow ("M"),                 0.5f,  false, -1 },   // the size in force, stored again
        { Target::clickArea0, menuRow ("L"),                 0.75f, false,  0 },
        { Target::background, menuRow ("XL"),                1.0f,  false, -1 },
        { Target::knob,       menuRow ("Search for Update"), {},    true,  -1 },
        { Target::clickArea3, MenuDriver::pressEscape,       {},    false,  1 },
        { Target::background, MenuDriver::pressEscape,       {},    false, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("case " + std::to_string (&c - cases));
        home.writeSettings ("Velmora", "0.5");
        OpenPanel panel;
        ASSERT_TRUE (panel.bringToFront());
        ASSERT_TRUE (panel.waitForTick());
        home.settingsFile ("Velmora").deleteFile();

        const auto driver = rightClick (panel, c.target, c.item);
        ASSERT_TRUE (driver->sawMenu());
        EXPECT_FALSE (driver->gaveUp());
        EXPECT_EQ (driver->itemTexts(), menuTexts);
        ASSERT_TRUE (panel.waitForTick());

        const float scale = c.scale.value_or (0.5f);
        EXPECT_EQ (panel.state().getScale(), scale);
        EXPECT_EQ (panel.editor().getWidth(), PanelEditor::scaled (800, scale));
        EXPECT_EQ (panel.editor().getHeight(), PanelEditor::scaled (146, scale));
        // A layout writes the file; without a size choice nothing was laid out.
        EXPECT_EQ (home.readSettings ("Velmora"), c.scale ? SettingsFile::floatToText (scale) : std::string());

        EXPECT_EQ (panel.editor().isUpdateCheckRunning(), c.updateRequested);
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ (panel.state().getSwitchValue (j), j == c.postedSwitch ? 1.0f : 0.0f) << "switch " << j;
    }
}

TEST_F (PanelMouse, ChoosingLGivesTheLargeEditorAndWritesItsScale)
{
    OpenPanel panel;
    ASSERT_TRUE (panel.bringToFront());
    const auto driver = rightClick (panel, Target::background, menuRow ("L"));
    ASSERT_TRUE (driver->sawMenu());
    EXPECT_FALSE (driver->gaveUp());

    ASSERT_TRUE (pumpUntil ([&] { return panel.editor().getWidth() != 800; }));
    EXPECT_EQ (panel.editor().getWidth(), 1400);
    EXPECT_EQ (panel.editor().getHeight(), 255);
    EXPECT_EQ (home.readSettings ("Velmora"), "0.75");
}

TEST_F (PanelMouse, ClosingTheEditorUnderTheMenuLeavesTheChoiceToTheInstance)
{
    OpenPanel panel;
    ASSERT_TRUE (panel.bringToFront());
    const auto driver = rightClick (panel, Target::clickArea0, menuRow ("L"), [&] { panel.closeEditor(); });
    ASSERT_TRUE (driver->sawMenu());
    EXPECT_FALSE (driver->gaveUp());
    EXPECT_FALSE (panel.isOpen());
    EXPECT_EQ (panel.state().getScale(), 0.75f);

    // The next editor of the instance opens at the chosen size.
    panel.openEditor();
    ASSERT_TRUE (panel.waitForTick());
    EXPECT_EQ (panel.editor().getWidth(), 1400);
    EXPECT_EQ (home.readSettings ("Velmora"), "0.75");
}

TEST_F (PanelMouse, OtherButtonsPostClickAreasOnlyAndOpenNoMenu)
{
    struct Case { Target target; int button; float switch0, switch1; };
    const Case cases[] = {
        { Target::background, 1, 0.0f, 1.0f },
        { Target::background, 2, 0.0f, 1.0f },
        { Target::knob,       2, 0.0f, 1.0f },
        { Target::clickArea0, 1, 1.0f, 1.0f },
        { Target::clickArea5, 2, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("case " + std::to_string (&c - cases));
        OpenPanel panel;
        panel.state().setSwitchValue (1, 1.0f);
        panel.state().setStateChanged();
        ASSERT_TRUE (panel.bringToFront());
        ASSERT_TRUE (panel.waitForTick());
        home.settingsFile ("Velmora").deleteFile();
        const float knob4 = panel.state().getKnobValue (4);

        MenuDriver driver (MenuDriver::pressEscape);
        ReleasesHeard heard (panel.editor());
        const auto button = std::to_string (c.button);
        Xdotool::run (pointerAt (screenPointOf (panel, c.target)) + " mousedown " + button + " sleep 0.05 mouseup " + button);
        ASSERT_TRUE (pumpUntil ([&] { return heard.any(); }));
        ASSERT_TRUE (panel.waitForTick());

        EXPECT_FALSE (driver.sawMenu());
        EXPECT_EQ (panel.state().getSwitchValue (0), c.switch0);
        EXPECT_EQ (panel.state().getSwitchValue (1), c.switch1);
        EXPECT_EQ (panel.state().getKnobValue (4), knob4);
        EXPECT_EQ (panel.state().getScale(), 0.0f);
        EXPECT_FALSE (panel.editor().isUpdateCheckRunning());
        EXPECT_FALSE (home.settingsFile ("Velmora").exists());
    }
}

TEST_F (PanelMouse, TurningOneKnobStoresAllSixteen)
{
    OpenPanel panel;
    const int knobs = panel.layout().getKnobCount();
    ASSERT_TRUE (panel.bringToFront());

    // Every control shows a value of its own; PanelState then disagrees with all
    // knobs but the turned one, and holds markers for the switches.
    for (int i = 0; i < knobs; ++i)
        panel.state().setKnobValue (i, panel.layout().isKnobStepped (i) ? 0.0f : 1.0f + (float) i * 0.5f);
    panel.state().setStateChanged();
    ASSERT_TRUE (panel.waitForTick());
    ASSERT_TRUE (pumpUntil ([&] { return panel.editor().getKnob (15).getValue() == 0.0; }));
    for (int i = 0; i < knobs; ++i)
        panel.state().setKnobValue (i, -1.0f);
    panel.state().setSwitchValue (0, 0.25f);
    panel.state().setSwitchValue (1, 0.75f);

    const auto centre = panel.editor().getKnob (4).getScreenBounds().getCentre();
    const double before = panel.editor().getKnob (4).getValue();
    Xdotool::run (pointerAt (centre) + " mousedown 1 sleep 0.1 mousemove_relative --sync 0 -10 sleep 0.1"
                  " mousemove_relative --sync 0 -10 sleep 0.1 mousemove_relative --sync 0 -10 sleep 0.1 mouseup 1");

    ASSERT_TRUE (pumpUntil ([&] { return panel.state().getKnobValue (4) != -1.0f; }));
    EXPECT_GT (panel.editor().getKnob (4).getValue(), before);
    for (int i = 0; i < knobs; ++i)
        EXPECT_EQ (panel.state().getKnobValue (i), (float) panel.editor().getKnob (i).getValue()) << "knob " << i;
    EXPECT_EQ (panel.state().getSwitchValue (0), 0.25f);
    EXPECT_EQ (panel.state().getSwitchValue (1), 0.75f);
}

TEST_F (PanelMouse, DraggingASwitchMovesItsPictureButStoresNothing)
{
    OpenPanel panel;
    ASSERT_TRUE (panel.bringToFront());
    ASSERT_TRUE (panel.waitForTick());

    auto& bypass = panel.editor().getSwitch (0);
    const auto pictureBefore = bypass.createComponentSnapshot (bypass.getLocalBounds());
    ASSERT_EQ (bypass.getFrameToDraw(), 0);

    const auto start = screenPointOf (panel, Target::switchOnly);
    ReleasesHeard heard (panel.editor());
    Xdotool::run (pointerAt (start) + " mousedown 1 sleep 0.1 mousemove_relative --sync 60 0 sleep 0.1"
                  " mousemove_relative --sync 200 0 sleep 0.1 mouseup 1");
    ASSERT_TRUE (pumpUntil ([&] { return heard.any(); }));
    pumpFor (100);

    EXPECT_EQ (bypass.getValue(), 1.0);
    EXPECT_EQ (bypass.getFrameToDraw(), 1);
    const auto pictureAfter = bypass.createComponentSnapshot (bypass.getLocalBounds());
    EXPECT_NE (pictureAfter.getPixelAt (30, 30), pictureBefore.getPixelAt (30, 30));

    EXPECT_EQ (panel.state().getSwitchValue (0), 0.0f);
    juce::MemoryBlock saved;
    panel.processor().getStateInformation (saved);
    const auto document = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (document, nullptr);
    ASSERT_NE (document->getChildByName ("Bypass"), nullptr);
    EXPECT_EQ (document->getChildByName ("Bypass")->getAllSubText(), "0");
}

namespace
{
    // How the user answers the panel menu, and what the panel is then.
    struct MenuInputCase
    {
        const char* name;
        bool slowMenu;           // the first menu of a process, slow to build
        bool holdOpeningPress;   // the right button stays down from the opening press
        const char* inputOnL;    // xdotool input with the pointer over "L"; none: no input
        int stallMs;             // the message thread held up while that input waits
        float scaleAfter;
    };

    void PrintTo (const MenuInputCase& c, std::ostream* os) { *os << c.name; }

    // JUCE takes a release as a choice 250 ms after it built the menu, and "XS" lies
    // under the pointer: only the release of the opening press must wait for the
    // menu to have been seen. Whatever the user does on the open menu is a choice.
    const MenuInputCase menuInputCases[] = {
        { "AQuickRightClickOnASlowMenuChoosesNothing", true, false, nullptr, 0, 0.5f },
        { "PressHeldAndReleasedOverLChoosesIt", false, true, "mouseup 3", 0, 0.75f },
        { "PressHeldAndReleasedOverLOnASlowMenuChoosesIt", true, true, "mouseup 3", 0, 0.75f },
        { "AClickOnLRightAfterAStallChoosesIt", false, false, "click 1", 400, 0.75f },
        { "AClickOnLOfASlowMenuRightAfterAStallChoosesIt", true, false, "click 1", 400, 0.75f },
        { "ReturnOverLRightAfterAStallChoosesIt", false, false, "key Return", 400, 0.75f },
    };

    class PanelMenuInput : public PanelMouse, public ::testing::WithParamInterface<MenuInputCase> {};
}

TEST_P (PanelMenuInput, ChoosesWhatTheUserChose)
{
    const auto& c = GetParam();
    home.writeSettings ("Velmora", "0.5");
    MenuLook look (c.slowMenu);
    OpenPanel panel;
    ASSERT_TRUE (panel.bringToFront());
    ASSERT_TRUE (panel.waitForTick());

    std::vector<MenuHand::Step> steps;
    if (c.inputOnL != nullptr)
    {
        const std::string input = c.inputOnL;
        steps.push_back ({ 300, [] (juce::Component& menu)
                           {
                               const auto p = menu.getChildComponent (menuRow ("L"))->getScreenBounds().getCentre();
                               return "mousemove --sync " + std::to_string (p.x) + " " + std::to_string (p.y);
                           } });
        // Once the menu shows "L" highlighted: a key acts on the highlighted item.
        steps.push_back ({ 300, [input] (juce::Component&) { return input; }, c.stallMs, [] (juce::Component& menu)
                           {
                               auto* handler = menu.getChildComponent (menuRow ("L"))->getAccessibilityHandler();
                               return handler != nullptr && handler->hasFocus (false);
                           } });
        // Under load JUCE's menu can miss input that came in one burst after a stall
        // and stay open, as it can miss a quick click: the hand tries once more, as a
        // user does. A choice the menu took but the panel dropped closes the menu
        // and fails the test all the same.
        if (c.stallMs > 0)
            steps.push_back ({ 3000, [input] (juce::Component&) { return input; } });
    }
    MenuHand hand (steps, c.inputOnL != nullptr ? 10000 : 1500);

    // A quick click. On a slow menu its release must come while the menu is still
    // being built, and the listener reads the live button state when the press
    // reaches it: so there the hold keeps its length against the build's pace, as
    // the slow menu does. On a quick menu the release must come before the hand's
    // first step.
    const double holdSeconds = c.slowMenu ? testTime::seconds (0.1) : 0.1;
    const auto opening = c.holdOpeningPress ? std::string (" mousedown 3")
                                            : " mousedown 3 sleep " + std::to_string (holdSeconds) + " mouseup 3";
    Xdotool::run (pointerAt (screenPointOf (panel, Target::background)) + opening);
    // Until the menu has come and gone; one that went before the hand saw it fails below.
    ASSERT_TRUE (pumpUntil ([&] { return (hand.sawMenu() || look.menusBuilt > 0) && findPanelMenu() == nullptr; }))
        << "menus built: " << look.menusBuilt << ", seen: " << hand.sawMenu() << ", open: " << (findPanelMenu() != nullptr)
        << ", scale: " << panel.state().getScale();
    if (c.holdOpeningPress && ! hand.closedItself())
        Xdotool::run ("mouseup 3");   // the X server's button must not stay down for later tests
    ASSERT_TRUE (panel.waitForTick());

    // Without input the menu stays open until the hand closes it, unchanged.
    EXPECT_TRUE (hand.sawMenu());
    EXPECT_EQ (hand.closedItself(), c.inputOnL != nullptr);
    EXPECT_EQ (panel.state().getScale(), c.scaleAfter);
    EXPECT_EQ (panel.editor().getWidth(), c.scaleAfter == 0.75f ? 1400 : 1200);
    EXPECT_FALSE (panel.editor().isUpdateCheckRunning());
}

INSTANTIATE_TEST_SUITE_P (PanelMouse, PanelMenuInput, ::testing::ValuesIn (menuInputCases),
                          [] (const auto& info) { return std::string (info.param.name); });

#include "PluginMouseListener.h"

namespace
{
    // JUCE's menu takes a release as a choice once 250 ms have passed since it
    // built the menu, and the first item lies under the pointer. When building or
    // drawing the menu holds the message thread up (the first menu of a process
    // loads its fonts), the release of a quick right-click waits in the queue and
    // then chooses that item. So the release of the press that opened the menu
    // chooses only once the menu has been on screen, with the message loop
    // answering, for the same 250 ms. A press or a key made on the open menu is the
    // user's own choice and counts at once, however busy the host has been.
    class MenuChoiceWatch : private juce::Timer,
                            private juce::MouseListener,
                            private juce::KeyListener
    {
    public:
        MenuChoiceWatch()
        {
            // Presses on the open menu reach the desktop's listeners; the opening
            // press was delivered before this watch existed.
            juce::Desktop::getInstance().addGlobalMouseListener (this);
            startTimer (pollMilliseconds);
        }

        ~MenuChoiceWatch() override
        {
            stopTimer();
            juce::Desktop::getInstance().removeGlobalMouseListener (this);
            if (menuWithKeyListener != nullptr)
                menuWithKeyListener->removeKeyListener (this);
        }

        bool choiceCounts() const
        {
            if (inputOnOpenMenu)
                return true;

            const auto now = juce::Time::getMillisecondCounter();
            return onScreenSince != 0
                && now - lastAnswer <= stallMilliseconds
                && now - onScreenSince >= minimumOnScreenMilliseconds;
        }

    private:
        static constexpr int pollMilliseconds = 10;
        static constexpr juce::uint32 stallMilliseconds = 150, minimumOnScreenMilliseconds = 250;

        static juce::Component* showingMenu()
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
                    return c;
            return nullptr;
        }

        void mouseDown (const juce::MouseEvent&) override { inputOnOpenMenu = true; }

        // Keys go to the menu, the modal component; this only notes them.
        bool keyPressed (const juce::KeyPress&, juce::Component*) override
        {
            inputOnOpenMenu = true;
            return false;
        }

        void timerCallback() override
        {
            // Keeps JUCE's record of the buttons true: after a stall the menu can
            // hold a release it missed for a button still down, and then take the
            // next key or move for that release.
            juce::ModifierKeys::getCurrentModifiersRealtime();

            const auto now = juce::Time::getMillisecondCounter();
            auto* menu = showingMenu();
            if (menu != nullptr && menuWithKeyListener == nullptr)
            {
                menuWithKeyListener = menu;
                menu->addKeyListener (this);
            }

            // After a stall the menu counts as on screen from now: it may have
            // been held up until just now.
            if ((onScreenSince == 0 || now - lastAnswer > stallMilliseconds) && menu != nullptr)
                onScreenSince = now;
            lastAnswer = now;
        }

        juce::uint32 onScreenSince = 0;
        juce::uint32 lastAnswer = juce::Time::getMillisecondCounter();
        bool inputOnOpenMenu = false;
        juce::Component::SafePointer<juce::Component> menuWithKeyListener;
    };
}

PluginMouseListener::PluginMouseListener (int listenerIndex, PanelState* state)
    : index (listenerIndex), panelState (state)
{
}

juce::PopupMenu PluginMouseListener::makePanelMenu()
{
    juce::PopupMenu menu;
    menu.addItem (sizeXS, "XS");
    menu.addItem (sizeS, "S");
    menu.addItem (sizeM, "M");
    menu.addItem (sizeL, "L");
    menu.addItem (sizeXL, "XL");
    menu.addSeparator();
    menu.addItem (searchForUpdate, "Search for Update");
    return menu;
}

void PluginMouseListener::applyMenuChoice (int itemId, PanelState& state)
{
    switch (itemId)
    {
        case sizeXS: state.setScale (0.0f);  break;
        case sizeS:  state.setScale (0.25f); break;
        case sizeM:  state.setScale (0.5f);  break;
        case sizeL:  state.setScale (0.75f); break;
        case sizeXL: state.setScale (1.0f);  break;
        case searchForUpdate: state.setUpdateRequested(); break;
        default: break;   // dismissed
    }
}

void PluginMouseListener::mouseDown (const juce::MouseEvent&)
{
    pressed = true;

    if (index < hotspotIndexLimit)
    {
        panelState->postHotspotClick (index);
        return;
    }

    // The live button state, not the event's copy of it.
    if (index == panelListenerIndex
        && juce::ModifierKeys::getCurrentModifiersRealtime().isRightButtonDown())
    {
        // Synchronous: the message loop keeps running (and the editor keeps
        // ticking) while the menu is open. Nothing of this listener is used after
        // the menu returns but the state pointer, which the processor owns.
        auto* state = panelState;
        MenuChoiceWatch watch;
        const int chosen = makePanelMenu().show();
        applyMenuChoice (watch.choiceCounts() ? chosen : 0, *state);
    }
}

void PluginMouseListener::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
}

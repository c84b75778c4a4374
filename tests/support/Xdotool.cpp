#include "Xdotool.h"

#include "Waits.h"
#include "XServer.h"

#include <algorithm>
#include <cstdlib>

bool xdotool (const std::string& arguments)
{
    return std::system (("xdotool " + arguments).c_str()) == 0;
}

Xdotool::Xdotool (const std::string& arguments)
{
    const std::string command = "xdotool " + arguments;
    thread = std::thread ([this, command]
    {
        code = std::system (command.c_str());
        done = true;
    });
}

Xdotool::~Xdotool()
{
    thread.join();
}

int Xdotool::run (const std::string& arguments)
{
    Xdotool tool (arguments);
    if (! pumpUntil ([&] { return tool.isDone(); }, 60000))
        endProcessStuck ("xdotool " + arguments + " never returned");
    return tool.exitCode();
}

std::string pointerAt (juce::Point<int> screen)
{
    // --sync waits for the pointer to move, so it must not start where it ends.
    return "mousemove 0 0 mousemove --sync " + std::to_string (screen.x) + " " + std::to_string (screen.y);
}

std::string searchForUpdateByHand (juce::Rectangle<int> panel)
{
    XServer x;
    const auto before = x.topLevel();

    // The menu is a pop-up window that was not on screen before the press: another
    // window that shows meanwhile (a host window mapped late) is not taken for it.
    const auto newMenu = [&]() -> Window
    {
        for (auto w : x.topLevel())
            if (std::find (before.begin(), before.end(), w) == before.end() && x.isPopup (w))
                return w;
        return 0;
    };

    // A hand that gives up lets go of the button and presses Escape on a menu of
    // its press (one may still open late), so the message thread leaves the
    // menu's loop and the test can say what went wrong. A menu that stays up holds
    // the message thread for good: then the process ends, saying so.
    const auto giveUp = [&] (const std::string& trouble)
    {
        xdotool ("mouseup 3");
        waitUntil ([&] { return newMenu() != 0; }, 3000);
        for (int presses = 0; newMenu() != 0; ++presses)
        {
            if (presses == 10)
                endProcessStuck ("the hand asking for an update: " + trouble
                                 + "; its menu stays open and holds the message thread");
            xdotool ("key Escape");
            waitUntil ([&] { return newMenu() == 0; }, 1000);
        }
        return trouble;
    };

    // Left of the switches; the listener reads the live button state, so the
    // button stays down meanwhile. The hand rests there a moment before it
    // presses, as a hand does: a press sent in the same instant as the move
    // reaches the plug-in before the move has been handled, and with several
    // editors of the library open JUCE's X11 layer then takes it for a drag over
    // no component, so no editor hears it.
    if (! xdotool ("mousemove --sync " + std::to_string (panel.getX() + 30) + " "
                   + std::to_string (panel.getY() + 70) + " sleep 0.3 mousedown 3"))
        return giveUp ("xdotool failed");

    Window menuWindow = 0;
    if (! waitUntil ([&] { return (menuWindow = newMenu()) != 0; }, 20000))
        return giveUp ("no menu opened");

    const auto menuShows = [&]
    {
        const auto now = x.topLevel();
        return std::find (now.begin(), now.end(), menuWindow) != now.end();
    };

    const auto menu = x.bounds (menuWindow);
    const auto item = std::to_string (menu.getCentreX()) + " " + std::to_string (menu.getBottom() - 10);
    // The hand rests on the item before it lets go, as a person's does, who has to
    // see the menu first: the release of the press that opened the menu chooses
    // only once the menu has been on screen for 250 ms (an earlier one may have
    // waited in the queue behind a slow menu).
    xdotool ("mousemove --sync " + item + " mousemove_relative --sync 1 0 sleep 0.4 mouseup 3");
    // A menu ignores a release just after it opened: then the item takes a click.
    // Under load it can miss a quick click as well; the hand clicks again, as a
    // user does.
    for (int clicks = 0; ! waitUntil ([&] { return ! menuShows(); }, clicks == 0 ? 1000 : 5000); ++clicks)
    {
        if (clicks == 4)
            return giveUp ("the menu stayed open");
        xdotool ("click 1");
    }
    return {};
}

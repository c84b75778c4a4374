#include "Xdotool.h"

#include "Waits.h"
#include "XServer.h"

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
    pumpUntil ([&] { return tool.isDone(); }, 60000);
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
    const auto before = x.topLevel().size();

    // Left of the switches; the listener reads the live button state, so the
    // button stays down meanwhile. The hand rests there a moment before it
    // presses, as a hand does: a press sent in the same instant as the move
    // reaches the plug-in before the move has been handled, and with several
    // editors of the library open JUCE's X11 layer then takes it for a drag over
    // no component, so no editor hears it.
    if (! xdotool ("mousemove --sync " + std::to_string (panel.getX() + 30) + " "
                   + std::to_string (panel.getY() + 70) + " sleep 0.3 mousedown 3"))
        return "xdotool failed";
    if (! waitUntil ([&] { return x.topLevel().size() > before; }, 20000))
        return "no menu opened";

    const auto menu = x.bounds (x.topLevel().back());
    const auto item = std::to_string (menu.getCentreX()) + " " + std::to_string (menu.getBottom() - 10);
    xdotool ("mousemove --sync " + item + " mousemove_relative --sync 1 0 mouseup 3");
    // A menu ignores a release just after it opened: then the item takes a click.
    if (! waitUntil ([&] { return x.topLevel().size() == before; }, 1000))
        xdotool ("click 1");
    if (! waitUntil ([&] { return x.topLevel().size() == before; }, 20000))
        return "the menu stayed open";
    return {};
}

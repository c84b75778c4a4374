#pragma once

// The X server as a test sees it: its windows, through a connection of the test's
// own.
#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>   // before Xlib, whose None macro it would meet

#include <X11/Xlib.h>

#include <vector>

class XServer
{
public:
    XServer();
    ~XServer();

    bool isOpen() const { return display != nullptr; }

    std::vector<Window> viewableChildren (Window parent) const;
    std::vector<Window> topLevel() const;   // the root's viewable children, the newest last

    // How many levels of viewable windows lie below `w`, and the innermost one along
    // the deepest branch: the plug-in's own window inside a host window.
    int viewableDepth (Window w) const;
    Window deepestViewable (Window w) const;

    juce::Rectangle<int> bounds (Window w) const;   // in screen coordinates

    // A window no window manager handles (override-redirect): JUCE's menus, never
    // a host's or an editor's window.
    bool isPopup (Window w) const;

private:
    Display* display;

    JUCE_DECLARE_NON_COPYABLE (XServer)
};

// The X window of a component on the desktop; 0 when it has none.
Window nativeWindow (const juce::Component& component);

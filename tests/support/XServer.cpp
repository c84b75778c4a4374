/*
 * Queries the X server over an Xlib connection of its own, opened on the default display at
 * construction and closed in the destructor. viewableChildren is the base that the other queries
 * use: topLevel applies it to the root, and viewableDepth and deepestViewable recurse through it
 * to reach the innermost window of the deepest mapped branch.
 */
#include "XServer.h"

#include <algorithm>

XServer::XServer() : display (XOpenDisplay (nullptr)) {}

XServer::~XServer()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

std::vector<Window> XServer::viewableChildren (Window parent) const
{
    std::vector<Window> result;
    Window root = 0, parentOut = 0, *children = nullptr;
    unsigned int count = 0;
    // A failed query returns no list to free, so the result is simply empty.
    if (XQueryTree (display, parent, &root, &parentOut, &children, &count) == 0)
        return result;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes a {};
        if (XGetWindowAttributes (display, children[i], &a) != 0 && a.map_state == IsViewable)
            result.push_back (children[i]);
    }
    if (children != nullptr)
        XFree (children);
    return result;
}

std::vector<Window> XServer::topLevel() const
{
    return viewableChildren (DefaultRootWindow (display));
}

int XServer::viewableDepth (Window w) const
{
    int deepest = 0;
    for (auto child : viewableChildren (w))
        deepest = std::max (deepest, 1 + viewableDepth (child));
    return deepest;
}

Window XServer::deepestViewable (Window w) const
{
    const auto depth = viewableDepth (w);
    // The first child one level shallower than w is followed, in XQueryTree's bottom-to-top order,
    // so of equally deep branches the lowest wins; a window with no viewable child is its own
    // answer.
    for (auto child : viewableChildren (w))
        if (viewableDepth (child) == depth - 1)
            return deepestViewable (child);
    return w;
}

juce::Rectangle<int> XServer::bounds (Window w) const
{
    XWindowAttributes a {};
    XGetWindowAttributes (display, w, &a);
    int x = 0, y = 0;
    Window child = 0;
    // The attributes' x and y are relative to the parent, so the window's origin is translated to
    // the root to get screen coordinates.
    XTranslateCoordinates (display, w, DefaultRootWindow (display), 0, 0, &x, &y, &child);
    return { x, y, a.width, a.height };
}

bool XServer::isPopup (Window w) const
{
    XWindowAttributes a {};
    return XGetWindowAttributes (display, w, &a) != 0 && a.override_redirect;
}

Window nativeWindow (const juce::Component& component)
{
    auto* peer = component.getPeer();
    return peer != nullptr ? (Window) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

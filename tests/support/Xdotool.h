#pragma once

// The user's mouse and keyboard, through xdotool on the real X server.
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <string>
#include <thread>

// xdotool with these arguments, waited for on the calling thread; true if it
// succeeded. Off the message thread only: a menu its click opens runs a loop
// nested in the message loop.
bool xdotool (const std::string& arguments);

// xdotool on a thread of its own, so the message loop (and any menu or dialog
// loop nested in it) keeps running meanwhile.
class Xdotool
{
public:
    explicit Xdotool (const std::string& arguments);
    ~Xdotool();

    bool isDone() const noexcept { return done.load(); }
    int exitCode() const noexcept { return code.load(); }

    // Starts it and pumps the message loop until it has finished.
    static int run (const std::string& arguments);

private:
    std::atomic<bool> done { false };
    std::atomic<int> code { -1 };
    std::thread thread;
};

std::string pointerAt (juce::Point<int> screen);   // xdotool arguments that put the pointer there

// The user's hand asking for an update on a panel shown at `panel` (screen
// coordinates): a right-button press on the background, a drag to the menu's last
// item ("Search for Update") and a release there. Empty if done, else what went
// wrong. Off the message thread, which keeps pumping meanwhile.
std::string searchForUpdateByHand (juce::Rectangle<int> panel);

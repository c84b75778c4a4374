#pragma once

// What the editor tests share: a home folder of their own, an editor open in a real
// window on the X server, the message loop pumped as a host pumps it, and mouse and
// keyboard input through xdotool.
#include "panel/PanelEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// HOME and XDG_CONFIG_HOME point into a fresh folder for the object's life, so the
// settings file of every editor lands there.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    juce::File settingsFile (const std::string& productName = "Velmora") const;
    void writeSettings (const std::string& text, const std::string& productName = "Velmora") const;
    // Empty when there is no file.
    std::string readSettings (const std::string& productName = "Velmora") const;

private:
    juce::File folder;
    std::string previousHome, previousConfig;
    bool hadHome, hadConfig;
};

// Runs the message loop until the condition holds; false if it never did within the
// bound (a bound against hanging, not a speed requirement).
bool pumpUntil (const std::function<bool()>& condition, int boundMilliseconds = 15000);
void pumpFor (int milliseconds);

// One plug-in instance with its editor made the way a host makes it
// (createEditorIfNeeded) and shown as a window of its own on the X server.
class OpenPanel
{
public:
    explicit OpenPanel (std::unique_ptr<PanelAudioProcessor> processor = {});
    ~OpenPanel();

    PanelAudioProcessor& processor() const   { return *instance; }
    PanelEditor& editor() const              { return *panelEditor; }
    PanelState& state() const                { return *instance->getPanelState(); }
    const PanelLayout& layout() const        { return *instance->getPanelLayout(); }
    bool isOpen() const                      { return panelEditor != nullptr; }

    // As a host opens and closes the plug-in view; the constructor opens it.
    void openEditor();
    void closeEditor();

    // The window in front and holding the keyboard focus: a popup menu of a process
    // without focus closes itself.
    bool bringToFront();

    // Waits until the editor's timer has run at least one whole tick. Nudges knob 0's
    // picture away from its stored value and waits for the tick that puts it back.
    bool waitForTick();

    juce::Point<int> screenPoint (juce::Component& c, juce::Point<int> local) const;
    juce::Point<int> screenCentre (juce::Component& c) const;

private:
    std::unique_ptr<PanelAudioProcessor> instance;
    PanelEditor* panelEditor = nullptr;
};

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

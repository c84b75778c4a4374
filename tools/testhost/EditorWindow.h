#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A top-level window around a plug-in's editor that follows the editor's size, as
// a host's plug-in window does.
class EditorWindow final : public juce::DocumentWindow
{
public:
    EditorWindow (const juce::String& title, std::unique_ptr<juce::Component> editor);
    ~EditorWindow() override;

    void closeButtonPressed() override    { closed = true; }
    bool wasClosed() const noexcept       { return closed; }

    juce::Component* getEditor() const    { return getContentComponent(); }

    // The X window id ("0x..."), which tools such as ImageMagick's import take.
    juce::String getWindowId() const;

private:
    bool closed = false;
};

// Runs the message loop until the window shows the same, not blank, picture twice
// in a row (the plug-in paints into a window of its own, so only the X server
// knows its pixels) or `timeoutMs` has passed, then saves the picture as PNG.
// False, with a reason, if no picture could be taken at all; `settled` tells
// whether the picture had stopped changing.
bool saveWindowScreenshot (const EditorWindow& window, const juce::File& png, int timeoutMs,
                           bool& settled, juce::String& error);

// One picture of the window as the X server shows it; invalid if it failed.
juce::Image captureWindow (const EditorWindow& window, const juce::File& png, juce::String& error);

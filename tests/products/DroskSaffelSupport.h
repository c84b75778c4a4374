#pragma once

// What the Drosk and Saffel tests share: their editors open in a real window (the
// editor tests' support), real presses at panel points, the state document spelled
// out, and the update-check policy both products follow (a new update object per
// request) exercised against a server on 127.0.0.1.
#include "EditorTestSupport.h"
#include "LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Records the title of every update dialog that opens and closes it at once, as
// "Cancel" would, so that no page is opened.
class DialogWatcher : private juce::Timer
{
public:
    DialogWatcher()           { startTimer (20); }
    ~DialogWatcher() override { stopTimer(); }

    const std::vector<juce::String>& titles() const noexcept { return seen; }

private:
    void timerCallback() override;
    std::vector<juce::String> seen;
};

// A left-button press and release at a point of the panel (editor coordinates),
// sent through the X server to the real window.
void clickPanelAt (OpenPanel& panel, juce::Point<int> point);

// Element texts to the document text a build writes: with or without the XML
// declaration, one line.
std::string documentText (const std::vector<std::string>& names, const std::vector<std::string>& values,
                          bool withDeclaration);

// "VC2!", the text's length, the text, a zero byte.
juce::MemoryBlock wrapDocument (const std::string& text);
std::string asText (const juce::MemoryBlock& block);
std::string documentOf (juce::AudioProcessor& processor);

// The control names of a layout, knobs then switches: the document's element order.
std::vector<std::string> elementNames (const PanelLayout& layout);

// The update replies the scenarios use.
extern const char* const updateAvailableReply;
extern const char* const noUpdateReply;

// Update-check scenarios for a product that makes a new update object per request.
// Each starts on an open panel whose site root is the server's.
void checkNoUpdateObjectBeforeTheFirstRequest (OpenPanel& panel, LoopbackHttpServer& server);
void checkTwoRunningChecksShowOnlyTheSecondAnswer (OpenPanel& panel, LoopbackHttpServer& server);
void checkASilentCheckWaitsAndANewRequestStartsAtOnce (OpenPanel& panel, LoopbackHttpServer& server);

#pragma once

#include "HostedPlugin.h"

// Audio through a plug-in in one layout: every input channel must come out
// bit for bit as it went in, every output channel past the inputs silent.
struct PassThroughResult
{
    bool prepared = false;          // the plug-in took the layout
    bool inputsUnchanged = false;
    bool extraOutputsCleared = false;
    juce::String firstDifference;   // where an input channel first changed, if it did

    bool passed() const noexcept { return prepared && inputsUnchanged && extraOutputsCleared; }
};

PassThroughResult runPassThrough (HostedPlugin& plugin, ChannelLayout layout,
                                  double sampleRate = 44100.0, int blockSize = 512, int blocks = 8);

#pragma once

// What this process holds, as the system reports it.
#include <juce_core/juce_core.h>

// A file of that path is mapped into the process (a library still loaded).
bool isMapped (const juce::String& path);

// The process's threads at this moment.
int threadCount();

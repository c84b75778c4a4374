#pragma once

// Bounded waits. The bound stands against a test hanging; it is never a speed
// requirement, so it is given as in a plain build and grows with the build's
// slowness (TestTimeScale.h).
#include "TestTimeScale.h"

#include <functional>
#include <string>

// On the message thread: runs the message loop until the condition holds; false if
// it never did within the bound.
bool pumpUntil (const std::function<bool()>& condition, int boundMilliseconds = 30000);
void pumpFor (int milliseconds);

// Off the message thread (or where nothing needs it pumped): sleeps between looks.
bool waitUntil (const std::function<bool()>& condition, int boundMilliseconds = 30000);

// Where no wait can be bounded (the message thread held in a loop a plug-in runs,
// a thread that never returns to be joined): ends the process, saying where it
// stopped, rather than leave it hanging in silence.
[[noreturn]] void endProcessStuck (const std::string& where);

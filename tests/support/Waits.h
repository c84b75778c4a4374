#pragma once

// Bounded waits. The bound stands against a test hanging; it is never a speed
// requirement.
#include <functional>

// On the message thread: runs the message loop until the condition holds; false if
// it never did within the bound.
bool pumpUntil (const std::function<bool()>& condition, int boundMilliseconds = 30000);
void pumpFor (int milliseconds);

// Off the message thread (or where nothing needs it pumped): sleeps between looks.
bool waitUntil (const std::function<bool()>& condition, int boundMilliseconds = 30000);

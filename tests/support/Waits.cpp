/*
 * Bounded waits for tests. pumpUntil and pumpFor drive JUCE's dispatch loop, so they belong on the
 * message thread, while waitUntil only sleeps between looks. Each bound is scaled by
 * testTime::milliseconds. A condition that already holds returns true before the bound is ever
 * checked.
 */
#include "Waits.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

bool pumpUntil (const std::function<bool()>& condition, int boundMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) testTime::milliseconds (boundMilliseconds);
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        // The queue runs 10 ms at a time, so the condition is looked at again about every 10 ms.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}

void pumpFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool waitUntil (const std::function<bool()>& condition, int boundMilliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (testTime::milliseconds (boundMilliseconds));
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    return true;
}

void endProcessStuck (const std::string& where)
{
    std::fprintf (stdout, "\nstuck: %s\n", where.c_str());
    std::fprintf (stderr, "\nstuck: %s\n", where.c_str());
    std::fflush (stdout);
    std::fflush (stderr);
    // _Exit runs no static destructors or atexit handlers, which could wait on the stuck thread,
    // and need not flush streams, hence the flushes above.
    std::_Exit (1);
}

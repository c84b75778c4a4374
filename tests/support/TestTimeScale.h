#pragma once

// How many times slower the tests run in this build than in a plain one: 1, or a
// sanitizer build's factor (QUORVEL_TEST_TIME_SCALE, set by CMake). Bounded waits
// grow by it and long loops shrink by it, so a slow build is not taken for a fault
// and a long run keeps about the time it takes in a plain build. A pause of the
// test's hand grows only where the test says so: the plug-in's own times do not
// scale, and a pause that races one of them keeps its real length. What a test
// checks stays the same.
#include <algorithm>

namespace testTime
{
    constexpr int scale = QUORVEL_TEST_TIME_SCALE;
    static_assert (scale >= 1);

    // A wait or a pause, given as it is in a plain build.
    constexpr int milliseconds (int plainBuildMilliseconds)  { return plainBuildMilliseconds * scale; }
    constexpr double seconds (double plainBuildSeconds)      { return plainBuildSeconds * scale; }

    // How often a long loop runs, given its count in a plain build.
    constexpr int repetitions (int plainBuildCount)          { return std::max (1, plainBuildCount / scale); }
}

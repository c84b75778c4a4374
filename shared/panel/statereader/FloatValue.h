#pragma once

#include <string>

namespace StateReader
{
    // JUCE's getFloatValue, except where it is not defined: its number reading
    // gathers an exponent's digits in an int without a bound, so ten digits or more
    // (past leading zeros) overflow it. Such an exponent gives what it means and what
    // JUCE gives to one of up to nine digits beyond the range: infinity or zero.
    float floatValueOf (const std::string& text);
}

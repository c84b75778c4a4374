/*
 * Reads a number from text as JUCE's getDoubleValue does. It first scans the text itself only to
 * spot an exponent of ten or more significant digits, and answers that case alone without JUCE.
 */
#include "FloatValue.h"

#include <juce_core/juce_core.h>

#include <limits>

namespace StateReader
{
    namespace
    {
        bool isDigit (char c) { return c >= '0' && c <= '9'; }
    }

    float floatValueOf (const std::string& text)
    {
        // Same whitespace skipping as JUCE's reader, so the scan starts where JUCE's would.
        const auto* s = juce::CharPointer_UTF8 (text.c_str()).findEndOfWhitespace().getAddress();
        bool negative = false;
        if (*s == '-' || *s == '+')
            negative = *s++ == '-';

        bool digits = false, point = false;
        for (;; ++s)
        {
            if (isDigit (*s))
                digits = true;
            else if (*s == '.' && ! point)
                point = true;
            else
                break;
        }

        // An exponent counts only after a mantissa digit; "e12345678901" alone goes straight to
        // JUCE.
        if (digits && (*s == 'e' || *s == 'E'))
        {
            ++s;
            bool negativeExponent = false;
            if (*s == '-' || *s == '+')
                negativeExponent = *s++ == '-';
            // Leading zeros are not counted: "1e0000000005" has one exponent digit and is left to
            // JUCE.
            while (*s == '0')
                ++s;

            int exponentDigits = 0;
            while (isDigit (s[exponentDigits]))
                ++exponentDigits;

            // "-2e1234567890" gives -infinity; "1e-1234567890" gives 0.
            if (exponentDigits >= 10)
            {
                const float magnitude = negativeExponent ? 0.0f : std::numeric_limits<float>::infinity();
                return negative ? -magnitude : magnitude;
            }
        }

        // JUCE gets the original text from its start, not the scan's position.
        return (float) juce::CharacterFunctions::getDoubleValue (juce::CharPointer_UTF8 (text.c_str()));
    }
}

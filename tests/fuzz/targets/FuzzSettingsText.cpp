// The settings file is outside input: whatever it holds, the scale it gives is a
// number the editor can lay out, and it agrees with the C library's reading.
#include "panel/OutsideText.h"
#include "panel/SettingsFile.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The file's first bytes, decoded as the read decodes them.
    const std::string text = OutsideText::decode (data, size < 4096 ? size : 4096);

    float scale = -1.0f;
    const bool usable = SettingsFile::parseScale (text, scale);

    if (usable && (! std::isfinite (scale) || scale > SettingsFile::largestScale))
        __builtin_trap();

    // strtof in the C locale reads the same number, except for the forms we do
    // not take (hexadecimal) and what lies beyond a NUL byte.
    const std::string cText (text.c_str());
    const char* p = cText.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    const bool hexadecimal = p[0] == '0' && (p[1] == 'x' || p[1] == 'X');

    if (! hexadecimal && cText.size() == text.size())
    {
        errno = 0;
        char* end = nullptr;
        const float expected = std::strtof (cText.c_str(), &end);
        const bool cReads = end != cText.c_str() && errno != ERANGE
                            && std::isfinite (expected) && expected <= SettingsFile::largestScale;

        // Results near the smallest normal float: the C library calls some a range
        // error and some not, by whether they are exact; we refuse all below it.
        const bool tiny = expected != 0.0f && std::fabs (expected) <= FLT_MIN;
        if (tiny)
        {
            if (usable && std::fabs (scale) < FLT_MIN)
                __builtin_trap();
        }
        else if (cReads != usable || (usable && std::memcmp (&expected, &scale, sizeof (float)) != 0))
        {
            __builtin_trap();
        }
    }

    return 0;
}

#include "SettingsFile.h"

#include "OutsideText.h"
#include "../platform/SettingsFolder.h"

#include <juce_core/juce_core.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>

namespace
{
    const char* const makerFolderName = "Quorvel";

    // Bytes read from the file at the most: the number stands at its start. Even,
    // so that the cut never splits a UTF-16 unit.
    constexpr int longestUsefulText = 4096;
    static_assert (longestUsefulText % 2 == 0, "");

    juce::File fileAt (const std::string& path)
    {
        return juce::File (juce::String::fromUTF8 (path.c_str()));
    }

    // Makes the folder when it is missing. 0 when it exists afterwards, else the
    // status for a blocked path or a failed creation.
    int ensureFolder (const std::string& path, int blockedStatus, int failedStatus)
    {
        const auto folder = fileAt (path);
        if (folder.isDirectory())
            return 0;

        // Blocked means a read-only file stands there. hasWriteAccess alone would
        // also say so for a missing path under a folder this user may not write
        // (it asks the parent), which is a folder that cannot be made.
        const bool blocked = folder.existsAsFile() && ! folder.hasWriteAccess();
        const bool created = folder.createDirectory().wasOk() && folder.isDirectory();

        if (blocked)
            return blockedStatus;
        if (! created)
            return failedStatus;
        return 0;
    }

    // Clears the busy flag on every way out.
    struct BusyBracket
    {
        explicit BusyBracket (PanelState& s) : state (s) { state.setSettingsBusy(); }
        ~BusyBracket() { state.clearSettingsBusy(); }
        PanelState& state;
    };
}

SettingsFile::SettingsFile (PanelState* state, PanelLayout* layout)
    : panelLayout (layout), panelState (state), productName (layout->getProductName())
{
}

int SettingsFile::openProductFolder (std::string& path, bool forWriting)
{
    if (! SettingsFolder::findRoamingFolder (path))
        return done;

    SettingsFolder::appendElement (path, makerFolderName);
    if (const int status = ensureFolder (path, makerFolderBlocked,
                                         forWriting ? writeMakerFolderFailed : readMakerFolderFailed))
        return status;

    SettingsFolder::appendElement (path, productName);
    if (const int status = ensureFolder (path, productFolderBlocked,
                                         forWriting ? writeProductFolderFailed : readProductFolderFailed))
        return status;

    return 0;
}

int SettingsFile::read()
{
    BusyBracket busy (*panelState);

    std::string path;
    if (const int status = openProductFolder (path, false))
        return status;
    if (path.empty())
        return done;

    SettingsFolder::appendElement (path, "Settings.txt");
    const auto file = fileAt (path);
    if (file.isDirectory())
        return done;

    // Decoded as a text file is: editors save byte-order marks and UTF-16.
    std::string text;
    if (juce::FileInputStream in (file); in.openedOk())
    {
        char buffer[longestUsefulText];
        int got = 0;
        while (got < longestUsefulText)
        {
            const int n = in.read (buffer + got, longestUsefulText - got);
            if (n <= 0)
                break;
            got += n;
        }
        text = OutsideText::decode (buffer, (size_t) got);
    }

    float scale = 0.0f;
    if (parseScale (text, scale) && scale > 0.0f)
        panelState->setScale (scale);

    return done;
}

int SettingsFile::write (const std::ostringstream& text)
{
    BusyBracket busy (*panelState);

    std::string path;
    if (const int status = openProductFolder (path, true))
        return status;
    if (path.empty())
        return done;

    SettingsFolder::appendElement (path, "Settings");
    path += ".txt";

    const auto content = text.str();
    const auto file = fileAt (path);
    if (file.isDirectory())
        return done;

    // A standard stream that creates or truncates the file as it opens it: JUCE's
    // FileOutputStream truncates and flushes with an fsync each, and every layout
    // writes this file.
    try
    {
        std::ofstream out (std::filesystem::u8path (path), std::ios::out | std::ios::binary | std::ios::trunc);
        if (out)
            out.write (content.data(), (std::streamsize) content.size());
    }
    catch (...)
    {
        // a path the system cannot take is not reported, like a file that does not open
    }

    return done;
}

std::string SettingsFile::floatToText (float value)
{
    std::ostringstream text;
    text.imbue (std::locale::classic());
    text << value;
    return text.str();
}

bool SettingsFile::parseScale (const std::string& text, float& scale)
{
    const char* begin = text.data();
    const char* const end = begin + text.size();

    // strtof's leading white space
    while (begin != end && (*begin == ' ' || *begin == '\t' || *begin == '\n'
                            || *begin == '\r' || *begin == '\f' || *begin == '\v'))
        ++begin;

    // from_chars takes no plus sign; strtof does.
    bool negative = false;
    if (begin != end && (*begin == '+' || *begin == '-'))
    {
        negative = (*begin == '-');
        ++begin;
        if (begin != end && (*begin == '+' || *begin == '-'))
            return false;
    }

    float value = 0.0f;
    const bool hex = end - begin >= 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X');
    const auto parsed = hex ? std::from_chars (begin + 2, end, value, std::chars_format::hex)
                            : std::from_chars (begin, end, value, std::chars_format::general);
    if (hex && parsed.ec == std::errc::invalid_argument)
        value = 0.0f;   // strtof reads "0x" without digits as the number 0
    else if (parsed.ec != std::errc())
        return false;   // no number, or out of the float range

    // strtof reports a range error for results below the normal floats (from_chars
    // only for those that come out as zero).
    if (value != 0.0f && value < std::numeric_limits<float>::min())
        return false;

    if (negative)
        value = -value;

    if (! std::isfinite (value) || value > largestScale)
        return false;

    scale = value;
    return true;
}

#pragma once

#include "PanelLayout.h"
#include "PanelState.h"

#include <sstream>
#include <string>

// Keeps the panel scale between openings of the editor, in
// <roaming application data>/Quorvel/<product name>/Settings.txt. Each call
// resolves the path anew and opens and closes the file within the call.
class SettingsFile
{
public:
    enum Status
    {
        done = 1,
        makerFolderBlocked = -1,        // a read-only file stands where the maker folder belongs
        productFolderBlocked = -2,      // the same for the product folder
        readMakerFolderFailed = -3,
        readProductFolderFailed = -4,
        writeMakerFolderFailed = -4,
        writeProductFolderFailed = -5
    };

    // Above this a scale from the file would ask for a window no screen shows;
    // such a file is ignored like one that holds no number.
    static constexpr float largestScale = 7.0f;

    SettingsFile (PanelState* state, PanelLayout* layout);

    // Applies the stored scale when the file holds a usable number above 0.
    int read();

    // Stores the stream's whole content as the file's text.
    int write (const std::ostringstream& text);

    // The scale as the file holds it ("0", "0.25", "1").
    static std::string floatToText (float value);

    // The number at the start of the file's text, read like strtof but in any
    // locale; false when the text does not start with a usable scale.
    static bool parseScale (const std::string& text, float& scale);

private:
    int openProductFolder (std::string& path, bool forWriting);

    PanelLayout* panelLayout;
    PanelState* panelState;
    std::string productName;
};

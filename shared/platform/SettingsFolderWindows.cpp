#include "SettingsFolder.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <vector>

namespace SettingsFolder
{
    // The shell speaks the ANSI code page; the rest of the system speaks UTF-8.
    static std::string ansiToUtf8 (const char* text)
    {
        const int wideLength = MultiByteToWideChar (CP_ACP, 0, text, -1, nullptr, 0);
        if (wideLength <= 0)
            return {};

        std::vector<wchar_t> wide ((size_t) wideLength);
        MultiByteToWideChar (CP_ACP, 0, text, -1, wide.data(), wideLength);

        const int utf8Length = WideCharToMultiByte (CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
        if (utf8Length <= 0)
            return {};

        std::vector<char> utf8 ((size_t) utf8Length);
        WideCharToMultiByte (CP_UTF8, 0, wide.data(), -1, utf8.data(), utf8Length, nullptr, nullptr);
        return std::string (utf8.data());
    }

    bool findRoamingFolder (std::string& path)
    {
        char buffer[MAX_PATH] = {};
        if (FAILED (SHGetFolderPathA (nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer)))
            return false;

        path = ansiToUtf8 (buffer);
        return ! path.empty();
    }

    void appendElement (std::string& path, const std::string& element)
    {
        if (element.empty())
            return;

        // PathAppendA's rule: one backslash between the parts, none doubled.
        if (! path.empty() && path.back() != '\\' && path.back() != '/')
            path += '\\';

        path += element;
    }
}

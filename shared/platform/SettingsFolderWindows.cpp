#include "SettingsFolder.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <vector>

// The shell's narrow calls speak the ANSI code page, the rest of the system UTF-8:
// the path is joined by the shell in ANSI and handed on as UTF-8.
namespace
{
    std::wstring toWide (const std::string& text, UINT codePage)
    {
        const int length = MultiByteToWideChar (codePage, MB_ERR_INVALID_CHARS, text.c_str(), -1, nullptr, 0);
        if (length <= 0)
            return {};

        std::vector<wchar_t> wide ((size_t) length);
        MultiByteToWideChar (codePage, MB_ERR_INVALID_CHARS, text.c_str(), -1, wide.data(), length);
        return std::wstring (wide.data());
    }

    // False when the text has characters the code page cannot hold.
    bool fromWide (const std::wstring& wide, UINT codePage, std::string& text)
    {
        BOOL lossy = FALSE;
        const bool ansi = (codePage != CP_UTF8);
        const int length = WideCharToMultiByte (codePage, ansi ? WC_NO_BEST_FIT_CHARS : 0, wide.c_str(), -1,
                                                nullptr, 0, nullptr, ansi ? &lossy : nullptr);
        if (length <= 0 || lossy)
            return false;

        std::vector<char> bytes ((size_t) length);
        WideCharToMultiByte (codePage, ansi ? WC_NO_BEST_FIT_CHARS : 0, wide.c_str(), -1,
                             bytes.data(), length, nullptr, ansi ? &lossy : nullptr);
        if (lossy)
            return false;

        text.assign (bytes.data());
        return true;
    }

    bool ansiToUtf8 (const std::string& ansi, std::string& utf8)
    {
        const auto wide = toWide (ansi, CP_ACP);
        return (! wide.empty() || ansi.empty()) && fromWide (wide, CP_UTF8, utf8);
    }

    bool utf8ToAnsi (const std::string& utf8, std::string& ansi)
    {
        const auto wide = toWide (utf8, CP_UTF8);
        return (! wide.empty() || utf8.empty()) && fromWide (wide, CP_ACP, ansi);
    }
}

namespace SettingsFolder
{
    bool findRoamingFolder (std::string& path)
    {
        char buffer[MAX_PATH] = {};
        if (FAILED (SHGetFolderPathA (nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer)))
            return false;

        std::string utf8;
        if (buffer[0] == 0 || ! ansiToUtf8 (buffer, utf8))
            return false;

        path = utf8;
        return true;
    }

    void appendElement (std::string& path, const std::string& element)
    {
        if (element.empty())
            return;

        std::string ansiPath, ansiElement, joined;
        if (utf8ToAnsi (path, ansiPath) && utf8ToAnsi (element, ansiElement) && ansiPath.size() < MAX_PATH)
        {
            char buffer[MAX_PATH] = {};
            ansiPath.copy (buffer, ansiPath.size());
            if (PathAppendA (buffer, ansiElement.c_str()) && ansiToUtf8 (buffer, joined))
            {
                path = joined;
                return;
            }
        }

        // PathAppendA refuses a result beyond MAX_PATH. Dropping the element would
        // put the file in another folder; the longer path lets the file calls fail
        // instead, quietly.
        if (! path.empty() && path.back() != '\\')
            path += '\\';
        path += element;
    }
}

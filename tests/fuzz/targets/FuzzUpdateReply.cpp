// The update server's reply is outside input: whatever it says, the result is one
// of the codes, and the path of an update's page (the one that is opened) can only
// lead to a page on the maker's site: none (the site root) or one from its root.
#include "panel/CheckRecallUpdates.h"
#include "panel/OutsideText.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The body as the check reads it: decoded as text. That text is UTF-8 without
    // a NUL, so decoding it again changes nothing (unless it begins with a mark).
    const std::string body = OutsideText::decode (data, size);
    if (body.find ('\0') != std::string::npos)
        __builtin_trap();
    if (body.rfind ("\xEF\xBB\xBF", 0) != 0 && OutsideText::decode (body.data(), body.size()) != body)
        __builtin_trap();

    int code = CheckRecallUpdates::checkPending;
    std::string path = "unchanged";
    const bool valid = CheckRecallUpdates::interpretReply (body, code, path);

    if (! valid)
        return 0;

    if (code == CheckRecallUpdates::serverUnavailable)
    {
        if (path != "unchanged")
            __builtin_trap();
        return 0;
    }

    if (code != CheckRecallUpdates::updateAvailable && code != CheckRecallUpdates::noUpdate)
        __builtin_trap();

    if (body.find (path) == std::string::npos)
        __builtin_trap();

    // "No update" opens nothing: its path may be anything the reply holds.
    if (code == CheckRecallUpdates::noUpdate)
        return 0;

    if (! path.empty() && path[0] != '/')
        __builtin_trap();

    for (const unsigned char c : path)
        if (c <= 0x20 || c == 0x7f)
            __builtin_trap();

    return 0;
}

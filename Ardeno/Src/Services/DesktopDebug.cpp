#include "Services/DesktopDebug.hpp"

#include <string>

#include "platform/DefaultBrowser.hpp"
#include "platform/FontUtils.hpp"

bool ArdenoDebug_PrintFonts (void (*writeLine) (const char* line, void* context), void* context)
{
    if (writeLine == nullptr)
        return false;
    for (const GS::UniString& family : vemrox::FontUtils::GetSystemFonts ())
        writeLine (family.ToUTF8 ().c_str (), context);
    return true;
}

bool ArdenoDebug_OpenUrl (const char* url, size_t length)
{
    if (url == nullptr)
        return false;
    // Every byte counts: a zero inside the text must not cut it to an address that opens.
    vemrox::OpenBrowser (GS::UniString (UTF8ToUTF16 (std::string (url, length))));
    return true;
}

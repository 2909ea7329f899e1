// Add-on identity, resources, report window and keep-in-memory.
#include "api/HostImpl.hpp"
#include "panels/KeyDispatch.hpp"
#include "environment/Environment.hpp"

#include <cstring>

#include "addon/AddOn.hpp"
#include "report/ReportWindow.hpp"
#include "resources/ResourceStore.hpp"

namespace {

// The bytes of a UTF-8 text that fit into `limit` bytes without splitting a character.
size_t FittingLength (const std::string& text, size_t limit)
{
    if (text.size () <= limit)
        return text.size ();
    size_t cut = limit;
    for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char> (text[cut]) & 0xC0) == 0x80; ++back)
        --cut;
    return (static_cast<unsigned char> (text[cut]) & 0xC0) == 0x80 ? limit : cut;
}

} // namespace

namespace HostImpl {

GSErrCode ACAPI_GetOwnLocation (IO::Location* ownFileLoc)
{
    if (ownFileLoc == nullptr)
        return APIERR_BADPARS;
    *ownFileLoc = IO::Location (host::TheAddOn ().LibraryPath ().c_str ());
    return NoError;
}

GSResModule ACAPI_GetOwnResModule ()
{
    return ACAPI_OwnResModule;
}

// The host copies a resource text in UTF-8 into 255 bytes: a longer text is cut between
// two characters, and a zero byte ends it.
bool ACAPI_Resource_GetLocStr (char* str, short resID, short index, GSResModule)
{
    std::string text;
    if (str == nullptr || !host::Resources ().GetIndString (resID, index, text))
        return false;
    std::string bytes = GS::UniString::FromUTF8 (text).ToCStr (CC_UTF8).Get ();
    size_t n = FittingLength (bytes, 255 - 1);
    std::memcpy (str, bytes.data (), n);
    str[n] = '\0';
    return true;
}

bool ACAPI_Resource_GetLocUStr (GS::uchar_t* str, short resID, short index, GSResModule)
{
    std::string text;
    if (str == nullptr || !host::Resources ().GetIndString (resID, index, text))
        return false;
    std::u16string units = UTF8ToUTF16 (text);
    size_t n = std::min<size_t> (units.size (), 255 - 1);
    // Nor is a character of two UTF-16 units split.
    if (n < units.size () && n > 0 && units[n - 1] >= 0xD800 && units[n - 1] < 0xDC00)
        --n;
    std::copy (units.begin (), units.begin () + static_cast<long> (n), str);
    str[n] = 0;
    return true;
}

GSErrCode RSGetIndString (GS::UniString* str, short resID, Int32 index, GSResModule)
{
    std::string text;
    if (str == nullptr)
        return APIERR_BADPARS;
    if (!host::Resources ().GetIndString (resID, index, text))
        return APIERR_BADID;
    *str = GS::UniString::FromUTF8 (text);
    return NoError;
}

GSErrCode ACAPI_WriteReport (const GS::UniString& text, bool withDial)
{
    if (withDial) {
        // The report's alert is modal while it is up.
        host::ModalState modal;
        host::Reports ().Write (text.ToUTF8 (), true);
    } else {
        host::Reports ().Write (text.ToUTF8 (), false);
    }
    return NoError;
}

GSErrCode ACAPI_KeepInMemory (bool keepIt)
{
    host::TheAddOn ().SetKeepInMemory (keepIt);
    return NoError;
}

GSErrCode ACAPI_AddOnIdentification_Application (API_ServerApplicationInfo* info)
{
    if (info == nullptr)
        return APIERR_BADPARS;
    if (host::TheEnvironment ().applicationInfoError != NoError)
        return host::TheEnvironment ().applicationInfoError;
    info->mainVersion = HostMainVersion;
    info->releaseVersion = 0;
    info->buildNum = 5000;
    info->platform = "INT";
    info->language = "INT";
    return NoError;
}

} // namespace HostImpl

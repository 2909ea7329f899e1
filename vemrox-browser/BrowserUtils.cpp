/*
 * Writes debug entries to the host's report and answers small questions about processes and
 * folders. Both PrintMessage forms build their first line with Header and share
 * PrintHeaderAndMessage, which sends each part through Report. Nothing is kept between calls.
 */
#include "BrowserUtils.hpp"

#include <unistd.h>

#include "ACAPinc.h"
#include "File.hpp"
#include "utils/FileSystem.hpp"
#include "utils/IOUtils.hpp"
#include "utils/TimeUtils.hpp"

namespace vemrox {

namespace {

// The false asks for a report entry without a dialog.
void Report (const GS::UniString& text)
{
    ACAPI_WriteReport (text, false);
}

void PrintHeaderAndMessage (const GS::UniString& header, const std::string& message)
{
    Report (" ");
    Report (header);
    // The message is taken as UTF-8; an empty one is written as a word so that the entry stays
    // visible.
    Report (message.empty () ? GS::UniString ("Empty") : GS::UniString::FromUTF8 (message));
}

GS::UniString Header (const GS::Guid& dlgGuid, const char* label)
{
    return TimeUtils::GenerateTimeStamp () + " - dlg: " + dlgGuid.ToUniString () + " - " + label;
}

// Callback of GetFolderChildFolderNames: userData must be its array of names, since the cast
// checks nothing. Files return true as well, just without a name being added.
bool CollectFolder (const IO::Folder&, const IO::Name& name, bool isFolder, void* userData)
{
    if (isFolder)
        static_cast<GS::Array<GS::UniString>*> (userData)->Push (name.ToString ());
    return true;
}

} // namespace

void BrowserUtils::PrintMessage (const GS::Guid& dlgGuid, const char* label, const std::string& message)
{
    PrintHeaderAndMessage (Header (dlgGuid, label), message);
}

void BrowserUtils::PrintMessage (const GS::Guid& dlgGuid, const char* label, const std::string& message,
                                 const GS::UniString& status)
{
    PrintHeaderAndMessage (Header (dlgGuid, label) + " (" + status + ")", message);
}

UInt32 BrowserUtils::GetCurProcessId ()
{
    return static_cast<UInt32> (getpid ());
}

GS::Array<GS::UniString> BrowserUtils::GetFolderChildFolderNames (const IO::Location& folder)
{
    GS::Array<GS::UniString> names;
    // Tested before the IO::Folder is made, so a missing folder gives the empty array.
    if (!IsFolderExist (folder))
        return names;
    const IO::Folder listed (folder);
    FileSystem::EnumerateFolder (listed, CollectFolder, &names);
    return names;
}

GS::Array<UInt32> BrowserUtils::GetPIDsByProcessName (const GS::UniString&)
{
    return GS::Array<UInt32> ();
}

// Keeps the order and any duplicates: 12 and 345 become "12" and "345".
GS::Array<GS::UniString> BrowserUtils::PIDsToString (const GS::Array<UInt32>& pids)
{
    GS::Array<GS::UniString> texts;
    for (UInt32 pid : pids)
        texts.Push (GS::UniString::FromUTF8 (std::to_string (pid)));
    return texts;
}

GS::UniString BrowserUtils::GetArchicadProcessName ()
{
    return "Archicad.app";
}

} // namespace vemrox

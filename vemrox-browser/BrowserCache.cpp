// The page cache clean-up of vemrox::Browser: nothing is cached on this platform, but
// the library routine that empties a cache folder is kept.
#include "Browser.hpp"

#include "BrowserUtils.hpp"
#include "utils/FileSystem.hpp"

namespace vemrox {

namespace {

// A folder that cannot be deleted is renamed to this name first, then deleted.
const char* const SpareName = "1";

} // namespace

void Browser::ClearCacheOnInit ()
{
}

void Browser::ClearCacheOnInit (const GS::UniString&)
{
}

void Browser::ClearCacheOnClose ()
{
}

void Browser::ClearCacheOnInitImp (const GS::UniString& cachePath, const GS::Array<GS::UniString>& keep)
{
    const IO::Location cache (cachePath);
    for (const GS::UniString& name : BrowserUtils::GetFolderChildFolderNames (cache)) {
        if (keep.Contains (name))
            continue;
        IO::Location child = cache;
        child.AppendToLocal (IO::Name (name));
        DeleteFolder (IO::Folder (child));
    }
}

GSErrCode Browser::DeleteFolder (const IO::Folder& folder)
{
    if (IO::fileSystem.Delete (folder.GetLocation ()) == NoError)
        return NoError;
    FileSystem::EnumerateFolder (folder, EnumCallBack, nullptr);
    return IO::fileSystem.Delete (folder.GetLocation ());
}

bool Browser::EnumCallBack (const IO::Folder& folder, const IO::Name& name, bool isFolder, void*)
{
    IO::Location entry = folder.GetLocation ();
    entry.AppendToLocal (name);
    if (!isFolder) {
        IO::fileSystem.Delete (entry);
        return true;
    }
    const IO::Folder child (entry);
    if (child.GetStatus () != NoError)
        return true;
    if (DeleteFolder (child) == NoError)
        return true;
    IO::Location spare = folder.GetLocation ();
    spare.AppendToLocal (IO::Name (SpareName));
    {
        const IO::Folder old (spare);
        if (old.GetStatus () == NoError)
            DeleteFolder (old);
    }
    if (IO::Folder (spare).GetStatus () != NoError && IO::fileSystem.Rename (entry, IO::Name (SpareName)) == NoError)
        DeleteFolder (IO::Folder (spare));
    return true;
}

} // namespace vemrox

/*
 * Forwards both folder listings, for changeable and for const folders, to the folder's own
 * Enumerate and returns its code unchanged.
 */
#include "utils/FileSystem.hpp"

namespace vemrox {
namespace FileSystem {

GSErrCode EnumerateFolder (IO::Folder& folder, IO::Folder::EnumerationCallback callback, void* userData)
{
    return folder.Enumerate (callback, userData);
}

GSErrCode EnumerateFolder (const IO::Folder& folder, IO::Folder::ConstEnumerationCallback callback, void* userData)
{
    return folder.Enumerate (callback, userData);
}

} // namespace FileSystem
} // namespace vemrox

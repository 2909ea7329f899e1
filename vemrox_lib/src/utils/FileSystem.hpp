// Folder listings through the host's folders.
#pragma once

#include "File.hpp"

namespace vemrox {
namespace FileSystem {

// Calls the callback for each entry of the folder ("." and ".." left out) in name order
// until it answers false; the result is the folder's own.
GSErrCode EnumerateFolder (IO::Folder& folder, IO::Folder::EnumerationCallback callback, void* userData);
GSErrCode EnumerateFolder (const IO::Folder& folder, IO::Folder::ConstEnumerationCallback callback, void* userData);

} // namespace FileSystem
} // namespace vemrox

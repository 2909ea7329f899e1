// The operating system's standard folders.
#pragma once

namespace fm {

// The platform's numbers of standard folders and domains.
constexpr int ApplicationDirectory = 1;
constexpr int DocumentDirectory = 9;
constexpr int DesktopDirectory = 12;
constexpr int CachesDirectory = 13;
constexpr int ApplicationSupportDirectory = 14;
constexpr int DownloadsDirectory = 15;
constexpr int ItemReplacementDirectory = 99;
constexpr int UserDomainMask = 1;
constexpr int LocalDomainMask = 2;

class FolderManager {
public:
    // The folder's path, or null when the system has none. The text lives until the next
    // call here: callers copy it at once.
    static const char* pathForDirectory (int directory, int domainMask);
    // The system's folder for that item (for ItemReplacementDirectory a new folder beside it).
    static const char* pathForDirectoryAppropriateForItemAtPath (int directory, int domain, const char* itemPath, bool create);
};

} // namespace fm

/*
 * Looks up standard folders by passing each request unchanged to the system call and returning its
 * text pointer without copying it.
 */
#include "platform/FolderManager.hpp"

#include "ACAPinc.h"

namespace fm {

const char* FolderManager::pathForDirectory (int directory, int domainMask)
{
    return SYS_PathForDirectory (directory, domainMask);
}

const char* FolderManager::pathForDirectoryAppropriateForItemAtPath (int directory, int domain, const char* itemPath, bool create)
{
    return SYS_PathForDirectoryAppropriateForItem (directory, domain, itemPath, create);
}

} // namespace fm

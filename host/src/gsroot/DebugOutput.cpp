// The debug output of the class library: nothing a user sees. A debugging
// session turns it on with ARDENO_DEBUG_OUTPUT.
#include "GSRoot.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void DBPrintf (const char* format, ...)
{
    static const bool enabled = std::getenv ("ARDENO_DEBUG_OUTPUT") != nullptr;
    if (!enabled || format == nullptr)
        return;
    va_list args;
    va_start (args, format);
    std::vfprintf (stderr, format, args);
    va_end (args);
}

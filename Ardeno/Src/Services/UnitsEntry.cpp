/*
 * Reads the working units, turns them into text once and passes that to the callback line by line.
 */
#include "Services/UnitsEntry.hpp"

#include <sstream>
#include <string>

#include "units/WorkingUnits.hpp"

bool ArdenoDebug_WorkingUnits (void (*writeLine) (const char* line, void* context), void* context)
{
    vemrox::WorkingUnits units;
    if (vemrox::GetWorkingUnits (units) != NoError)
        return false;
    // Without a callback the result still tells whether the units could be read.
    if (writeLine == nullptr)
        return true;
    std::istringstream lines (vemrox::ToString (units));
    std::string line;
    while (std::getline (lines, line))
        writeLine (line.c_str (), context);
    return true;
}

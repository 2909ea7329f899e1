#include "session/UnitSteps.hpp"

#include <ostream>

#include "addon/AddOn.hpp"

namespace host {

// Until the pages run in real dialogs: the add-on's debug entry writes the working
// units as the page command "get-units" answers them, one line of the indented JSON
// text at a time.
SessionAction PrintUnitsStep (SessionStep& step)
{
    typedef bool (*UnitsProc) (void (*writeLine) (const char*, void*), void* context);
    auto units = reinterpret_cast<UnitsProc> (TheAddOn ().Symbol ("ArdenoDebug_WorkingUnits"));
    if (units == nullptr)
        step.Fail ("the add-on has no working units entry");
    return [&step, units] () {
        step.out << "Working units:\n";
        auto write = [] (const char* line, void* out) { *static_cast<std::ostream*> (out) << "  " << line << "\n"; };
        if (!units (write, &step.out))
            step.Fail ("the add-on could not read the working units");
    };
}

} // namespace host

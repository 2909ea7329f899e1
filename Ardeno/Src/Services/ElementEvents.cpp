#include "Services/ElementEvents.hpp"

// Roof edits are not followed yet.
GSErrCode ElementEventHandler (const API_NotifyElementType*)
{
    return NoError;
}

// The commands keep the state they have.
GSErrCode SelectionChangeHandler (const API_Neig*)
{
    return NoError;
}

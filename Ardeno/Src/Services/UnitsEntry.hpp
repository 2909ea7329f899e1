// The developer entry through which the host prints the project's working units as a
// page asking for them would get them, until the pages run in real dialogs.
#pragma once

// Hands over the indented JSON text of the working units, line by line; false, with
// nothing handed over, when the host's preferences cannot be read.
extern "C" __attribute__ ((visibility ("default"))) bool ArdenoDebug_WorkingUnits (
    void (*writeLine) (const char* line, void* context), void* context);

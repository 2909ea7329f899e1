// Developer entries of the bundle for the desktop services, used by the host's session
// player to show what the add-on sees and does.
#pragma once

#include <cstddef>

// Hands over the add-on's sorted font list, one UTF-8 name per line.
extern "C" __attribute__ ((visibility ("default"))) bool ArdenoDebug_PrintFonts (
    void (*writeLine) (const char* line, void* context), void* context);

// Asks the add-on to open the UTF-8 address in the default browser.
extern "C" __attribute__ ((visibility ("default"))) bool ArdenoDebug_OpenUrl (const char* url, size_t length);

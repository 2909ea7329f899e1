/*
 * Holds the settings records the commands share and a bounded text copy that ignores a null field.
 */
#include "SettingsRecords.hpp"

#include <cstring>

#include "utils/Utf8Text.hpp"

BrowserTileParams tileParams {};
BrowserAccessoryParams accParams {};
DlgRes dlgres {};
short initial_actStory = 0;

void CopyText (char* field, size_t size, const char* text)
{
    if (field != nullptr)
        vemrox::CopyUTF8 (field, size, text);
}

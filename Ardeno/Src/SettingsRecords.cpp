#include "SettingsRecords.hpp"

#include <cstring>

BrowserTileParams tileParams {};
BrowserAccessoryParams accParams {};
DlgRes dlgres {};
short initial_actStory = 0;

void CopyText (char* field, size_t size, const char* text)
{
    if (field == nullptr || size == 0)
        return;
    if (text == nullptr) {
        field[0] = '\0';
        return;
    }
    size_t length = std::strlen (text);
    if (length > size - 1) {
        length = size - 1;
        // Step back over continuation bytes to the start of the cut character; when the
        // whole character fits it ends exactly at the cut and stays.
        size_t start = length;
        while (start > 0 && (static_cast<unsigned char> (text[start]) & 0xC0) == 0x80)
            --start;
        length = start;
    }
    std::memcpy (field, text, length);
    field[length] = '\0';
}

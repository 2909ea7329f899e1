/*
 * Fetches localized texts and turns them, together with host error codes, into report entries and
 * alerts. Two rings hold the fetched texts, one per encoding, so callers get plain pointers and
 * free nothing. Error messages are put together from the caller's text, the code and its name in
 * the table, and the alert's own title and button come from the same resource ring that callers
 * use. The rings and the error name buffer are file-wide state that later calls overwrite, so a
 * text needed for longer has to be copied.
 */
#include "Messages.hpp"

#include <cstdio>
#include <string>

#include "ACAPinc.h"
#include "ResourceIds.hpp"
#include "utils/Utf8Text.hpp"

namespace {

constexpr int RingSize = 10;
// Includes the closing zero byte, so a slot holds at most 254 bytes of text.
constexpr int SlotSize = 255;
constexpr int MessageSize = 512;
// Items of the error list that dress the error alert.
constexpr short AlertTitleItem = 2;
constexpr short AlertButtonItem = 4;

// A ring of text buffers: each call writes the next slot, so a returned text
// survives the next nine calls.
struct TextRing {
    char slots[RingSize][SlotSize] = {};
    Int16 index = 0;

    char* Next ()
    {
        // Steps before it returns: after load the first text lands in slot 1, and slot 0 is first
        // used by the tenth call, when 9 + 1 wraps to 0.
        index = static_cast<Int16> ((index + 1) % RingSize);
        return slots[index];
    }
};

// Kept apart so that calls for one encoding don't use up the lifetime of texts in the other.
TextRing resourceRing;
TextRing resourceRingU;
char errorName[64];

// Copies at most the slot's size less one byte, between two characters, and ends the
// copy with a zero byte.
void CopyToSlot (char* slot, const char* text)
{
    vemrox::CopyUTF8 (slot, SlotSize, text);
}

// ringIndex is the slot just taken. The first call after load, for list 5 and item 3, reads
// "resInd:5, strInd:3 (retI:1)!" when that item is missing.
void MissingText (char* slot, short resId, short index, Int16 ringIndex)
{
    std::snprintf (slot, SlotSize, "Error getting resource string: resInd:%i, strInd:%i (retI:%i)!", resId, index, ringIndex);
}

struct ErrorName {
    GSErrCode code;
    const char* name;
};

// The names reports show for the host codes the roof model meets.
const ErrorName errorNames[] = {
    {APIERR_GENERAL, "APIERR_GENERAL"},
    {APIERR_MEMFULL, "APIERR_MEMFULL"},
    {APIERR_CANCEL, "APIERR_CANCEL"},
    {APIERR_BADID, "APIERR_BADID"},
    {APIERR_BADINDEX, "APIERR_BADINDEX"},
    {APIERR_BADNAME, "APIERR_BADNAME"},
    {APIERR_BADPARS, "APIERR_BADPARS"},
    {APIERR_BADPOLY, "APIERR_BADPOLY"},
    {APIERR_BADDATABASE, "APIERR_BADDATABASE"},
    {APIERR_BADWINDOW, "APIERR_BADWINDOW"},
    {APIERR_BADKEYCODE, "APIERR_BADKEYCODE"},
    {APIERR_BADPLANE, "APIERR_BADPLANE"},
    {APIERR_BADUSERID, "APIERR_BADUSERID"},
    {APIERR_NO3D, "APIERR_NO3D"},
    {APIERR_NOMORE, "APIERR_NOMORE"},
    {APIERR_NOPLAN, "APIERR_NOPLAN"},
    {APIERR_NOLIB, "APIERR_NOLIB"},
    {APIERR_NOLIBSECT, "APIERR_NOLIBSECT"},
    {APIERR_NOSEL, "APIERR_NOSEL"},
    {APIERR_NOTEDITABLE, "APIERR_NOTEDITABLE"},
    {APIERR_NOUSERDATA, "APIERR_NOUSERDATA"},
    {APIERR_MOREUSER, "APIERR_MOREUSER"},
    {APIERR_WINDEXIST, "APIERR_WINDEXIST"},
    {APIERR_WINDNOTEXIST, "APIERR_WINDNOTEXIST"},
    {APIERR_ATTREXIST, "APIERR_ATTREXIST"},
    {APIERR_DELETED, "APIERR_DELETED"},
    {APIERR_LOCKEDLAY, "APIERR_LOCKEDLAY"},
    {APIERR_HIDDENLAY, "APIERR_HIDDENLAY"},
    {APIERR_NOTMINE, "APIERR_NOTMINE"},
    {APIERR_MODULNOTINSTALLED, "APIERR_MODULNOTINSTALLED"},
    {APIERR_MODULCMDNOTSUPPORTED, "APIERR_MODULCMDNOTSUPPORTED"},
    {APIERR_MODULCMDVERSNOTSUPPORTED, "APIERR_MODULCMDVERSNOTSUPPORTED"},
    {APIERR_NOTINIT, "APIERR_NOTINIT"},
    {APIERR_NESTING, "APIERR_NESTING"},
    {APIERR_NOTSUPPORTED, "APIERR_NOTSUPPORTED"},
    {APIERR_REFUSEDCMD, "APIERR_REFUSEDCMD"},
    {APIERR_REFUSEDPAR, "APIERR_REFUSEDPAR"},
};

} // namespace

const char* strres (short resId, short index)
{
    char* slot = resourceRing.Next ();
    if (!ACAPI_Resource_GetLocStr (slot, resId, index, ACAPI_GetOwnResModule ()))
        MissingText (slot, resId, index, resourceRing.index);
    return slot;
}

const char* strresu (short resId, short index)
{
    char* slot = resourceRingU.Next ();
    char text[SlotSize] = {};
    if (!ACAPI_Resource_GetLocStr (text, resId, index, ACAPI_GetOwnResModule ())) {
        MissingText (slot, resId, index, resourceRingU.index);
        return slot;
    }
    // UTF-8 never needs more UTF-16 units than it has bytes, so 512 units are ample for a text
    // held in 255 bytes.
    GS::UniChar units[MessageSize] = {};
    char converted[MessageSize] = {};
    // An empty text skips both conversions and leaves the zero-filled result, an empty slot. If
    // either conversion fails, the slot gets the unconverted UTF-8 text instead.
    bool ok = text[0] == '\0' ||
              (CHANSI2Unicode (text, -1, units, MessageSize, CC_UTF8) > 0 &&
               CHUnicode2ANSI (units, -1, converted, MessageSize, CC_WestEuropean) > 0);
    CopyToSlot (slot, ok ? converted : text);
    return slot;
}

void GiveMessage (const char* text, bool withAlert)
{
    char message[MessageSize];
    vemrox::CopyUTF8 (message, sizeof message, text);
    ACAPI_WriteReport (vemrox::FromUTF8 (message), withAlert);
}

void GiveMessage_Debug (const char* text, bool)
{
    char message[MessageSize];
    vemrox::CopyUTF8 (message, sizeof message, text);
}

void GiveMessage_Err (const char* text, int err, bool withAlert)
{
    char message[MessageSize] = {};
    // A positive code skips the building, yet the alert or report entry still goes out, with an
    // empty text.
    if (err <= 0) {
        // Built before the strres calls below, which take two slots of the ring that text itself
        // may point into. A null text counts as empty.
        const std::string built = "\n" + std::string (text != nullptr ? text : "") + ": " + std::to_string (err) + " " +
                                  GetAPIErrorString (err);
        vemrox::CopyUTF8 (message, sizeof message, built);
    }
    if (withAlert) {
        const GS::UniString title = vemrox::FromUTF8 (strres (ErrorsStrListId, AlertTitleItem));
        const GS::UniString button = vemrox::FromUTF8 (strres (ErrorsStrListId, AlertButtonItem));
        DGAlert (DG_ERROR, title, vemrox::FromUTF8 (message), GS::UniString (), button, GS::UniString (), GS::UniString ());
    } else {
        ACAPI_WriteReport (vemrox::FromUTF8 (message), false);
    }
}

const char* GetAPIErrorString (int err)
{
    // Stays in place for a code outside the table, such as 0.
    const char* name = "???";
    for (const ErrorName& entry : errorNames) {
        if (entry.code == err) {
            name = entry.name;
            break;
        }
    }
    std::snprintf (errorName, sizeof errorName, "%s", name);
    return errorName;
}

void ResetMessageRingsForTest ()
{
    // Only the positions go back, so the next text lands in slot 1 again; old texts stay in their
    // slots until overwritten.
    resourceRing.index = 0;
    resourceRingU.index = 0;
}

// Reference ids of page dialogs: the wrapping sum of the GUID's little-endian words.
#include <gtest/gtest.h>

#include "BrowserDlgModeless.hpp"
#include "Services/OpenPages.hpp"

TEST (DialogRefId, SumsTheLittleEndianWordsOfTheGuid)
{
    struct Case {
        const char* what;
        GS::Guid guid;
        Int32 refId;
    };
    // The bytes count in text order: 01020304 gives the word 0x04030201, and FFFFFFFF plus the
    // word 2 read from 0200-0000 wraps to 1. A sum ignores the order of its words, so different
    // GUIDs can share an id, as the third row does.
    const Case cases[] = {
        {"tile page", vemrox::roofTilingGuid, 1922531539},
        {"accessory page: the sum wraps past 2^31", vemrox::accessoriesGuid, -2111002974},
        {"the tile page's words in another order collide with it",
         GS::Guid ("AB6A49D6-3AD6-D645-A358-E6614BE790F4"), 1922531539},
        {"null GUID", GS::Guid (), 0},
        {"byte order within a word", GS::Guid ("01020304-0000-0000-0000-000000000000"), 0x04030201},
        {"the sum wraps past 2^32", GS::Guid ("FFFFFFFF-0200-0000-0000-000000000000"), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ (vemrox::DialogRefId (c.guid), c.refId) << c.what;
}

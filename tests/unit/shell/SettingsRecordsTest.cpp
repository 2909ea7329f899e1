// Texts copied into the fixed fields of the settings records: cut to the field, never
// inside a UTF-8 character, always ending with a zero byte.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SettingsRecords.hpp"

namespace {

// One copy: the text, the bytes the field has and what must be readable from it afterwards.
struct CutCase {
    const char* name;
    std::string text;
    // Counts the closing zero, so at most size - 1 bytes of text fit.
    size_t size;
    std::string expected;
};

TEST (SettingsRecords, TextsAreCutToTheFieldWithoutSplittingACharacter)
{
    const std::string sixty (60, 'x');
    const std::string twenty (20, 'y');
    // A field of 40 holds 39 bytes of text: 37 letters and a two-byte character fit exactly, 38
    // letters and the same character do not, and the character is dropped whole. Likewise 13 + 3
    // bytes exceed the 15 of a 16-byte field, and 9 + 4 exceed the 11 of a 12-byte one. A size of
    // 1 has room for the zero byte alone. The "b" is a literal of its own because it would
    // otherwise be read as part of the hex escape before it.
    const CutCase cases[] = {
        {"60 bytes into 40", sixty, 40, std::string (39, 'x')},
        {"20 bytes into 16", twenty, 16, std::string (15, 'y')},
        {"fits exactly", std::string (39, 'z'), 40, std::string (39, 'z')},
        {"short text", "RED", 12, "RED"},
        {"empty text", "", 12, ""},
        {"two-byte character fits to the last byte", std::string (37, 'a') + "\xC3\xA9", 40, std::string (37, 'a') + "\xC3\xA9"},
        {"two-byte character across the cut", std::string (38, 'a') + "\xC3\xA9", 40, std::string (38, 'a')},
        {"three-byte character across the cut", std::string (13, 'a') + "\xE2\x82\xAC", 16, std::string (13, 'a')},
        {"four-byte character across the cut", std::string (9, 'a') + "\xF0\x9F\x98\x80" + "b", 12, std::string (9, 'a')},
        {"whole characters before the cut stay", "\xC3\xA9\xC3\xA9\xC3\xA9", 6, "\xC3\xA9\xC3\xA9"},
        {"one byte of room", "abc", 1, ""},
    };
    for (const CutCase& c : cases) {
        // Larger than any size in the cases, so marked bytes remain behind the field to show an
        // overrun.
        char field[64];
        std::memset (field, '#', sizeof field);
        CopyText (field, c.size, c.text.c_str ());
        // The marks also reveal a copy without its zero byte: the text read back would run on into
        // them.
        EXPECT_EQ (std::string (field), c.expected) << c.name;
        // Nothing written past the field.
        for (size_t i = c.size; i < sizeof field; ++i)
            ASSERT_EQ (field[i], '#') << c.name << " byte " << i;
    }
}

// Here the size comes from the array itself and not from an argument: 19 bytes leave 18
// characters, 12 leave 11 and 16 leave 15.
TEST (SettingsRecords, TheFieldSizesBoundTheCopies)
{
    DlgRes record {};
    CopyText (record.surface, std::string (60, 's'));
    CopyText (record.bondCode, std::string (20, 'b'));
    EXPECT_EQ (std::strlen (record.surface), 18u);
    EXPECT_EQ (std::strlen (record.bondCode), 11u);
    EXPECT_EQ (record.mode, 0);         // the neighbours stay as they were

    BrowserAccessoryParams acc {};
    CopyText (acc.accTypeCode, std::string (20, 't'));
    EXPECT_EQ (std::strlen (acc.accTypeCode), 15u);
}

// The fields of the records that are not zero, each named on the error output.
int FieldsNotZero ()
{
    // The count becomes the exit code of the child process below. The names go to the error
    // output, since the child's own checks would not reach the parent's results.
    int count = 0;
    const auto check = [&count] (bool zero, const char* name) {
        if (!zero) {
            std::fprintf (stderr, "%s is not zero\n", name);
            ++count;
        }
    };
    check (!tileParams.first, "tileParams.first");
    check (tileParams.mode == 0, "tileParams.mode");
    check (tileParams.familyCode[0] == '\0', "tileParams.familyCode");
    check (tileParams.tileWidth == 0.0, "tileParams.tileWidth");
    check (accParams.count == 0, "accParams.count");
    check (accParams.codes.empty (), "accParams.codes");
    check (accParams.deleteList.empty (), "accParams.deleteList");
    check (accParams.tileColor[0] == '\0', "accParams.tileColor");
    check (dlgres.pen == 0, "dlgres.pen");
    check (dlgres.m1 + dlgres.m5 + dlgres.m18 == 0, "dlgres.m1, m5, m18");
    check (dlgres.surface[0] == '\0', "dlgres.surface");
    check (initial_actStory == 0, "initial_actStory");
    return count;
}

// Other tests of this process may have used the records: they are looked at in a fresh
// process, which runs this test alone.
TEST (SettingsRecords, TheRecordsAreZeroAtLoad)
{
    // The style is a setting of the whole test program, so it is kept and put back for the tests
    // that follow.
    const std::string style = GTEST_FLAG_GET (death_test_style);
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // The threadsafe style starts the program anew, where a plain fork would carry over records
    // already used. _Exit ends the child at once, without running destructors or exit handlers.
    EXPECT_EXIT (std::_Exit (FieldsNotZero () == 0 ? 0 : 1), ::testing::ExitedWithCode (0), "");
    GTEST_FLAG_SET (death_test_style, style);
}

// The fields lie in the record in the order the settings are listed.
TEST (SettingsRecords, FieldsFollowTheListedOrder)
{
    // Each offset must be greater than the one before it, so swapping two listed fields fails
    // while a change of padding does not. The number in the message is the later field of the
    // pair.
    const size_t tile[] = {
        offsetof (BrowserTileParams, first), offsetof (BrowserTileParams, mode), offsetof (BrowserTileParams, familyCode),
        offsetof (BrowserTileParams, colorCode), offsetof (BrowserTileParams, ridgeTypeCode), offsetof (BrowserTileParams, ridgeColor),
        offsetof (BrowserTileParams, isValley), offsetof (BrowserTileParams, valleyColor), offsetof (BrowserTileParams, foilCode),
        offsetof (BrowserTileParams, bondCode), offsetof (BrowserTileParams, ratart), offsetof (BrowserTileParams, tszaru),
        offsetof (BrowserTileParams, is3dcs), offsetof (BrowserTileParams, layerInd), offsetof (BrowserTileParams, autoAccessories),
        offsetof (BrowserTileParams, penInd), offsetof (BrowserTileParams, snowProtectionCode), offsetof (BrowserTileParams, isVistal),
        offsetof (BrowserTileParams, surface), offsetof (BrowserTileParams, angle), offsetof (BrowserTileParams, tileWidth),
        offsetof (BrowserTileParams, tileHeight)};
    for (size_t i = 1; i < sizeof tile / sizeof tile[0]; ++i)
        EXPECT_LT (tile[i - 1], tile[i]) << "tile field " << i;

    // The same check for DlgRes, whose order differs: here the tile sizes come before bondCode and
    // mode near the end.
    const size_t dlg[] = {
        offsetof (DlgRes, familyCode), offsetof (DlgRes, colorCode), offsetof (DlgRes, ridgeColor), offsetof (DlgRes, valleyColor),
        offsetof (DlgRes, tile3dCode), offsetof (DlgRes, pen), offsetof (DlgRes, tileWidth), offsetof (DlgRes, tileHeight),
        offsetof (DlgRes, angle), offsetof (DlgRes, bondCode), offsetof (DlgRes, ridgeTypeCode), offsetof (DlgRes, ratart),
        offsetof (DlgRes, tszaru), offsetof (DlgRes, layer), offsetof (DlgRes, isValley), offsetof (DlgRes, autoAccessories),
        offsetof (DlgRes, m1), offsetof (DlgRes, m18), offsetof (DlgRes, foilCode), offsetof (DlgRes, mode),
        offsetof (DlgRes, snowProtectionCode), offsetof (DlgRes, isVistal), offsetof (DlgRes, surface)};
    for (size_t i = 1; i < sizeof dlg / sizeof dlg[0]; ++i)
        EXPECT_LT (dlg[i - 1], dlg[i]) << "DlgRes field " << i;
    // These sizes decide where texts are cut: the 19 bytes of surface are why 18 characters
    // remained above. Changing one changes what the copies keep.
    EXPECT_EQ (sizeof (DlgRes::tile3dCode), 44u);
    EXPECT_EQ (sizeof (DlgRes::surface), 19u);
    EXPECT_EQ (sizeof (BrowserAccessoryParams::tileFamily), 12u);
}

} // namespace

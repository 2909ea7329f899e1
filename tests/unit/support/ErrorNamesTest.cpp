// The two tables of host error names and the table of element event names.
#include <gtest/gtest.h>

#include <string>

#include "Messages.hpp"
#include "generic/ACUtils.hpp"
#include "generic/Notification.hpp"

namespace {

// Each row pairs a host code with the exact text expected for it, and both tables below are walked
// by the same kind of loop. The code is held unsigned because a constant such as 0x81060001 is
// above the largest int and could not stand in a braced int field without a narrowing error.
struct NameCase {
    UInt32 code;
    const char* name;
};

// Every listed code of the support library's table, run by run.
const NameCase supportLibraryNames[] = {
    {0, "NoError"},
    {0x81060001, "APIERR_GENERAL"}, {0x81060002, "APIERR_MEMFULL"}, {0x81060003, "APIERR_CANCEL"},
    {0x81060065, "APIERR_BADID"}, {0x81060066, "APIERR_BADINDEX"}, {0x81060067, "APIERR_BADNAME"},
    {0x81060068, "APIERR_BADPARS"}, {0x81060069, "APIERR_BADPOLY"}, {0x8106006A, "APIERR_BADDATABASE"},
    {0x8106006B, "APIERR_BADWINDOW"}, {0x8106006C, "APIERR_BADKEYCODE"}, {0x8106006D, "APIERR_BADPLATFORMSIGN"},
    {0x8106006E, "APIERR_BADPLANE"}, {0x8106006F, "APIERR_BADUSERID"}, {0x81060070, "APIERR_BADVALUE"},
    {0x81060071, "APIERR_BADELEMENTTYPE"}, {0x81060072, "APIERR_IRREGULARPOLY"},
    {0x810600C9, "APIERR_NO3D"}, {0x810600CA, "APIERR_NOMORE"}, {0x810600CB, "APIERR_NOPLAN"},
    {0x810600CC, "APIERR_NOLIB"}, {0x810600CD, "APIERR_NOLIBSECT"},
    {0x810600CE, "APIERR_NOSEL - The selection was empty!"}, {0x810600CF, "APIERR_NOTEDITABLE"},
    {0x810600D0, "APIERR_NOTSUBTYPEOF"}, {0x810600D1, "APIERR_NOTEQUALMAIN"}, {0x810600D2, "APIERR_NOTEQUALREVISION"},
    {0x810600D3, "APIERR_NOTEAMWORKPROJECT"},
    {0x810600DC, "APIERR_NOUSERDATA"}, {0x810600DD, "APIERR_MOREUSER"}, {0x810600DE, "APIERR_LINKEXIST"},
    {0x810600DF, "APIERR_LINKNOTEXIST"}, {0x810600E0, "APIERR_WINDEXIST"}, {0x810600E1, "APIERR_WINDNOTEXIST"},
    {0x810600E2, "APIERR_UNDOEMPTY"}, {0x810600E3, "APIERR_REFERENCEEXIST"}, {0x810600E4, "APIERR_NAMEALREADYUSED"},
    {0x8106012D, "APIERR_ATTREXIST"}, {0x8106012E, "APIERR_DELETED"}, {0x8106012F, "APIERR_LOCKEDLAY"},
    {0x81060130, "APIERR_HIDDENLAY"}, {0x81060131, "APIERR_INVALFLOOR"}, {0x81060132, "APIERR_NOTMINE"},
    {0x81060133, "APIERR_NOACCESSRIGHT"}, {0x81060134, "APIERR_BADPROPERTY"}, {0x81060135, "APIERR_BADCLASSIFICATION"},
    {0x81060191, "APIERR_MODULNOTINSTALLED"}, {0x81060192, "APIERR_MODULCMDMINE"}, {0x81060193, "APIERR_MODULCMDNOTSUPPORTED"},
    {0x81060194, "APIERR_MODULCMDVERSNOTSUPPORTED"}, {0x81060195, "APIERR_NOMODULEDATA"},
    {0x810601F5, "APIERR_PAROVERLAP"}, {0x810601F6, "APIERR_PARMISSING"}, {0x810601F7, "APIERR_PAROVERFLOW"},
    {0x810601F8, "APIERR_PARIMPLICIT"},
    {0x810601FE, "APIERR_RUNOVERLAP"}, {0x810601FF, "APIERR_RUNMISSING"}, {0x81060200, "APIERR_RUNOVERFLOW"},
    {0x81060201, "APIERR_RUNIMPLICIT"}, {0x81060202, "APIERR_RUNPROTECTED"},
    {0x81060208, "APIERR_EOLOVERLAP"},
    {0x81060212, "APIERR_TABOVERLAP"},
    {0x81060385, "APIERR_NOTINIT"}, {0x81060386, "APIERR_NESTING"}, {0x81060387, "APIERR_NOTSUPPORTED"},
    {0x81060388, "APIERR_REFUSEDCMD"}, {0x81060389, "APIERR_REFUSEDPAR"}, {0x8106038A, "APIERR_READONLY"},
    {0x8106038B, "APIERR_SERVICEFAILED"}, {0x8106038C, "APIERR_COMMANDFAILED"}, {0x8106038D, "APIERR_NEEDSUNDOSCOPE"},
    {0x810603E9, "APIERR_MISSINGCODE"}, {0x810603EA, "APIERR_MISSINGDEF"},
};

// Every listed code of the roof model's own, smaller table.
const NameCase roofModelNames[] = {
    {0x81060001, "APIERR_GENERAL"}, {0x81060002, "APIERR_MEMFULL"}, {0x81060003, "APIERR_CANCEL"},
    {0x81060065, "APIERR_BADID"}, {0x81060066, "APIERR_BADINDEX"}, {0x81060067, "APIERR_BADNAME"},
    {0x81060068, "APIERR_BADPARS"}, {0x81060069, "APIERR_BADPOLY"}, {0x8106006A, "APIERR_BADDATABASE"},
    {0x8106006B, "APIERR_BADWINDOW"}, {0x8106006C, "APIERR_BADKEYCODE"}, {0x8106006E, "APIERR_BADPLANE"},
    {0x8106006F, "APIERR_BADUSERID"},
    {0x810600C9, "APIERR_NO3D"}, {0x810600CA, "APIERR_NOMORE"}, {0x810600CB, "APIERR_NOPLAN"},
    {0x810600CC, "APIERR_NOLIB"}, {0x810600CD, "APIERR_NOLIBSECT"}, {0x810600CE, "APIERR_NOSEL"},
    {0x810600CF, "APIERR_NOTEDITABLE"},
    {0x810600DC, "APIERR_NOUSERDATA"}, {0x810600DD, "APIERR_MOREUSER"}, {0x810600E0, "APIERR_WINDEXIST"},
    {0x810600E1, "APIERR_WINDNOTEXIST"},
    {0x8106012D, "APIERR_ATTREXIST"}, {0x8106012E, "APIERR_DELETED"}, {0x8106012F, "APIERR_LOCKEDLAY"},
    {0x81060130, "APIERR_HIDDENLAY"}, {0x81060132, "APIERR_NOTMINE"},
    {0x81060191, "APIERR_MODULNOTINSTALLED"}, {0x81060193, "APIERR_MODULCMDNOTSUPPORTED"},
    {0x81060194, "APIERR_MODULCMDVERSNOTSUPPORTED"},
    {0x81060385, "APIERR_NOTINIT"}, {0x81060386, "APIERR_NESTING"}, {0x81060387, "APIERR_NOTSUPPORTED"},
    {0x81060388, "APIERR_REFUSEDCMD"}, {0x81060389, "APIERR_REFUSEDPAR"},
};

// Converts a row's code to the signed int the lookups are called with, keeping the bit pattern:
// 0x81060001 becomes -2130313215. Every lookup of a host error in these tests goes through it, so
// the rows can stay in the hexadecimal form.
int Code (UInt32 code) { return static_cast<int> (code); }

} // namespace

TEST (ErrToString, NamesEveryListedCode)
{
    // Pins the row count: a row dropped from the table would otherwise go unnoticed, since the
    // loop checks just the rows that are there. Whoever adds a name must add a row and raise this
    // number.
    EXPECT_EQ (sizeof (supportLibraryNames) / sizeof (supportLibraryNames[0]), 74u);
    // EXPECT_STREQ compares characters, not addresses. The selection error is the one row whose
    // text carries a sentence after the name, and that sentence is part of the expected result.
    for (const NameCase& c : supportLibraryNames)
        EXPECT_STREQ (vemrox::ErrToString (Code (c.code)), c.name) << std::hex << c.code;
}

TEST (ErrToString, UnlistedCodesGiveQuestionMarks)
{
    // The code after each run's last one lies in a gap.
    const UInt32 unlisted[] = {1, 0xFFFFFFFF, 0x81060000, 0x81060004, 0x81060073, 0x810600D4, 0x810600E5, 0x81060136,
                               0x81060196, 0x810601F9, 0x81060203, 0x81060209, 0x81060213, 0x8106038E, 0x810603EB};
    // The list also holds codes outside the runs: 1, all bits set, and 0x81060000, which lies just
    // before the first run. 0x810601F9 is a true gap, as the run ends at 0x810601F8 and the next
    // one starts at 0x810601FE.
    for (UInt32 code : unlisted)
        EXPECT_STREQ (vemrox::ErrToString (Code (code)), "???") << std::hex << code;
}

TEST (GetAPIErrorString, NamesEveryListedCode)
{
    // Same guard as for the larger table: 37 rows here against 74 there, so the two lookups cannot
    // be swapped or merged without a failing test.
    EXPECT_EQ (sizeof (roofModelNames) / sizeof (roofModelNames[0]), 37u);
    // For the selection error this lookup gives the bare name, without the sentence that
    // vemrox::ErrToString adds for the same code 0x810600CE.
    for (const NameCase& c : roofModelNames)
        EXPECT_STREQ (GetAPIErrorString (Code (c.code)), c.name) << std::hex << c.code;
}

TEST (GetAPIErrorString, CodesOutsideItsTableGiveQuestionMarks)
{
    // Codes the support library names but this table does not, and 0.
    const UInt32 unlisted[] = {0, 1, 0x8106006D, 0x81060070, 0x810600D0, 0x810600DE, 0x81060131, 0x81060192,
                               0x8106038A, 0x810603EA};
    // The value 0 separates the two lookups as well: vemrox::ErrToString answers "NoError" for it,
    // while this one treats it like any unknown code.
    for (UInt32 code : unlisted)
        EXPECT_STREQ (GetAPIErrorString (Code (code)), "???") << std::hex << code;
}

// Callers get a pointer into shared storage, so a result holds just until the next call. Code that
// needs two names at once has to copy the first.
TEST (GetAPIErrorString, OneBufferForEveryCall)
{
    // The order matters: the second call must come before either text is looked at, since the test
    // shows what that call does to the first result.
    const char* first = GetAPIErrorString (Code (0x810600CE));
    const char* second = GetAPIErrorString (Code (0x81060001));
    // On two char pointers EXPECT_EQ compares addresses, which is what is wanted here.
    EXPECT_EQ (first, second);
    // The first pointer was obtained for the selection error, yet it now reads as the name of the
    // second code, because the buffer was overwritten.
    EXPECT_STREQ (first, "APIERR_GENERAL");
}

// Ids without a name give an empty string, unlike the error lookups with their question marks.
TEST (GetNotificationString, NamesTheElementEvents)
{
    // The id has its own signed type, so negative events can be written directly and need no
    // conversion through Code.
    struct Case {
        API_ElementDBEventID id;
        const char* name;
    };
    // The rows cover the whole span from -3 to 19, so both edges of each named block are checked:
    // -2 and -1, 1 to 5, and 11 to 17 and on to 18. The smallest int is written as -2147483647 - 1
    // because the literal 2147483648 does not fit an int.
    const Case cases[] = {
        {-3, ""},
        {-2, "APINotifyElement_EndEvents"},
        {-1, "APINotifyElement_BeginEvents"},
        {0, ""},
        {1, "APINotifyElement_New"},
        {2, "APINotifyElement_Copy"},
        {3, "APINotifyElement_Change"},
        {4, "APINotifyElement_Edit"},
        {5, "APINotifyElement_Delete"},
        {6, ""}, {7, ""}, {8, ""}, {9, ""}, {10, ""},
        {11, "APINotifyElement_Undo_Created"},
        {12, "APINotifyElement_Undo_Modified"},
        {13, "APINotifyElement_Undo_Deleted"},
        {14, "APINotifyElement_Redo_Created"},
        {15, "APINotifyElement_Redo_Modified"},
        {16, "APINotifyElement_Redo_Deleted"},
        {17, "APINotifyElement_PropertyValueChange"},
        {18, "APINotifyElement_ClassificationChange"},
        {19, ""},
        {-2147483647 - 1, ""},
        {2147483647, ""},
    };
    // The id is added to the failure message, since several rows share the empty text and could
    // not be told apart by it.
    for (const Case& c : cases)
        EXPECT_EQ (vemrox::Notification::GetNotificationString (c.id).ToUTF8 (), c.name) << c.id;
}

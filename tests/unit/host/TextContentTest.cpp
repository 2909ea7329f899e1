// The content of text elements through the host's interface: the memo gives it as a
// handle of UTF-8 text, creating and changing take it from there, and a content that
// the project file could not hold is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ACAPinc.h"
#include "TestHost.hpp"
#include "project/Project.hpp"
#include "project/ProjectFile.hpp"

namespace {

// Sends text content through the add-on interface and compares it with what the project stores.
// The fixture loads this one-element project and remembers the element's guid; TextHandle builds
// the memory a caller would pass in, ChangeContent puts it through an undoable change and Stored
// reads the result from the project. Content is UTF-8 at the interface and in the file, but UTF-16
// in the project, so the umlaut and the line break here test the conversion both ways.
const char* const textProject = R"({
    "format": "ardeno-project", "version": 1,
    "elements": [ { "id": "T1", "type": "text", "position": [1, 2], "pen": 3, "content": "Grüße\nzweite Zeile" } ]
})";

// The handle is cleared when allocated, so the extra byte stays zero and ends the text: "Ridge 33"
// takes 9 bytes, or 8 when not terminated. Whoever receives the handle has to free it; here
// ChangeContent does.
char** TextHandle (const std::string& text, bool terminated = true)
{
    const size_t size = text.size () + (terminated ? 1 : 0);
    char** handle = reinterpret_cast<char**> (BMAllocateHandle (static_cast<Int32> (size), ALLOCATE_CLEAR, 0));
    std::memcpy (*handle, text.data (), text.size ());
    return handle;
}

class TextContent : public ::testing::Test {
protected:
    // The guid is looked up by the file's id after loading, because the interface calls know the
    // element by guid alone.
    void SetUp () override
    {
        testhost::ResetHost ();
        testhost::BindHost ();
        std::string error;
        ASSERT_TRUE (host::LoadProjectText (textProject, "text.json", error)) << error;
        guid = host::Project ().FindByFileId ("T1")->guid;
    }
    void TearDown () override
    {
        testhost::ResetHost ();
        host::Project ().Clear ();
    }

    // Finds the element anew on each call, so it shows the content after the latest change.
    std::u16string Stored () const { return host::Project ().Find (guid)->text.content; }

    // Takes over the handle and frees it with the memo, whether the change succeeds or not; a
    // caller must not use it again.
    GSErrCode ChangeContent (char** handle)
    {
        API_Element element {};
        std::memset (static_cast<void*> (&element), 0, sizeof element);
        element.header.guid = guid;
        EXPECT_EQ (ACAPI_Element_Get (&element, 0), NoError);
        // The mask stays all zero, so no field of the element itself is marked for change and the
        // content travels in the memo alone.
        API_Element mask {};
        std::memset (static_cast<void*> (&mask), 0, sizeof mask);
        API_ElementMemo memo {};
        std::memset (static_cast<void*> (&memo), 0, sizeof memo);
        memo.textContent = handle;
        GSErrCode result = NoError;
        // The inner result is kept as well, to check that the command passes on the error of the
        // code it ran.
        EXPECT_EQ (ACAPI_CallUndoableCommand ("Change text", [&] () -> GSErrCode {
                       result = ACAPI_Element_Change (&element, &mask, &memo, APIMemoMask_TextContent, true);
                       return result;
                   }),
                   result);
        ACAPI_DisposeElemMemoHdls (&memo);
        return result;
    }

    API_Guid guid = APINULLGuid;
};

TEST_F (TextContent, TheMemoGivesTheContentAsUTF8)
{
    API_ElementMemo memo {};
    std::memset (static_cast<void*> (&memo), 0, sizeof memo);
    ASSERT_EQ (ACAPI_Element_GetMemo (guid, &memo, APIMemoMask_TextContent), NoError);
    ASSERT_NE (memo.textContent, nullptr);
    // Comparing as a C string relies on the handle ending with a zero byte.
    EXPECT_STREQ (*memo.textContent, "Grüße\nzweite Zeile");
    ACAPI_DisposeElemMemoHdls (&memo);
    // Disposing also resets the pointer, so a memo can be disposed without leaving a stale handle.
    EXPECT_EQ (memo.textContent, nullptr);

    std::memset (static_cast<void*> (&memo), 0, sizeof memo);
    // Asks for another part of the memo: the call succeeds, but content that was not asked for
    // stays null.
    ASSERT_EQ (ACAPI_Element_GetMemo (guid, &memo, APIMemoMask_Polygon), NoError);
    EXPECT_EQ (memo.textContent, nullptr);
}

TEST_F (TextContent, ChangingTakesTheContentUpToItsEnd)
{
    EXPECT_EQ (ChangeContent (TextHandle ("Ridge 33")), NoError);
    EXPECT_EQ (Stored (), u"Ridge 33");
    // Without a zero byte the size of the handle marks the end, so all 12 characters must arrive
    // and nothing after them.
    EXPECT_EQ (ChangeContent (TextHandle ("no zero byte", false)), NoError);
    EXPECT_EQ (Stored (), u"no zero byte");
}

// Bytes that are not UTF-8 would be saved into a file that does not load back.
TEST_F (TextContent, InvalidUTF8IsRefusedAndChangesNothing)
{
    // Three ways to be invalid: a byte that UTF-8 does not use, a two-byte lead with nothing after
    // it, and the encoded surrogate U+D800, which is well formed in its bits but forbidden.
    for (const char* bad : {"\xff", "a\xc3", "\xed\xa0\x80"}) {
        EXPECT_EQ (ChangeContent (TextHandle (bad)), APIERR_BADPARS) << bad;
        EXPECT_EQ (Stored (), u"Grüße\nzweite Zeile");
    }
    const std::string saved = host::WriteProject (host::Project ());
    std::string error;
    ASSERT_TRUE (host::LoadProjectText (saved, "saved.json", error)) << error;
    // Writing the reloaded project gives the same text, so the refused changes left nothing that a
    // file cannot carry.
    EXPECT_EQ (host::WriteProject (host::Project ()), saved);
}

} // namespace

// GUID texts: the accepted forms, the report of a bad text, the main GUID of a unique id.
#include <gtest/gtest.h>

#include <string>

#include "TestHost.hpp"
#include "report/ReportWindow.hpp"
#include "utils/GuidUtils.hpp"

namespace {

// Turns GUID texts into API_Guid values and checks the value, the error code and the reports left
// in the host. An accepted text must leave no report; a refused one must give the null GUID and
// exactly one alert. Because the reports live in the host and are counted, the fixture resets the
// host before and after each test, and a test that counts several times clears them in between.
class GuidTexts : public ::testing::Test {
protected:
    void SetUp () override { testhost::ResetHost (); }
    void TearDown () override { testhost::ResetHost (); }
};

const char* const mainGuid = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

// Guids are compared as text; the text is upper case without braces, so every accepted spelling
// must come back as mainGuid.
std::string Text (const API_Guid& g) { return APIGuidToString (g).ToUTF8 (); }

} // namespace

TEST_F (GuidTexts, AcceptsTheFullFormInEitherCaseAndInBraces)
{
    const char* accepted[] = {"6F9619FF-8B86-D011-B42D-00C04FC964FF", "6f9619ff-8b86-d011-b42d-00c04fc964ff",
                              "{6F9619FF-8B86-D011-B42D-00C04FC964FF}", "{6f9619FF-8B86-d011-B42D-00C04FC964ff}"};
    for (const char* text : accepted) {
        API_Guid guid;
        EXPECT_EQ (vemrox::GuidUtils::ToGuid (text, guid), NoError) << text;
        EXPECT_EQ (Text (guid), mainGuid) << text;
    }
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
}

TEST_F (GuidTexts, RefusesEveryOtherFormWithAnAlert)
{
    // Nothing is trimmed or repaired: a digit too few or too many, missing or shifted dashes, a
    // letter beyond F, a single brace and a space at either end are all refused.
    const char* refused[] = {"", "6F9619FF-8B86-D011-B42D-00C04FC964F", "6F9619FF-8B86-D011-B42D-00C04FC964FF0",
                             "6F9619FF8B86D011B42D00C04FC964FF", "6F9619FF-8B86-D011-B42D-00C04FC964FG",
                             "{6F9619FF-8B86-D011-B42D-00C04FC964FF", "6F9619FF-8B86-D011-B42D-00C04FC964FF}",
                             "{6F9619FF-8B86-D011-B42D-00C04FC964FF} ", "6F9619F-F8B86-D011-B42D-00C04FC964FF",
                             " 6F9619FF-8B86-D011-B42D-00C04FC964FF"};
    for (const char* text : refused) {
        host::Reports ().Clear ();
        // Starts from a valid GUID, so a null result shows that the failed call cleared it.
        API_Guid guid = vemrox::GuidUtils::ToGuid (mainGuid);
        EXPECT_NE (vemrox::GuidUtils::ToGuid (text, guid), NoError) << text;
        EXPECT_EQ (Text (guid), "00000000-0000-0000-0000-000000000000") << text;
        // An ASSERT, because the lines below read the first entry and there has to be one.
        ASSERT_EQ (host::Reports ().Entries ().size (), 1u) << text;
        EXPECT_EQ (host::Reports ().Entries ()[0].text, "Error: GS::GUIDInvalidString : ???");
        EXPECT_TRUE (host::Reports ().Entries ()[0].alert);
    }
    host::Reports ().Clear ();
    // A null pointer takes the same path as a bad text: null GUID and one report.
    EXPECT_EQ (Text (vemrox::GuidUtils::ToGuid (nullptr)), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ (host::Reports ().Entries ().size (), 1u);
}

TEST_F (GuidTexts, UniqueIdGivesItsMainGuid)
{
    EXPECT_EQ (Text (vemrox::GuidUtils::UnIdToGuid (
                   "{6F9619FF-8B86-D011-B42D-00C04FC964FF}-{00000000-0000-0000-0000-000000000000}")),
               mainGuid);
    // The second half of the unique id may be missing altogether.
    EXPECT_EQ (Text (vemrox::GuidUtils::UnIdToGuid ("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")), mainGuid);
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
    // The second half is well formed, but the main part is cut short, and that alone decides the
    // result.
    EXPECT_EQ (Text (vemrox::GuidUtils::UnIdToGuid ("{6F9619FF-8B86}-{00000000-0000-0000-0000-000000000000}")),
               "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ (host::Reports ().Entries ().size (), 1u);
}

// Raw attribute reads: the cleared record and the emptied list.
#include <gtest/gtest.h>

#include <cstring>

#include "HostTablePatch.hpp"
#include "attributes/AttributeReads.hpp"

namespace {

using testhost::HostTablePatch;

// Carries data both ways between a test and the fakes. A test sets code and appended to steer the
// answer; the fakes fill in the other fields with what reached the host.
struct AttributeCall {
    bool      restCleared = false;
    API_AttrTypeID typeID = API_ZombieAttrID;
    Int32     index = 0;
    GSErrCode code = NoError;
    UInt32    listSizeOnEntry = 0;
    int       appended = 0;
} attrCall;

// Builds a zeroed record with the type and index it was given and compares it byte by byte with
// the one received. One other byte that is not zero, such as a leftover flag, makes restCleared
// false.
GSErrCode FakeAttributeGet (API_Attribute* attribute)
{
    API_Attribute expected {};
    // Needed besides the braces, which need not clear padding between the fields, while memcmp
    // compares the padding too.
    std::memset (static_cast<void*> (&expected), 0, sizeof (expected));
    expected.header.typeID = attribute->header.typeID;
    expected.header.index = attribute->header.index;
    attrCall.restCleared = std::memcmp (static_cast<const void*> (&expected), static_cast<const void*> (attribute), sizeof (expected)) == 0;
    attrCall.typeID = attribute->header.typeID;
    attrCall.index = attribute->header.index.ToInt32_Deprecated ();
    return attrCall.code;
}

GSErrCode FakeAttributesByType (API_AttrTypeID, GS::Array<API_Attribute>& attributes)
{
    // Has to be read before the loop adds entries, or it would no longer show what the caller
    // passed in.
    attrCall.listSizeOnEntry = attributes.GetSize ();
    for (int i = 0; i < attrCall.appended; ++i) {
        API_Attribute attribute {};
        // Numbers the entries from 1, so two appended entries carry the indexes 1 and 2.
        attribute.header.index = API_AttributeIndex (i + 1);
        attributes.Push (attribute);
    }
    return attrCall.code;
}

class AttributeReads : public ::testing::Test {
protected:
    void SetUp () override
    {
        // The record is a global, so values from an earlier test would otherwise steer the fakes
        // or pass as results.
        attrCall = AttributeCall {};
        patch.Table ().ACAPI_Attribute_Get = &FakeAttributeGet;
        patch.Table ().ACAPI_Attribute_GetAttributesByType = &FakeAttributesByType;
        patch.Apply ();
    }
    HostTablePatch patch;
};

TEST_F (AttributeReads, ByTypeAndIndexClearsEveryByteFirst)
{
    API_Attribute attribute {};
    // Fills every byte with something other than zero, so a field or padding byte that is not
    // cleared shows in the comparison.
    std::memset (static_cast<void*> (&attribute), 0x5A, sizeof (attribute));   // an earlier read
    // An error is set as well, to see that the host's code comes back unchanged.
    attrCall.code = APIERR_DELETED;
    EXPECT_EQ (vemrox::Attribute::GetAttribute (attribute, API_MaterialID, API_AttributeIndex (12)), APIERR_DELETED);
    EXPECT_TRUE (attrCall.restCleared);
    EXPECT_EQ (attrCall.typeID, API_MaterialID);
    EXPECT_EQ (attrCall.index, 12);
}

TEST_F (AttributeReads, RecordAsTheCallerSetItUp)
{
    API_Attribute attribute {};
    std::memset (static_cast<void*> (&attribute), 0, sizeof (attribute));
    attribute.header.typeID = API_LayerID;
    attribute.header.guid = APIGuidFromString ("11111111-2222-3333-4444-555555555555");
    attribute.header.flags = 3;
    // This form takes the request from the record itself. It must not clear anything, since the
    // caller may have put more than type and index into it.
    EXPECT_EQ (vemrox::Attribute::GetAttribute (&attribute), NoError);
    EXPECT_FALSE (attrCall.restCleared);    // the GUID and flags went to the host as they were
    EXPECT_EQ (attrCall.typeID, API_LayerID);
}

TEST_F (AttributeReads, ListIsEmptiedBeforeTheRead)
{
    GS::Array<API_Attribute> attributes;
    // Five old entries that must not survive. If the list were not emptied, the fake would find 5
    // on entry and leave 7 instead of 2.
    attributes.SetSize (5);
    attrCall.appended = 2;
    EXPECT_EQ (vemrox::Attribute::GetAttributes (API_MaterialID, attributes), NoError);
    EXPECT_EQ (attrCall.listSizeOnEntry, 0u);
    ASSERT_EQ (attributes.GetSize (), 2u);
    EXPECT_EQ (attributes[1].header.index.ToInt32_Deprecated (), 2);
}

TEST_F (AttributeReads, FailedListReadLeavesTheListEmpty)
{
    GS::Array<API_Attribute> attributes;
    attributes.SetSize (3);
    // The fake appends nothing here, so an empty list afterwards means that the three old entries
    // went although the read failed.
    attrCall.code = APIERR_BADPARS;
    EXPECT_EQ (vemrox::Attribute::GetAttributes (API_PenTableID, attributes), APIERR_BADPARS);
    EXPECT_TRUE (attributes.IsEmpty ());
}

} // namespace

// The wrappers that do more than pass their arguments on: the index block of
// Attribute_DeleteMore, the cleared object settings record and the handed-over
// event handler.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HostTablePatch.hpp"
#include "generic/ACUtils.hpp"
#include "generic/GenericHelpers.hpp"
#include "generic/Interface.hpp"
#include "generic/Notification.hpp"

namespace {

using testhost::HostTablePatch;

// Swaps single entries of the host's function table for fakes that record what they receive, then
// calls the vemrox wrappers and examines the record. The fakes are plain functions, so they can
// only report through the file-level variables deleteRequest and shownSettings. The HostTablePatch
// has to stay in scope while the wrapper runs, since its destructor binds the real host again. The
// event handler tests use the real binding instead and follow ownership through a flag that the
// handler's destructor sets.
struct DeleteRequest {
    API_AttrTypeID type = API_ZombieAttrID;
    std::vector<Int32> indices;
    int calls = 0;
} deleteRequest;

GSErrCode FakeDeleteMore (API_AttrTypeID type, const GS::Array<API_AttributeIndex>& indices)
{
    ++deleteRequest.calls;
    deleteRequest.type = type;
    deleteRequest.indices.clear ();
    for (const API_AttributeIndex& index : indices)
        deleteRequest.indices.push_back (index.ToInt32_Deprecated ());
    // An error code rather than NoError, so the test can see that the wrapper hands the host's
    // answer back.
    return APIERR_DELETED;
}

API_ObjectSettingsPars shownSettings;

GSErrCode FakeObjectSettings (API_ObjectSettingsPars* pars)
{
    // Copies raw bytes, padding included, because the test later compares the whole record with
    // memcmp.
    std::memcpy (static_cast<void*> (&shownSettings), pars, sizeof (shownSettings));
    return APIERR_CANCEL;
}

class CountedHandler : public API_IAttributeEventHandler {
public:
    // Holds a reference to the test's flag, so the flag must outlive the handler; it still tells
    // of the destruction after the test has given the handler away.
    explicit CountedHandler (bool& destroyed) : destroyed (destroyed) {}
    ~CountedHandler () override { destroyed = true; }
    void OnCreated (const GS::HashSet<API_Guid>&) override {}
    void OnModified (const GS::HashSet<API_Guid>&) override {}
    void OnDeleted (const GS::HashSet<API_Guid>&) override {}
private:
    bool& destroyed;
};

} // namespace

TEST (AttributeDeleteMore, TheBlockSizeGivesTheIndices)
{
    HostTablePatch patch;
    patch.Table ().ACAPI_Attribute_DeleteMore = &FakeDeleteMore;
    patch.Apply ();

    API_Attr_Head head {};
    head.typeID = API_LayerID;
    // The empty round checks that a block of size 0 still leads to one host call, with no indices.
    for (std::vector<Int32> indices : {std::vector<Int32> {}, std::vector<Int32> {7, 3, 12}}) {
        // The wrapper receives only a pointer, so the count has to come from the block's size:
        // three indices make 12 bytes, and 12 / 4 is 3.
        GSPtr block = BMAllocatePtr (static_cast<Int32> (indices.size () * 4), ALLOCATE_CLEAR, 0);
        API_AttributeIndex* entries = reinterpret_cast<API_AttributeIndex*> (block);
        for (size_t i = 0; i < indices.size (); ++i)
            entries[i] = API_AttributeIndex (indices[i]);
        // Starts each round from zero, so calls counts this round only.
        deleteRequest = DeleteRequest ();
        EXPECT_EQ (vemrox::Attribute_DeleteMore (head, entries), APIERR_DELETED);
        EXPECT_EQ (deleteRequest.calls, 1);
        EXPECT_EQ (deleteRequest.type, API_LayerID);
        EXPECT_EQ (deleteRequest.indices, indices);
        // The wrapper does not take the block over; freeing it stays with the caller.
        BMKillPtr (&block);
    }
}

TEST (ShowObjectSettings, StartsFromAClearedRecordOfTheType)
{
    HostTablePatch patch;
    patch.Table ().ACAPI_Dialog_ObjectSettings = &FakeObjectSettings;
    patch.Apply ();

    API_ObjectSettingsPars pars;
    // Fills the record with a non-zero pattern, so any byte the wrapper fails to clear shows up in
    // the comparison below.
    std::memset (static_cast<void*> (&pars), 0x5A, sizeof (pars));
    // Longer than the subtypeID field, so the text must be cut to leave room for the terminating
    // zero.
    const std::string longSubtype (300, 'x');
    EXPECT_EQ (vemrox::Interface::ShowObjectSettings (pars, API_ObjectID, longSubtype.c_str ()), APIERR_CANCEL);
    EXPECT_EQ (vemrox::GetTypeId (shownSettings), API_ObjectID);
    EXPECT_EQ (std::string (shownSettings.subtypeID), std::string (sizeof (pars.subtypeID) - 1, 'x'));

    // Apart from type and subtype, every byte is clear.
    API_ObjectSettingsPars expected;
    // Built over zeroed bytes rather than by initialisation, so that padding is defined and memcmp
    // can compare it.
    std::memset (static_cast<void*> (&expected), 0, sizeof (expected));
    vemrox::SetTypeId (expected, API_ObjectID);
    std::memcpy (expected.subtypeID, shownSettings.subtypeID, sizeof (expected.subtypeID));
    EXPECT_EQ (std::memcmp (&expected, &shownSettings, sizeof (expected)), 0);

    // This overload takes no record from the caller, yet the host must still receive one with type
    // and subtype set.
    EXPECT_EQ (vemrox::Interface::ShowObjectSettings (API_SkylightID, "{SUBTYPE}"), APIERR_CANCEL);
    EXPECT_EQ (vemrox::GetTypeId (shownSettings), API_SkylightID);
    EXPECT_STREQ (shownSettings.subtypeID, "{SUBTYPE}");
}

// Derives straight from API_IEventHandler and not from the attribute interface, which makes it the
// kind that registration refuses.
class OtherHandler : public API_IEventHandler {
public:
    explicit OtherHandler (bool& destroyed) : destroyed (destroyed) {}
    ~OtherHandler () override { destroyed = true; }
    GS::UniString GetName () const override { return "OtherHandler"; }
    void Dispatch (const API_HandlerEvent&) override {}
private:
    bool& destroyed;
};

TEST (RegisterEventHandler, TheHostOwnsAnAttributeHandlerUntilItIsUnregistered)
{
    testhost::BindHost ();
    // Declared before the handler, so it is destroyed after it and the destructor can still write
    // to it.
    bool destroyed = false;
    std::unique_ptr<API_IEventHandler> handler (new CountedHandler (destroyed));
    API_Guid id = APINULLGuid;
    ASSERT_EQ (vemrox::Notification::RegisterEventHandler (handler, id), NoError);
    // Registration empties the caller's pointer; the handler lives on in the host, as the flag
    // shows.
    EXPECT_EQ (handler, nullptr);
    EXPECT_FALSE (destroyed);
    EXPECT_NE (id, APINULLGuid);
    EXPECT_EQ (vemrox::Notification::UnRegisterEventHandler (id), NoError);
    EXPECT_TRUE (destroyed);
    // The id is spent after the first call, so a second one is reported as a bad id.
    EXPECT_EQ (vemrox::Notification::UnRegisterEventHandler (id), APIERR_BADID);
}

TEST (RegisterEventHandler, AnotherKindIsRefusedAndTheWrapperDestroysIt)
{
    testhost::BindHost ();
    bool destroyed = false;
    std::unique_ptr<API_IEventHandler> handler (new OtherHandler (destroyed));
    // Starts as a non-null id, so the check at the end proves that a refusal resets it.
    API_Guid id = APIGuidFromString ("00000000-0000-0000-0000-000000000042");
    EXPECT_EQ (vemrox::Notification::RegisterEventHandler (handler, id), APIERR_BADPARS);
    // The pointer is taken even on failure, so a caller cannot try again with the same handler.
    EXPECT_EQ (handler, nullptr);
    EXPECT_TRUE (destroyed);
    EXPECT_EQ (id, APINULLGuid);
}

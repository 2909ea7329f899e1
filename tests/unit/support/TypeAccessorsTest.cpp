// Element type and variation accessors of every record kind, and attribute index conversions.
#include <gtest/gtest.h>

#include <cstring>

#include "generic/GenericHelpers.hpp"

namespace {

// Any value other than null will do: a setter that clears or overwrites the classification is then
// noticed.
const API_Guid SomeClassification = APIGuidFromString ("5C1E8A14-7D3B-4F61-9A2E-0B4C6D8E1F23");

// Where each record keeps its element type.
API_ElemType& TypeOf (API_Element& r)            { return r.header.type; }
API_ElemType& TypeOf (API_Elem_Head& r)          { return r.type; }
API_ElemType& TypeOf (API_ObjectSettingsPars& r) { return r.type; }
API_ElemType& TypeOf (API_ParamOwnerType& r)     { return r.type; }
API_ElemType& TypeOf (API_PrimElemRef& r)        { return r.type; }
// The one record here whose type field is named parentType; the overloads hide this from the
// tests.
API_ElemType& TypeOf (API_SectElemType& r)       { return r.parentType; }
API_ElemType& TypeOf (API_ElemSearchPars& r)     { return r.type; }
API_ElemType& TypeOf (API_ToolBoxItem& r)        { return r.type; }

// Runs each test once for every record kind in the list. A new kind needs a TypeOf overload as
// well as its entry in AllRecords.
template <typename R>
class TypeAccessors : public ::testing::Test {
protected:
    // A cleared record with a type, a variation and a classification.
    TypeAccessors ()
    {
        // The whole record is cleared byte by byte, which covers unions and padding too. The cast
        // to void* tells the compiler that writing over a class object this way is intended.
        std::memset (static_cast<void*> (&record), 0, sizeof (record));
        TypeOf (record).typeID = API_WallID;
        TypeOf (record).variationID = 7;
        TypeOf (record).classificationID = SomeClassification;
    }
    R record {};
};

using AllRecords = ::testing::Types<API_Element, API_Elem_Head, API_ObjectSettingsPars, API_ParamOwnerType,
                                    API_PrimElemRef, API_SectElemType, API_ElemSearchPars, API_ToolBoxItem>;
TYPED_TEST_SUITE (TypeAccessors, AllRecords);

TYPED_TEST (TypeAccessors, SetTypeIdWritesTheTypeAlone)
{
    vemrox::SetTypeId (this->record, API_RoofID);
    EXPECT_EQ (vemrox::GetTypeId (this->record), API_RoofID);
    // Reads the field directly as well, because a getter and a setter that both used the same
    // wrong field would still agree with each other.
    EXPECT_EQ (TypeOf (this->record).typeID, API_RoofID);
    EXPECT_EQ (TypeOf (this->record).variationID, 7);
    EXPECT_EQ (TypeOf (this->record).classificationID, SomeClassification);
}

// Takes over the filled record from TypeAccessors but forms a suite of its own, since the
// variation accessors are tested for four record kinds only.
template <typename R>
class VariationAccessors : public TypeAccessors<R> {};

using RecordsWithVariation = ::testing::Types<API_Element, API_Elem_Head, API_ObjectSettingsPars, API_ToolBoxItem>;
TYPED_TEST_SUITE (VariationAccessors, RecordsWithVariation);

TYPED_TEST (VariationAccessors, SetVariationIdWritesTheVariationAlone)
{
    EXPECT_EQ (vemrox::GetVariationId (this->record), 7);
    // 12 differs from the 7 set by the constructor, so a setter that does nothing fails here.
    vemrox::SetVariationId (this->record, 12);
    EXPECT_EQ (vemrox::GetVariationId (this->record), 12);
    EXPECT_EQ (TypeOf (this->record).typeID, API_WallID);
    EXPECT_EQ (TypeOf (this->record).classificationID, SomeClassification);
}

TEST (AttributeIndexConversion, RoundTripsEveryInt)
{
    // The last value is the smallest int. It is written as a subtraction because 0x80000000 would
    // be an unsigned literal where int has 32 bits.
    for (int value : {0, 1, -1, 255, 0x7fffffff, -0x7fffffff - 1}) {
        const API_AttributeIndex index = vemrox::CreateAttributeIndex (value);
        EXPECT_EQ (index.ToInt32_Deprecated (), value);
        EXPECT_EQ (vemrox::GetAttributeIndex (index), value);
    }
}

} // namespace

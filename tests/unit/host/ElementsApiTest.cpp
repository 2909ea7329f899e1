// Element records, masks, memos, names and attributes as the add-on reads and writes them.
#include "HostDbFixture.hpp"

namespace hostdb {

// The record handed back differs from the project in three places, but the mask names only two of
// them, so the test shows that the mask, not the record, decides what is written.
TEST_F (HostDb, AChangeTakesOnlyTheFieldsOfTheMask)
{
    API_Element roof = Read ("R1");
    double angle = roof.roof.u.planeRoof.angle;
    roof.roof.shellBase.thickness = 0.45;
    // Changed in the record but left out of the mask: the angle read back must still be the one
    // saved above, not 1.0.
    roof.roof.u.planeRoof.angle = 1.0;
    roof.roof.shellBase.topMat = {true, API_AttributeIndex (2)};
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR (mask);
    ACAPI_ELEMENT_MASK_SET (mask, API_RoofType, shellBase.thickness);
    ACAPI_ELEMENT_MASK_SET (mask, API_RoofType, shellBase.topMat);
    // Kept from before the change, because a successful change must give the element a different
    // stamp even when only masked fields were written.
    UInt32 stamp = roof.header.modiStamp;
    ASSERT_EQ (Command ([&] { return ACAPI_Element_Change (&roof, &mask, nullptr, 0, true); }), NoError);
    API_Element after = Read ("R1");
    EXPECT_EQ (after.roof.shellBase.thickness, 0.45);
    EXPECT_EQ (after.roof.u.planeRoof.angle, angle);
    EXPECT_TRUE (after.roof.shellBase.topMat.overridden);
    EXPECT_EQ (after.roof.shellBase.topMat.attributeIndex.ToInt32_Deprecated (), 2);
    EXPECT_NE (after.header.modiStamp, stamp);
    // R1 has an outline and a hole of four corners each. Each contour repeats its first corner to
    // close, so 5 + 5 = 10 coordinates in 2 subpolygons.
    EXPECT_EQ (after.roof.u.planeRoof.poly.nCoords, 10);
    EXPECT_EQ (after.roof.u.planeRoof.poly.nSubPolys, 2);
}

TEST_F (HostDb, MemoPolygonsAreCountedFromOneWithClosedContours)
{
    API_ElementMemo memo;
    ASSERT_EQ (ACAPI_Element_GetMemo (G ("R1"), &memo, APIMemoMask_Polygon), NoError);
    // Ten coordinates need eleven places, because index 0 is unused and the corners start at 1.
    ASSERT_EQ (BMGetHandleSize (reinterpret_cast<GSHandle> (memo.coords)), static_cast<Int32> (11 * sizeof (API_Coord)));
    // Each entry of pends holds the index of a contour's last coordinate, after a leading 0: the
    // outline fills 1 to 5 and the hole 6 to 10. A contour therefore starts one past the entry
    // before its own.
    ASSERT_EQ (BMGetHandleSize (reinterpret_cast<GSHandle> (memo.pends)), static_cast<Int32> (3 * sizeof (Int32)));
    EXPECT_EQ ((*memo.pends)[0], 0);
    EXPECT_EQ ((*memo.pends)[1], 5);
    EXPECT_EQ ((*memo.pends)[2], 10);
    // The closing corner is a copy of the first, so 1 and 5 are the same point; the vertex IDs
    // below repeat in the same way.
    EXPECT_EQ ((*memo.coords)[1].x, (*memo.coords)[5].x);
    EXPECT_EQ ((*memo.coords)[1].y, (*memo.coords)[5].y);
    // The first corner of the hole, (2, 2), directly after the outline's closing corner.
    EXPECT_EQ ((*memo.coords)[6].x, 2.0);
    EXPECT_EQ ((*memo.vertexIDs)[5], (*memo.vertexIDs)[1]);
    // Only the polygon part was asked for in the mask, so the other handles stay null.
    EXPECT_EQ (memo.params, nullptr);

    // The roof takes a changed polygon back through the memo.
    (*memo.coords)[3].x = 12.0;
    // Index 3 of the memo is the outline's third corner, (10, 6). The project keeps contours from
    // 0, so the new x turns up at [0][2]. A corner in the middle needs one edit, while the first
    // one also has a closing copy at index 5.
    ASSERT_EQ (Command ([&] { return ACAPI_Element_ChangeMemo (G ("R1"), APIMemoMask_Polygon, &memo); }), NoError);
    EXPECT_EQ (host::Project ().FindByFileId ("R1")->roof.outline.contours[0][2].x, 12.0);
    // Disposing of the memo also resets its pointers, so a handle that was freed is not left
    // behind in the record.
    ASSERT_EQ (ACAPI_DisposeElemMemoHdls (&memo), NoError);
    EXPECT_EQ (memo.coords, nullptr);

    API_ElementMemo pivot;
    // A multi-plane roof carries two polygons, the pivot polygon and the contour, and asking for
    // all parts must deliver both.
    ASSERT_EQ (ACAPI_Element_GetMemo (G ("R2"), &pivot, APIMemoMask_All), NoError);
    EXPECT_NE (pivot.pivotPolyCoords, nullptr);
    EXPECT_NE (pivot.coords, nullptr);
    ACAPI_DisposeElemMemoHdls (&pivot);
}

// The host keeps its own copy of a parameter list: what the caller does with its
// handles afterwards does not reach the project.
TEST_F (HostDb, ParameterListsAreCopiedDeep)
{
    API_ElementMemo memo;
    // No GetMemo call fills this memo, so it is cleared by hand; the handles the test does not set
    // must be null, not stray values, when the memo is passed on and disposed of.
    std::memset (&memo, 0, sizeof (memo));
    memo.params = reinterpret_cast<API_AddParType**> (BMAllocateHandle (sizeof (API_AddParType), ALLOCATE_CLEAR, 0));
    API_AddParType& list = (*memo.params)[0];
    list.typeID = APIParT_CString;
    list.typeMod = API_ParArray;
    std::strcpy (list.name, "names");
    // Two strings in one column: an array parameter of text keeps its strings one after the other
    // in a single handle, each with its own terminator.
    list.dim1 = 2;
    list.dim2 = 1;
    // The zeros are added as single characters because a literal would be cut at an embedded zero.
    // That makes 2 + 1 + 1 + 1 = 5 UTF-16 units, or 10 bytes.
    std::u16string packed = std::u16string (u"ab") + u'\0' + u"\u00e9" + u'\0';
    list.value.array = BMAllocateHandle (static_cast<Int32> (packed.size () * 2), ALLOCATE_CLEAR, 0);
    std::memcpy (*list.value.array, packed.data (), packed.size () * 2);
    // One list goes to two objects. The caller's array is then overwritten and freed before O2 is
    // read, so a project that shared the handle would show the X or freed memory.
    ASSERT_EQ (Command ([&] { return ACAPI_Element_ChangeParameters ({G ("O1"), G ("O2")}, nullptr, &memo, nullptr); }), NoError);
    (*memo.params)[0].value.array[0][0] = 'X';
    ACAPI_DisposeElemMemoHdls (&memo);

    API_ElementMemo read;
    ASSERT_EQ (ACAPI_Element_GetMemo (G ("O2"), &read, APIMemoMask_AddPars), NoError);
    const API_AddParType& p = (*read.params)[0];
    // The size is checked before the bytes, so that the comparison cannot run past the end of a
    // shorter handle.
    ASSERT_EQ (BMGetHandleSize (p.value.array), static_cast<Int32> (packed.size () * 2));
    EXPECT_EQ (std::memcmp (*p.value.array, packed.data (), packed.size () * 2), 0);
    ACAPI_DisposeElemMemoHdls (&read);
}

TEST_F (HostDb, DefaultsFollowTheToolAndItsChangedSettings)
{
    API_Element element;
    std::memset (&element, 0, sizeof (element));
    element.header.type = API_ElemType (API_WallID);
    // Only the element type is filled in; it picks the tool whose defaults are returned.
    ASSERT_EQ (ACAPI_Element_GetDefaults (&element, nullptr), NoError);
    EXPECT_EQ (element.wall.height, 3.0);
    EXPECT_EQ (element.header.layer.ToInt32_Deprecated (), 1);
    element.wall.height = 2.4;
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR (mask);
    ACAPI_ELEMENT_MASK_SET (mask, API_WallType, height);
    ASSERT_EQ (ACAPI_Element_ChangeDefaults (&element, nullptr, &mask), NoError);
    // Cleared before the second read, so that 2.4 can only come from the host and not from what
    // the test wrote into the record itself.
    std::memset (&element, 0, sizeof (element));
    element.header.type = API_ElemType (API_WallID);
    ASSERT_EQ (ACAPI_Element_GetDefaults (&element, nullptr), NoError);
    EXPECT_EQ (element.wall.height, 2.4);

    // A camera has no default settings here, and asking for them is an error, not an empty record.
    element.header.type = API_ElemType (API_CameraID);
    EXPECT_EQ (ACAPI_Element_GetDefaults (&element, nullptr), APIERR_BADELEMENTTYPE);
}

TEST_F (HostDb, NeigsNamesAndInfoStrings)
{
    struct Case {
        API_NeigID neig;
        API_ElemTypeID type;
    };
    const Case cases[] = {{APINeig_Wall, API_WallID}, {APINeig_Roof, API_RoofID}, {APINeig_Symb, API_ObjectID},
                          {APINeig_Hatch, API_HatchID}, {APINeig_Hot, API_HotspotID}, {APINeig_Skylight, API_SkylightID}};
    for (const Case& c : cases) {
        API_ElemType type;
        ASSERT_EQ (ACAPI_Element_NeigIDToElemType (c.neig, type), NoError);
        EXPECT_EQ (type.typeID, c.type);
    }
    API_ElemType type (API_WallID);
    // A number that stands for no neig is refused as a bad parameter.
    EXPECT_EQ (ACAPI_Element_NeigIDToElemType (9999, type), APIERR_BADPARS);

    GS::UniString name ("unchanged");
    EXPECT_EQ (ACAPI_Element_GetElemTypeName (API_ElemType (API_RoofID), name), NoError);
    EXPECT_EQ (name, "Roof");
    // Reset to a known text, so that a failing call which still wrote to its output would be
    // noticed.
    name = "unchanged";
    EXPECT_NE (ACAPI_Element_GetElemTypeName (API_ElemType (API_CameraID), name), NoError);
    EXPECT_EQ (name, "unchanged");

    API_Guid r1 = G ("R1");
    GS::UniString info;
    ASSERT_EQ (ACAPI_Element_GetElementInfoString (&r1, &info), NoError);
    // The info string is the elementID from the project file, not the file's own id R1.
    EXPECT_EQ (info, "RF-1");
}

TEST_F (HostDb, UserDataIsKeptPerElement)
{
    API_Elem_Head head {};
    head.guid = G ("R2");
    API_UserData data {};
    // An element without user data answers with its own error code, which callers can tell from a
    // real failure.
    EXPECT_EQ (ACAPI_Element_GetUserData (&head, &data, 0), APIERR_NOUSERDATA);
    data.dataVersion = 3;
    // Three bytes without a terminator: user data is raw bytes with a length, hence the size check
    // and memcmp below instead of a string comparison.
    data.dataHdl = BMAllocateHandle (3, ALLOCATE_CLEAR, 0);
    std::memcpy (*data.dataHdl, "abc", 3);
    ASSERT_EQ (Command ([&] { return ACAPI_Element_SetUserData (&head, &data); }), NoError);
    // Released before reading back, so the bytes found later must come from the host's own copy.
    BMKillHandle (&data.dataHdl);
    API_UserData read {};
    ASSERT_EQ (ACAPI_Element_GetUserData (&head, &read, 0), NoError);
    EXPECT_EQ (read.dataVersion, 3);
    ASSERT_EQ (BMGetHandleSize (read.dataHdl), 3);
    EXPECT_EQ (std::memcmp (*read.dataHdl, "abc", 3), 0);
    // The handle that was read is a separate one and is the caller's to free.
    BMKillHandle (&read.dataHdl);
}

TEST_F (HostDb, AttributesByIndexNameAndGuidAndCompositeSkins)
{
    API_Attribute attribute;
    // The cast to void* tells the compiler that clearing a class type byte by byte is intended.
    std::memset (static_cast<void*> (&attribute), 0, sizeof (attribute));
    attribute.header.typeID = API_BuildingMaterialID;
    attribute.header.index = API_AttributeIndex (1);
    ASSERT_EQ (ACAPI_Attribute_Get (&attribute), NoError);
    EXPECT_STREQ (attribute.header.name, "Tiles");
    // Tiles names its surface Clay, which is the first surface of the project, so the reference
    // resolves to index 1.
    EXPECT_EQ (attribute.buildingMaterial.defaultSurface.ToInt32_Deprecated (), 1);

    std::memset (static_cast<void*> (&attribute), 0, sizeof (attribute));
    attribute.header.typeID = API_MaterialID;
    // With the index left at zero by the clear, the name alone finds the attribute; Zinc is second
    // in the list.
    std::strcpy (attribute.header.name, "Zinc");
    GS::UniString name;
    // The full name is delivered through this pointer, so the string must outlive the call.
    attribute.header.uniStringNamePtr = &name;
    ASSERT_EQ (ACAPI_Attribute_Get (&attribute), NoError);
    EXPECT_EQ (attribute.header.index.ToInt32_Deprecated (), 2);
    EXPECT_EQ (name, "Zinc");

    std::memset (static_cast<void*> (&attribute), 0, sizeof (attribute));
    attribute.header.typeID = API_MaterialID;
    attribute.header.index = API_AttributeIndex (9);
    EXPECT_EQ (ACAPI_Attribute_Get (&attribute), APIERR_BADINDEX);

    GS::Array<API_Attribute> surfaces;
    ASSERT_EQ (ACAPI_Attribute_GetAttributesByType (API_MaterialID, surfaces), NoError);
    ASSERT_EQ (surfaces.GetSize (), 3u);
    // The array counts from 0 while attribute indices count from 1, so Timber, index 3, stands at
    // [2].
    EXPECT_STREQ (surfaces[2].header.name, "Timber");

    API_AttributeDef defs;
    ASSERT_EQ (ACAPI_Attribute_GetDef (API_CompWallID, API_AttributeIndex (1), &defs), NoError);
    // Skins count from 0 with no unused first place, unlike memo coordinates: two skins give
    // exactly two components, the second 0.2 thick.
    ASSERT_EQ (BMGetHandleSize (reinterpret_cast<GSHandle> (defs.cwall_compItems)), static_cast<Int32> (2 * sizeof (API_CWallComponent)));
    EXPECT_EQ ((*defs.cwall_compItems)[1].fillThick, 0.2);
    EXPECT_EQ ((*defs.cwall_compItems)[0].buildingMaterial.ToInt32_Deprecated (), 1);
    ASSERT_EQ (ACAPI_DisposeAttrDefsHdls (&defs), NoError);
    EXPECT_EQ (ACAPI_Attribute_GetDef (API_CompWallID, API_AttributeIndex (5), &defs), APIERR_BADINDEX);

    UInt32 pens = 0;
    ASSERT_EQ (ACAPI_Attribute_GetPenNum (pens), NoError);
    EXPECT_EQ (pens, 255u);
}

// A layer's lock and hide flags are bits of its header; writing them back changes the
// layer and with it what is editable.
TEST_F (HostDb, LayerFlagsCanBeChangedInsideACommand)
{
    API_Attribute layer;
    std::memset (static_cast<void*> (&layer), 0, sizeof (layer));
    layer.header.typeID = API_LayerID;
    // Index 3 is the locked layer Fixed, although the file lists it second: one layer stands
    // before those of the file.
    layer.header.index = API_AttributeIndex (3);
    ASSERT_EQ (ACAPI_Attribute_Get (&layer), NoError);
    EXPECT_EQ (layer.header.flags, APILay_Locked);
    EXPECT_TRUE ((layer.header.flags & APILay_Locked) != 0);
    EXPECT_FALSE (ACAPI_Element_Filter (G ("L1"), APIFilt_IsEditable, APIVarId_Generic, APINULLGuid));
    // The deletion runs inside a command, so the refusal comes from the locked layer and not from
    // a missing undo scope.
    EXPECT_EQ (Command ([] { return ACAPI_Element_Delete ({G ("L1")}); }), APIERR_LOCKEDLAY);
    layer.header.flags = 0;
    // Writing zero flags unlocks the layer. L1 itself is untouched, yet the same filter and the
    // same deletion now succeed.
    ASSERT_EQ (Command ([&] { return ACAPI_Attribute_Modify (&layer, nullptr); }), NoError);
    EXPECT_TRUE (ACAPI_Element_Filter (G ("L1"), APIFilt_IsEditable, APIVarId_Generic, APINULLGuid));
    EXPECT_EQ (Command ([] { return ACAPI_Element_Delete ({G ("L1")}); }), NoError);
}

} // namespace hostdb

/*
 * Gives uniform access to the type fields of several host structures and wraps host calls on the
 * model, sights, user data, pens and element order. Most wrappers turn references into the
 * pointers the host expects and return its code. GetPenRGB and NeigToElemID do more: they prepare
 * or unpack a host structure and decide what the caller's output holds after a failure. No state
 * is kept here, but the sight functions change which sight the host works with.
 */
#include "generic/GenericHelpers.hpp"

#include <cstring>

namespace vemrox {

// ---------------------------------------------------------------- element type and variation
API_ElemTypeID GetTypeId (const API_Element& element)        { return element.header.type.typeID; }
// The overloads hide where each structure keeps its type: an element has it inside its header, a
// head directly, and a section element under parentType.
API_ElemTypeID GetTypeId (const API_Elem_Head& head)          { return head.type.typeID; }
API_ElemTypeID GetTypeId (const API_ObjectSettingsPars& pars) { return pars.type.typeID; }
API_ElemTypeID GetTypeId (const API_ParamOwnerType& owner)    { return owner.type.typeID; }
API_ElemTypeID GetTypeId (const API_PrimElemRef& ref)         { return ref.type.typeID; }
// Reads parentType, the type of the element that was cut, not that of the section element itself.
API_ElemTypeID GetTypeId (const API_SectElemType& sectElem)   { return sectElem.parentType.typeID; }
API_ElemTypeID GetTypeId (const API_ElemSearchPars& pars)     { return pars.type.typeID; }
API_ElemTypeID GetTypeId (const API_ToolBoxItem& item)        { return item.type.typeID; }

// The setters leave the variation as it was. When an element gets a new type, a variation
// belonging to the old one stays behind unless SetVariationId is called as well.
void SetTypeId (API_Element& element, API_ElemTypeID typeId)        { element.header.type.typeID = typeId; }
void SetTypeId (API_Elem_Head& head, API_ElemTypeID typeId)          { head.type.typeID = typeId; }
void SetTypeId (API_ObjectSettingsPars& pars, API_ElemTypeID typeId) { pars.type.typeID = typeId; }
void SetTypeId (API_ParamOwnerType& owner, API_ElemTypeID typeId)    { owner.type.typeID = typeId; }
void SetTypeId (API_PrimElemRef& ref, API_ElemTypeID typeId)         { ref.type.typeID = typeId; }
void SetTypeId (API_SectElemType& sectElem, API_ElemTypeID typeId)   { sectElem.parentType.typeID = typeId; }
void SetTypeId (API_ElemSearchPars& pars, API_ElemTypeID typeId)     { pars.type.typeID = typeId; }
void SetTypeId (API_ToolBoxItem& item, API_ElemTypeID typeId)        { item.type.typeID = typeId; }

// Variation accessors exist for four of the structures; for the others the variation has to be
// reached through the structure's own type field.
API_ElemVariationID GetVariationId (const API_Element& element)        { return element.header.type.variationID; }
API_ElemVariationID GetVariationId (const API_Elem_Head& head)          { return head.type.variationID; }
API_ElemVariationID GetVariationId (const API_ObjectSettingsPars& pars) { return pars.type.variationID; }
API_ElemVariationID GetVariationId (const API_ToolBoxItem& item)        { return item.type.variationID; }

void SetVariationId (API_Element& element, API_ElemVariationID variationId)        { element.header.type.variationID = variationId; }
void SetVariationId (API_Elem_Head& head, API_ElemVariationID variationId)          { head.type.variationID = variationId; }
void SetVariationId (API_ObjectSettingsPars& pars, API_ElemVariationID variationId) { pars.type.variationID = variationId; }
void SetVariationId (API_ToolBoxItem& item, API_ElemVariationID variationId)        { item.type.variationID = variationId; }

// ---------------------------------------------------------------- attribute indices
int GetAttributeIndex (const API_AttributeIndex& index)
{
    // Gives the plain number behind the host's index type; CreateAttributeIndex makes the way
    // back.
    return index.ToInt32_Deprecated ();
}

API_AttributeIndex CreateAttributeIndex (int index)
{
    return ACAPI_CreateAttributeIndex (index);
}

// ---------------------------------------------------------------- 3D model and sights
GSErrCode Get3DInfo (const API_Elem_Head& head, API_ElemInfo3D& info3D)
{
    // The head identifies the element; info3D receives what the host knows of its 3D bodies.
    return ACAPI_ModelAccess_Get3DInfo (head, &info3D);
}

GSErrCode Get3DNum (API_3DTypeID typeId, Int32& count)
{
    // The count is for the whole current 3D model, by component type, and bounds the indices a
    // caller may ask Get3DComponent for.
    return ACAPI_ModelAccess_GetNum (typeId, &count);
}

GSErrCode Get3DComponent (API_Component3D& component)
{
    // Input and output in one: the caller sets the component's type and index in its header before
    // the call, and the host fills in the data.
    return ACAPI_ModelAccess_GetComponent (&component);
}

GSErrCode Get3DOffset (API_Coord& offset)
{
    return ACAPI_ProjectSetting_GetOffset (&offset);
}

GSErrCode CreateSight (API_SightPtr& sight)
{
    // The caller owns the new sight and ends it with DeleteSight.
    return ACAPI_Sight_CreateSight (&sight);
}

GSErrCode DeleteSight (API_SightPtr sight)
{
    return ACAPI_Sight_DeleteSight (sight);
}

GSErrCode SelectSight (API_SightPtr sight, API_SightPtr& previousSight)
{
    // previousSight receives the sight that was selected until now. Keep it and select it again
    // when done, or later model queries go on reading from the new sight.
    return ACAPI_Sight_SelectSight (sight, &previousSight);
}

GSErrCode GetCurrentWindowSight (API_SightPtr& sight)
{
    return ACAPI_Sight_GetCurrentWindowSight (&sight);
}

GSErrCode Switch3DSight (API_SightPtr sight, API_SightPtr& previousSight)
{
    // Hands back the replaced sight as SelectSight does, so that the caller can restore it.
    return ACAPI_Sight_Switch3DSight (sight, &previousSight);
}

// ---------------------------------------------------------------- user data, polygons, primitives
GSErrCode GetUserData (API_Elem_Head& head, API_UserData& userData, unsigned int flags)
{
    return ACAPI_Element_GetUserData (&head, &userData, flags);
}

GSErrCode SetUserData (API_Elem_Head& head, const API_UserData& userData)
{
    // The const userData is read by the host, while GetUserData has it filled in.
    return ACAPI_Element_SetUserData (&head, &userData);
}

GSErrCode DeleteUserData (API_Elem_Head& head)
{
    return ACAPI_UserData_DeleteUserData (&head);
}

GSErrCode TriangulatePoly (const API_ElementMemo& memo, API_Coord**& coords)
{
    // The host gets the address of the caller's handle variable and stores the new handle there,
    // so a handle already held in coords would be lost.
    return ACAPI_Polygon_TriangulatePoly (&memo, &coords);
}

GSErrCode DrawingPrimitive_ShapePrims (const API_Elem_Head& head, ShapePrimsProc* shapePrimsProc)
{
    return ACAPI_DrawingPrimitive_ShapePrims (head, shapePrimsProc);
}

GSErrCode RunParameterScript (const API_Elem_Head& head, unsigned int flags)
{
    // The flags go to the host unchanged.
    return ACAPI_LibraryManagement_RunGDLParScript (&head, flags);
}

GSErrCode SearchElementByCoord (const API_ElemSearchPars& pars, API_Guid& foundGuid)
{
    return ACAPI_Element_SearchElementByCoord (&pars, &foundGuid);
}

GSErrCode GetPenRGB (short penIndex, API_RGBColor& rgb)
{
    API_Pen pen;
    // The host looks the pen up by its index, so the structure is cleared first and the index set
    // after; the other way round the index would be wiped to 0.
    std::memset (static_cast<void*> (&pen), 0, sizeof (pen));
    pen.index = penIndex;
    const GSErrCode err = ACAPI_Attribute_GetPen (&pen);
    // On failure pen.rgb is still the zeroed black, so it is not copied and the caller's colour,
    // perhaps a default, survives.
    if (err == NoError)
        rgb = pen.rgb;
    return err;
}

GSErrCode NeigToElemID (API_NeigID neigId, API_ElemTypeID& typeId)
{
    API_ElemType type;
    const GSErrCode err = ACAPI_Element_NeigIDToElemType (neigId, type);
    // Unlike GetPenRGB, this writes the output on failure too, so a value left from an earlier
    // call cannot pass for the result.
    typeId = (err == NoError) ? type.typeID : API_ZombieElemID;
    return err;
}

// ---------------------------------------------------------------- drawing order and locks
GSErrCode BringToFront (const GS::Array<API_Guid>& elemGuids)
{
    // This and the five functions below differ only in the tool they name. The list goes to the
    // host in one call, so one error code stands for all the elements.
    return ACAPI_Grouping_Tool (elemGuids, APITool_BringToFront, nullptr);
}

GSErrCode BringForward (const GS::Array<API_Guid>& elemGuids)
{
    return ACAPI_Grouping_Tool (elemGuids, APITool_BringForward, nullptr);
}

GSErrCode SendToBack (const GS::Array<API_Guid>& elemGuids)
{
    return ACAPI_Grouping_Tool (elemGuids, APITool_SendToBack, nullptr);
}

GSErrCode SendBackward (const GS::Array<API_Guid>& elemGuids)
{
    return ACAPI_Grouping_Tool (elemGuids, APITool_SendBackward, nullptr);
}

GSErrCode Lock (const GS::Array<API_Guid>& elemGuids)
{
    // Unlock is the counterpart, with the same list form.
    return ACAPI_Grouping_Tool (elemGuids, APITool_Lock, nullptr);
}

GSErrCode Unlock (const GS::Array<API_Guid>& elemGuids)
{
    return ACAPI_Grouping_Tool (elemGuids, APITool_Unlock, nullptr);
}

} // namespace vemrox

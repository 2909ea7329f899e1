// Element types, attribute indices, 3D model access, drawing order, locks,
// parameter scripts and user data: thin layers over the host's element database.
// Every wrapper returns the host's error code unchanged and reports nothing.
#pragma once

#include <type_traits>

#include "ACAPinc.h"

namespace vemrox {

// ---------------------------------------------------------------- element type and variation
// The accessors touch only the type id or only the variation id, never both, and
// never the classification.
API_ElemTypeID GetTypeId (const API_Element& element);
API_ElemTypeID GetTypeId (const API_Elem_Head& head);
API_ElemTypeID GetTypeId (const API_ObjectSettingsPars& pars);
API_ElemTypeID GetTypeId (const API_ParamOwnerType& owner);
API_ElemTypeID GetTypeId (const API_PrimElemRef& ref);
API_ElemTypeID GetTypeId (const API_SectElemType& sectElem);     // the cut element's type
API_ElemTypeID GetTypeId (const API_ElemSearchPars& pars);
API_ElemTypeID GetTypeId (const API_ToolBoxItem& item);

void SetTypeId (API_Element& element, API_ElemTypeID typeId);
void SetTypeId (API_Elem_Head& head, API_ElemTypeID typeId);
void SetTypeId (API_ObjectSettingsPars& pars, API_ElemTypeID typeId);
void SetTypeId (API_ParamOwnerType& owner, API_ElemTypeID typeId);
void SetTypeId (API_PrimElemRef& ref, API_ElemTypeID typeId);
void SetTypeId (API_SectElemType& sectElem, API_ElemTypeID typeId);
void SetTypeId (API_ElemSearchPars& pars, API_ElemTypeID typeId);
void SetTypeId (API_ToolBoxItem& item, API_ElemTypeID typeId);

API_ElemVariationID GetVariationId (const API_Element& element);
API_ElemVariationID GetVariationId (const API_Elem_Head& head);
API_ElemVariationID GetVariationId (const API_ObjectSettingsPars& pars);
API_ElemVariationID GetVariationId (const API_ToolBoxItem& item);

void SetVariationId (API_Element& element, API_ElemVariationID variationId);
void SetVariationId (API_Elem_Head& head, API_ElemVariationID variationId);
void SetVariationId (API_ObjectSettingsPars& pars, API_ElemVariationID variationId);
void SetVariationId (API_ToolBoxItem& item, API_ElemVariationID variationId);

// ---------------------------------------------------------------- attribute indices
int GetAttributeIndex (const API_AttributeIndex& index);
API_AttributeIndex CreateAttributeIndex (int index);

// ---------------------------------------------------------------- 3D model and sights
GSErrCode Get3DInfo (const API_Elem_Head& head, API_ElemInfo3D& info3D);
GSErrCode Get3DNum (API_3DTypeID typeId, Int32& count);
GSErrCode Get3DComponent (API_Component3D& component);
GSErrCode Get3DOffset (API_Coord& offset);

GSErrCode CreateSight (API_SightPtr& sight);
GSErrCode DeleteSight (API_SightPtr sight);
GSErrCode SelectSight (API_SightPtr sight, API_SightPtr& previousSight);
GSErrCode GetCurrentWindowSight (API_SightPtr& sight);
GSErrCode Switch3DSight (API_SightPtr sight, API_SightPtr& previousSight);

// ---------------------------------------------------------------- user data, polygons, primitives
GSErrCode GetUserData (API_Elem_Head& head, API_UserData& userData, unsigned int flags = 0);
GSErrCode SetUserData (API_Elem_Head& head, const API_UserData& userData);
GSErrCode DeleteUserData (API_Elem_Head& head);

// The triangles' corners come back in coords, three per triangle; the caller frees the handle.
GSErrCode TriangulatePoly (const API_ElementMemo& memo, API_Coord**& coords);
GSErrCode DrawingPrimitive_ShapePrims (const API_Elem_Head& head, ShapePrimsProc* shapePrimsProc);

// Runs the element's parameter script.
GSErrCode RunParameterScript (const API_Elem_Head& head, unsigned int flags);
GSErrCode SearchElementByCoord (const API_ElemSearchPars& pars, API_Guid& foundGuid);

// The colour of a pen; rgb is changed only when the host reads the pen.
GSErrCode GetPenRGB (short penIndex, API_RGBColor& rgb);

// The element type of a selected element's neig; typeId is 0 when the host does not know it.
GSErrCode NeigToElemID (API_NeigID neigId, API_ElemTypeID& typeId);

// ---------------------------------------------------------------- drawing order and locks
GSErrCode BringToFront (const GS::Array<API_Guid>& elemGuids);
GSErrCode BringForward (const GS::Array<API_Guid>& elemGuids);
GSErrCode SendToBack (const GS::Array<API_Guid>& elemGuids);
GSErrCode SendBackward (const GS::Array<API_Guid>& elemGuids);
GSErrCode Lock (const GS::Array<API_Guid>& elemGuids);
GSErrCode Unlock (const GS::Array<API_Guid>& elemGuids);

// ---------------------------------------------------------------- GUID records in a host handle
// A host handle of `count` records (element heads or GUIDs) that someone else
// allocates and frees; fill writes a list of GUIDs into it.
template <typename T>
struct ACDoublePtrGuidRaii {
    static_assert (std::is_same<T, API_Elem_Head>::value || std::is_same<T, API_Guid>::value,
                   "records are element heads or GUIDs");

    GSErrCode err = NoError;
    UInt32    count = 0;
    T**       handle = nullptr;

    // Writes guids[i] into record i when no error is recorded; heads also lose their type.
    // Stops at the shortest of the count, the list and the records the handle holds.
    void fill (T** /*unused: the object's own handle is filled*/, GS::Array<API_Guid> guids)
    {
        if (err != NoError || handle == nullptr || *handle == nullptr)
            return;
        const UInt32 held = static_cast<UInt32> (BMGetHandleSize (reinterpret_cast<GSConstHandle> (handle))) / sizeof (T);
        const UInt32 n = std::min ({count, guids.GetSize (), held});
        for (UInt32 i = 0; i < n; ++i) {
            if constexpr (std::is_same<T, API_Elem_Head>::value) {
                (*handle)[i].guid = guids[i];
                (*handle)[i].type.typeID = API_ZombieElemID;
            } else {
                (*handle)[i] = guids[i];
            }
        }
    }
};

} // namespace vemrox

/*
 * Fills a hotspot from the host's defaults, replaces its pen, plan position and height, and
 * creates it.
 */
#include "DebugPoint.hpp"

#include <cstring>

#include "ACAPinc.h"

void td_DbgPutPoint (RV_Vector3D point, short pen)
{
    API_Element element {};
    std::memset (static_cast<void*> (&element), 0, sizeof (element));
    API_ElementMemo memo {};
    element.header.type = API_ElemType (API_HotspotID);
    if (ACAPI_Element_GetDefaults (&element, &memo) == NoError) {
        element.hotspot.pen = pen;
        element.hotspot.pos = API_Coord {point.x, point.y};
        element.hotspot.height = point.z;
        ACAPI_Element_Create (&element, &memo);     // a marker only: its failure changes nothing
    }
    // Stands outside the condition so that the memo is released when the defaults fail too.
    ACAPI_DisposeElemMemoHdls (&memo);
}

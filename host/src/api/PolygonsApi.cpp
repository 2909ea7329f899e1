// Polygon triangulation and drawing primitives: this host draws no plan, so neither is offered.
#include "api/HostImpl.hpp"

namespace HostImpl {

GSErrCode ACAPI_Polygon_TriangulatePoly (const API_ElementMemo*, API_Coord***)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_DrawingPrimitive_ShapePrims (const API_Elem_Head&, ShapePrimsProc*)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl

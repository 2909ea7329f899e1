// The 3D model of elements, read one component at a time. The model is the project's
// current one (host/src/model3d/ProjectModel); reading a body makes it the current
// body, and later polygon, polygon-edge, edge, vertex and vector indices count within it.
#include <cstring>
#include <string>

#include "api/HostImpl.hpp"
#include "model3d/ProjectModel.hpp"

namespace HostImpl {

namespace {

using host::model3d::Body;
using host::model3d::Model;

// The body that the last body read made current (counted from 1; 0: none yet).
Int32 currentBody = 0;

// Checks the remembered index against the model passed in, because that model may hold fewer
// bodies than the one the index was read from: with currentBody 5 and 3 bodies the result is null,
// as it is before the first body read.
const Body* CurrentBody (const Model& model)
{
    if (currentBody < 1 || static_cast<size_t> (currentBody) > model.bodies.size ())
        return nullptr;
    return &model.bodies[static_cast<size_t> (currentBody - 1)];
}

// API indices count from 1: with 3 items, 1 to 3 pass while 0 and 4 fail, and an empty list
// accepts none. The lower bound is tested before the cast, so a negative index is never turned
// into a huge unsigned one.
template <typename T>
bool InRange (const std::vector<T>& items, Int32 index)
{
    return index >= 1 && static_cast<size_t> (index) <= items.size ();
}

// Does no check of its own, so InRange must have accepted the index first; index 1 reads slot 0.
template <typename T>
const T& At (const std::vector<T>& items, Int32 index)
{
    return items[static_cast<size_t> (index - 1)];
}

// Names go out in UTF-8, as the attribute records carry them, cut at a whole character.
void CopyName (const std::string& utf8, char* name, size_t size)
{
    // One byte stays free for the terminator, so size must be at least 1.
    size_t length = std::min (utf8.size (), size - 1);
    // When the name was cut, the first dropped byte is examined: a UTF-8 continuation byte
    // (10xxxxxx) there means the cut fell inside a character. With size 8 and a two-byte character
    // at bytes 6 and 7, length goes from 7 to 6 and the whole character is left out. A name that
    // fits skips the loop, since length then equals its size.
    while (length > 0 && length < utf8.size () && (static_cast<unsigned char> (utf8[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy (name, utf8.data (), length);
    name[length] = '\0';
}

} // namespace

GSErrCode ACAPI_ModelAccess_Get3DInfo (const API_Elem_Head& elemHead, API_ElemInfo3D* info3D)
{
    if (info3D == nullptr)
        return APIERR_BADPARS;
    // The error is checked before info3D is touched, so on failure the caller's record stays as it
    // was.
    const host::model3d::ElementBodies bodies = host::model3d::TheProjectModel ().BodiesOf (elemHead.guid);
    if (bodies.error != NoError)
        return bodies.error;
    std::memset (info3D, 0, sizeof *info3D);
    info3D->fbody = bodies.first;
    info3D->lbody = bodies.last;
    // First 1 and last 0 form an empty range, so a caller looping from flight to llight makes no
    // pass.
    info3D->flight = 1;     // roofs carry no lights
    info3D->llight = 0;
    info3D->bounds = bodies.bounds;
    return NoError;
}

GSErrCode ACAPI_ModelAccess_GetComponent (API_Component3D* component)
{
    if (component == nullptr)
        return APIERR_BADPARS;
    host::model3d::ProjectModel& projectModel = host::model3d::TheProjectModel ();
    const Model& model = projectModel.Current ();
    const Int32 index = component->header.index;

    // Bodies and materials belong to the whole model and are served here, without a current body.
    // The other types leave this switch by the default branch and go on to the second one, which
    // reads within the current body.
    switch (component->header.typeID) {
        case API_BodyID: {
            if (!InRange (model.bodies, index))
                return APIERR_BADINDEX;
            const Body& body = At (model.bodies, index);
            // Set only after the range check, so a failed body read leaves the previous body
            // current. Reading a material does not change it either.
            currentBody = index;
            // Tells the caller which element the body came from, since the request named only an
            // index in the model.
            component->header.elemGuid = projectModel.OwnerOf (index);
            component->body.nPgon = static_cast<Int32> (body.polygons.size ());
            component->body.nEdge = static_cast<Int32> (body.edges.size ());
            component->body.nVert = static_cast<Int32> (body.vertices.size ());
            component->body.nVect = static_cast<Int32> (body.vectors.size ());
            component->body.status = 0;
            return NoError;
        }
        case API_UmatID: {
            const auto& materials = model.materials.Entries ();
            if (!InRange (materials, index))
                return APIERR_BADINDEX;
            const host::model3d::Material& material = At (materials, index);
            // CopyName writes no further than its terminator; clearing the field first keeps old
            // bytes from staying behind a shorter name.
            std::memset (component->umat.name, 0, sizeof component->umat.name);
            CopyName (material.name, component->umat.name, sizeof component->umat.name);
            const host::SurfaceMaterial* surface = host::Project ().Attrs ().surfaces.Find (material.surface.ToInt32_Deprecated ());
            // A material whose surface attribute is not found is reported as black, and the read
            // still succeeds.
            component->umat.surfaceRGB = surface != nullptr ? API_RGBColor {surface->red, surface->green, surface->blue}
                                                            : API_RGBColor {0.0, 0.0, 0.0};
            return NoError;
        }
        default:
            break;
    }

    // A caller must have read a body before asking for its parts. Without a current body the
    // answer is APIERR_BADINDEX whatever the type, so an unsupported type gets APIERR_BADPARS only
    // once a body is current.
    const Body* body = CurrentBody (model);
    if (body == nullptr)
        return APIERR_BADINDEX;
    switch (component->header.typeID) {
        case API_PgonID: {
            if (!InRange (body->polygons, index))
                return APIERR_BADINDEX;
            // fpedg and lpedg are the first and last positions of the polygon's edges in the
            // body's polygon-edge list, to be read one by one as API_PedgID.
            const host::model3d::Polygon& pgon = At (body->polygons, index);
            component->pgon.fpedg = pgon.fpedg;
            component->pgon.lpedg = pgon.lpedg;
            component->pgon.iumat = pgon.iumat;
            component->pgon.ivect = pgon.ivect;
            component->pgon.status = 0;
            return NoError;
        }
        case API_PedgID:
            if (!InRange (body->pedges, index))
                return APIERR_BADINDEX;
            component->pedg.pedg = At (body->pedges, index);
            return NoError;
        case API_EdgeID: {
            if (!InRange (body->edges, index))
                return APIERR_BADINDEX;
            const host::model3d::Edge& edge = At (body->edges, index);
            component->edge.vert1 = edge.vert1;
            component->edge.vert2 = edge.vert2;
            component->edge.pgon1 = edge.pgon1;
            component->edge.pgon2 = edge.pgon2;
            component->edge.status = 0;
            return NoError;
        }
        case API_VertID: {
            if (!InRange (body->vertices, index))
                return APIERR_BADINDEX;
            const API_Coord3D& v = At (body->vertices, index);
            component->vert.x = v.x;
            component->vert.y = v.y;
            component->vert.z = v.z;
            return NoError;
        }
        case API_VectID: {
            if (!InRange (body->vectors, index))
                return APIERR_BADINDEX;
            const API_Coord3D& v = At (body->vectors, index);
            component->vect.x = v.x;
            component->vect.y = v.y;
            component->vect.z = v.z;
            return NoError;
        }
        default:
            return APIERR_BADPARS;
    }
}

// Gives the upper limit for the indices that GetComponent accepts: a count of n means 1 to n.
// Polygon edges can be counted only here, as the body record has no field filled for them.
GSErrCode ACAPI_ModelAccess_GetNum (API_3DTypeID typeID, Int32* count)
{
    if (count == nullptr)
        return APIERR_BADPARS;
    const Model& model = host::model3d::TheProjectModel ().Current ();
    if (typeID == API_BodyID) {
        *count = static_cast<Int32> (model.bodies.size ());
        return NoError;
    }
    if (typeID == API_UmatID) {
        *count = static_cast<Int32> (model.materials.Entries ().size ());
        return NoError;
    }
    // Agrees with the empty light range of Get3DInfo, and needs no current body.
    if (typeID == API_LghtID) {
        *count = 0;
        return NoError;
    }
    // The remaining counts are those of the body last read through GetComponent, so the same type
    // can give another number after another body is read.
    const Body* body = CurrentBody (model);
    if (body == nullptr)
        return APIERR_BADINDEX;
    switch (typeID) {
        case API_PgonID: *count = static_cast<Int32> (body->polygons.size ()); return NoError;
        case API_PedgID: *count = static_cast<Int32> (body->pedges.size ()); return NoError;
        case API_EdgeID: *count = static_cast<Int32> (body->edges.size ()); return NoError;
        case API_VertID: *count = static_cast<Int32> (body->vertices.size ()); return NoError;
        case API_VectID: *count = static_cast<Int32> (body->vectors.size ()); return NoError;
        default: return APIERR_BADPARS;
    }
}

} // namespace HostImpl

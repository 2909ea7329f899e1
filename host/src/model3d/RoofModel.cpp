/*
 * Builds a roof's solid body, either from an explicit list of faces or from its class data. For
 * class data, PlaneRoofFaces or PolyRoofFaces first makes the top faces with a role for each edge,
 * and Solidify then adds bottoms, level steps and sides through one BodyBuilder. The input is
 * checked before either way is taken, and the caller's body is written only on success. Material
 * indices come from a function the caller passes, so the same code serves the cache in
 * ProjectModel and AddRoofToModel.
 */
#include "model3d/RoofModel.hpp"

#include "model3d/RoofFaces.hpp"
#include "model3d/RoofInputBounds.hpp"
#include "model3d/Tolerances.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace host::model3d {

namespace {

using PointKey = std::tuple<double, double, double>;

// Points match only when all three coordinates are equal, with no tolerance, so eaves link up only
// where neighbouring faces share identical corners.
PointKey KeyOf (const API_Coord3D& p) { return {p.x, p.y, p.z}; }

API_Coord3D Lower (const API_Coord3D& p, double drop) { return {p.x, p.y, p.z - drop}; }

// Horizontal unit normal on the right of a -> b: the outside of a wall whose solid is on the left.
API_Coord3D RightNormal (const API_Coord3D& a, const API_Coord3D& b)
{
    // The points must differ in plan, or this length divides by zero. For a = (0,0) and b = (4,0)
    // the normal is (0,-1,0).
    const double len = std::hypot (b.x - a.x, b.y - a.y);
    return {(b.y - a.y) / len, -(b.x - a.x) / len, 0.0};
}

GSErrCode PlaneRoofFaces (const RoofInput& input, double baseLevel, double thickness, std::vector<TopFace>& faces)
{
    const API_PlaneRoofData& plane = input.roof.u.planeRoof;
    // Written as a negated comparison so that NaN is refused as well. The cosine of this angle is
    // a divisor further down.
    if (!(std::fabs (plane.angle) <= kMaxSlope))
        return APIERR_BADPARS;
    const double dx = plane.baseLine[1].x - plane.baseLine[0].x;
    const double dy = plane.baseLine[1].y - plane.baseLine[0].y;
    const double len = std::hypot (dx, dy);
    if (!(len >= kSamePoint) && plane.angle != 0.0)
        return APIERR_BADPARS;     // a sloped plane needs a pivot line to rise from
    const std::vector<PlanRegion> regions = RegionsFromMemoContours (input.outline);
    if (regions.empty ())
        return APIERR_BADPOLY;

    // The rising direction: left of the pivot line for posSign, right of it otherwise.
    const double side = plane.posSign ? 1.0 : -1.0;
    // With a pivot line from (0,0) to (5,0) and posSign set, the roof rises towards (0,1). A flat
    // roof may have a pivot line of no length, and the zero vector then avoids dividing by it.
    const API_Coord rise = len > 0.0 ? API_Coord {-dy / len * side, dx / len * side} : API_Coord {0.0, 0.0};
    const double tanA = std::tan (plane.angle);
    const auto lift = [&] (const API_Coord& p) -> API_Coord3D {
        // The signed distance from the pivot line. At 45 degrees a point 3 m along the rise lies 3
        // m above baseLevel, and one 2 m behind the line lies 2 m below it.
        const double along = (p.x - plane.baseLine[0].x) * rise.x + (p.y - plane.baseLine[0].y) * rise.y;
        return {p.x, p.y, baseLevel + along * tanA};
    };

    TopFace face;
    const PlanRegion& region = regions.front ();
    std::vector<const Contour2*> contours {&region.outer};
    for (const Contour2& hole : region.holes)
        contours.push_back (&hole);
    for (const Contour2* contour : contours) {
        Contour3 points;
        for (const API_Coord& p : *contour)
            points.push_back (lift (p));
        face.contours.push_back (std::move (points));
        // Holes get eave edges just like the outline, so vertical sides also line the openings.
        face.roles.emplace_back (contour->size (), EdgeRole::Eave);
    }
    // The normal leans away from the rising direction. It has unit length because rise is a unit
    // vector, or is zero when the angle is zero, which leaves (0,0,1).
    face.normal = {-rise.x * std::sin (plane.angle), -rise.y * std::sin (plane.angle), std::cos (plane.angle)};
    // Thickness is measured square to the plane, but the bottom is found by going straight down,
    // which is longer: 0.3 m at 60 degrees gives 0.3 / 0.5 = 0.6 m.
    face.drop = thickness / std::cos (plane.angle);
    faces.push_back (std::move (face));
    return NoError;
}

GSErrCode PolyRoofFaces (const RoofInput& input, double baseLevel, double thickness, std::vector<TopFace>& faces,
                         std::vector<std::string>* notes)
{
    const API_PolyRoofData& poly = input.roof.u.polyRoof;
    // The upper limit keeps the loop below within the levelData array.
    if (poly.levelNum < 1 || poly.levelNum > API_MaxRoofLevels)
        return APIERR_BADPARS;
    std::vector<PolyLevel> levels;
    for (Int32 i = 0; i < poly.levelNum; ++i)
        levels.push_back ({poly.levelData[i].levelHeight, poly.levelData[i].levelAngle});
    return BuildPolyRoofFaces (input.pivot, input.outline, poly.overHang, levels, baseLevel, thickness, faces, notes);
}

// An eave edge of a top face: the wall below it runs from a to b with the roof on its left.
struct Eave {
    API_Coord3D a;
    API_Coord3D b;
    double      drop;
};

// Looks at the plan only, so a run may change its slope on the way. The cross product is measured
// against both lengths, which makes 1e-9 a limit on the sine of the angle, whatever the size of
// the edges. The drops must be equal because addRun lowers a whole run by the drop of its first
// eave.
bool ContinuesStraight (const Eave& first, const Eave& second)
{
    const double ax = first.b.x - first.a.x, ay = first.b.y - first.a.y;
    const double bx = second.b.x - second.a.x, by = second.b.y - second.a.y;
    const double cross = ax * by - ay * bx;
    const double dot = ax * bx + ay * by;
    return dot > 0.0 && std::fabs (cross) <= 1e-9 * std::hypot (ax, ay) * std::hypot (bx, by) && first.drop == second.drop;
}

// One vertical side per straight run of eave edges, even where the run passes from one
// plane to the next.
void AddSides (const std::vector<Eave>& eaves, Int32 material, BodyBuilder& builder)
{
    // A multimap, since several eaves can start at the same point.
    std::multimap<PointKey, size_t> byStart;
    for (size_t i = 0; i < eaves.size (); ++i)
        byStart.emplace (KeyOf (eaves[i].a), i);
    // The value eaves.size() marks the end of a run and also stops the loop in addRun.
    std::vector<size_t> next (eaves.size (), eaves.size ());
    std::vector<bool> hasPrevious (eaves.size (), false);
    for (size_t i = 0; i < eaves.size (); ++i) {
        const auto range = byStart.equal_range (KeyOf (eaves[i].b));
        for (auto it = range.first; it != range.second; ++it) {
            // An eave is claimed by at most one predecessor, so runs never branch or share an
            // edge.
            if (!hasPrevious[it->second] && it->second != i && ContinuesStraight (eaves[i], eaves[it->second])) {
                next[i] = it->second;
                hasPrevious[it->second] = true;
                break;
            }
        }
    }
    std::vector<bool> done (eaves.size (), false);
    const auto addRun = [&] (size_t first) {
        std::vector<API_Coord3D> top {eaves[first].a};
        // The test of done also ends a run that leads back to its own start.
        for (size_t i = first; i < eaves.size () && !done[i]; i = next[i]) {
            done[i] = true;
            top.push_back (eaves[i].b);
        }
        const double drop = eaves[first].drop;
        Contour3 wall;
        // The wall goes forward along the lowered points and back along the top ones. For a single
        // eave from a to b that is a lowered, b lowered, b, a.
        for (const API_Coord3D& p : top)
            wall.push_back (Lower (p, drop));
        for (size_t k = top.size (); k-- > 0;)
            wall.push_back (top[k]);
        builder.AddPolygon ({wall}, material, RightNormal (top.front (), top.back ()));
    };
    // Runs are started at eaves without a predecessor, so that none is begun in the middle and
    // split into two walls.
    for (size_t i = 0; i < eaves.size (); ++i) {
        if (!hasPrevious[i])
            addRun (i);
    }
    // What is left belongs to runs closed into a ring, which have no first eave, so any of them
    // may start.
    for (size_t i = 0; i < eaves.size (); ++i) {
        if (!done[i])
            addRun (i);
    }
}

// The top faces, the bottom faces below them, the sides below the eaves and the steps
// between the bottoms of two levels.
void Solidify (const std::vector<TopFace>& faces, const FaceMaterials& surfaces, const MaterialIndexOf& materialIndex,
               BodyBuilder& builder, std::vector<std::string>* notes)
{
    // Materials enter the model's table only when a face shows them.
    const Int32 top = materialIndex (surfaces.top);
    // 0 means the index has not been asked for yet; if the function itself returned 0, it would
    // simply be asked again.
    Int32 side = 0, bottom = 0;
    const auto sideMaterial = [&] () { return side != 0 ? side : (side = materialIndex (surfaces.side)); };
    const auto bottomMaterial = [&] () { return bottom != 0 ? bottom : (bottom = materialIndex (surfaces.bottom)); };

    std::vector<Eave> eaves;
    for (size_t f = 0; f < faces.size (); ++f) {
        const TopFace& face = faces[f];
        // A face that is refused here also gets no bottom and adds no eaves or steps.
        if (!builder.AddPolygon (face.contours, top, face.normal)) {
            if (notes != nullptr)
                notes->push_back ("top face " + std::to_string (f + 1) + " has no area and is left out");
            continue;
        }
        // With a drop of kSamePoint or less the roof stays a single sheet, without bottom or
        // sides.
        if (!(face.drop > kSamePoint))
            continue;

        std::vector<Contour3> under;
        for (const Contour3& contour : face.contours) {
            Contour3 lowered;
            // The points are taken backwards because the bottom is seen from below, in line with
            // the reversed normal passed with it.
            for (size_t k = contour.size (); k-- > 0;)
                lowered.push_back (Lower (contour[k], face.drop));
            under.push_back (std::move (lowered));
        }
        builder.AddPolygon (under, bottomMaterial (), {-face.normal.x, -face.normal.y, -face.normal.z});

        for (size_t c = 0; c < face.contours.size (); ++c) {
            const Contour3& contour = face.contours[c];
            for (size_t k = 0; k < contour.size (); ++k) {
                const API_Coord3D& a = contour[k];
                const API_Coord3D& b = contour[(k + 1) % contour.size ()];
                if (face.roles[c][k] == EdgeRole::Eave) {
                    eaves.push_back ({a, b, face.drop});
                } else if (face.roles[c][k] == EdgeRole::LevelStep && std::fabs (face.drop - face.lowerDrop) >= kSamePoint) {
                    // The upper level's face lies left of a -> b: the wall stands where the
                    // bottom is lower.
                    if (face.drop > face.lowerDrop)
                        builder.AddPolygon ({{Lower (a, face.drop), Lower (b, face.drop), Lower (b, face.lowerDrop), Lower (a, face.lowerDrop)}},
                                           sideMaterial (), RightNormal (a, b));
                    else
                        builder.AddPolygon ({{Lower (b, face.lowerDrop), Lower (a, face.lowerDrop), Lower (a, face.drop), Lower (b, face.drop)}},
                                           sideMaterial (), RightNormal (b, a));
                }
            }
        }
    }
    // Done after the loop because a straight run can pass over several faces. Without eaves the
    // side material is not asked for.
    if (!eaves.empty ())
        AddSides (eaves, sideMaterial (), builder);
}

} // namespace

GSErrCode BuildRoofBody (const RoofInput& input, const MaterialIndexOf& materialIndex, Body& body,
                         std::vector<std::string>* notes)
{
    const RoofInputFault fault = CheckRoofInputBounds (input);
    if (fault.error != NoError) {
        if (notes != nullptr)
            notes->push_back (fault.what);
        return fault.error;
    }
    BodyBuilder builder;
    // An explicit model takes the place of all generated faces. The result is NoError even if
    // every face is left out, so callers have to expect a body without polygons.
    if (input.explicitModel.has_value ()) {
        for (size_t f = 0; f < input.explicitModel->size (); ++f) {
            const ExplicitFace& face = (*input.explicitModel)[f];
            // Tested before AddPolygon because its argument calls materialIndex: a face with
            // nothing left to draw must not bring its material into the table.
            const bool drawn = std::any_of (face.contours.begin (), face.contours.end (),
                                            [] (const Contour3& c) { return !CleanContour (c).empty (); });
            if (!drawn || !builder.AddPolygon (face.contours, materialIndex (face.surface))) {
                if (notes != nullptr)
                    notes->push_back ("face " + std::to_string (f + 1) + " has no area and is left out");
            }
        }
        body = builder.Take ();
        return NoError;
    }

    const double baseLevel = input.storyLevel + input.roof.shellBase.level;
    // A negative thickness counts as 0, which Solidify turns into a sheet.
    const double thickness = std::max (0.0, input.roof.shellBase.thickness);
    std::vector<TopFace> faces;
    // Stays in place for a roof class that is neither plane nor poly.
    GSErrCode err = APIERR_BADPARS;
    if (input.roof.roofClass == API_PlaneRoofID)
        err = PlaneRoofFaces (input, baseLevel, thickness, faces);
    else if (input.roof.roofClass == API_PolyRoofID)
        err = PolyRoofFaces (input, baseLevel, thickness, faces, notes);
    if (err != NoError)
        return err;

    Solidify (faces, input.materials, materialIndex, builder, notes);
    body = builder.Take ();
    return NoError;
}

GSErrCode AddRoofToModel (Model& model, const RoofInput& input, const SurfaceNameOf& surfaceName,
                          Int32& firstBody, Int32& lastBody, std::vector<std::string>* notes)
{
    // The range is empty until a body is added: in a model with four bodies it starts as 5 to 4
    // and becomes 5 to 5. After an error, or when there is nothing to draw, it stays empty.
    firstBody = static_cast<Int32> (model.bodies.size () + 1);
    lastBody = firstBody - 1;
    Body body;
    const GSErrCode err = BuildRoofBody (input, [&] (API_AttributeIndex surface) {
        // The naming function may be left unset, and the material then gets an empty name.
        return model.materials.Index (surface, surfaceName ? surfaceName (surface) : std::string ());
    }, body, notes);
    if (err != NoError)
        return err;
    if (!body.polygons.empty ()) {
        model.bodies.push_back (std::move (body));
        lastBody = firstBody;
    }
    return NoError;
}

} // namespace host::model3d

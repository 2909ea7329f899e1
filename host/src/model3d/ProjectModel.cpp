/*
 * Turns the project's roofs into generator input and keeps the assembled model with its lookup
 * tables. Current, BodiesOf, OwnerOf and NotesOf first call Refresh, which does nothing while the
 * project's revision stands still and otherwise puts the model together from the elements. Refresh
 * asks RoofBody for each roof, and RoofBody calls the generator only when the cached body no
 * longer fits. Bodies, owners and ranges are filled in step, so a body number from one of them
 * fits the others until the next change.
 */
#include "model3d/ProjectModel.hpp"

#include <algorithm>
#include <iterator>
#include <limits>

#include "api/ElementRecords.hpp"
#include "model3d/Tolerances.hpp"

namespace host::model3d {

namespace {

std::vector<Contour2> ContoursOf (const host::Polygon& polygon)
{
    std::vector<Contour2> contours;
    for (const std::vector<Point2>& contour : polygon.contours) {
        Contour2 points;
        for (const Point2& p : contour)
            points.push_back ({p.x, p.y});
        contours.push_back (std::move (points));
    }
    return contours;
}

// Both functions hold the attributes by reference, so the lookup must not outlive them;
// RoofInputOf uses it up within one call.
AttributeLookup LookupIn (const Attributes& attributes)
{
    AttributeLookup lookup;
    lookup.buildingMaterialSurface = [&attributes] (API_AttributeIndex index, API_AttributeIndex& surface) {
        const BuildingMaterial* material = attributes.buildingMaterials.Find (index.ToInt32_Deprecated ());
        if (material == nullptr)
            return APIERR_BADINDEX;
        surface = API_AttributeIndex (material->surface);
        return NoError;
    };
    lookup.compositeSkins = [&attributes] (API_AttributeIndex index, std::vector<API_AttributeIndex>& skins) {
        const Composite* composite = attributes.composites.Find (index.ToInt32_Deprecated ());
        if (composite == nullptr)
            return APIERR_BADINDEX;
        // The caller's list is emptied first, so no skins of another composite remain. What is
        // handed out are building materials, which still have to be turned into surfaces.
        skins.clear ();
        for (const Skin& skin : composite->skins)
            skins.push_back (API_AttributeIndex (skin.buildingMaterial));
        return NoError;
    };
    return lookup;
}

// A face of an explicit model without a material of its own shows the roof's top,
// bottom or side material, as its outer contour faces up, down or sideways.
API_AttributeIndex MaterialByFacing (const Contour3& outer, const FaceMaterials& materials)
{
    // Normals with z from -kVerticalNormal to kVerticalNormal, both ends included, count as
    // sideways.
    const API_Coord3D n = UnitNormal (NewellNormal (outer));
    if (n.z > kVerticalNormal)
        return materials.top;
    if (n.z < -kVerticalNormal)
        return materials.bottom;
    return materials.side;
}

double StoryLevelOf (const ProjectDb& project, Int32 story)
{
    const Story* found = project.FindStory (story);
    // A story that is not found counts as level 0, so its roofs are still built.
    return found != nullptr ? found->level : 0.0;
}

bool SameMaterials (const FaceMaterials& a, const FaceMaterials& b)
{
    return a.top == b.top && a.side == b.side && a.bottom == b.bottom;
}

API_Box3D BoundsOf (const std::vector<Body>& bodies, Int32 first, Int32 last)
{
    constexpr double inf = std::numeric_limits<double>::infinity ();
    // The box starts inside out, so the first vertex sets all six limits.
    API_Box3D box {inf, inf, inf, -inf, -inf, -inf};
    bool any = false;
    for (Int32 b = first; b <= last; ++b) {
        for (const API_Coord3D& v : bodies[static_cast<size_t> (b - 1)].vertices) {
            box = {std::min (box.xMin, v.x), std::min (box.yMin, v.y), std::min (box.zMin, v.z),
                   std::max (box.xMax, v.x), std::max (box.yMax, v.y), std::max (box.zMax, v.z)};
            any = true;
        }
    }
    // Without a single vertex the box would still hold infinities, so an all-zero box is returned
    // instead.
    return any ? box : API_Box3D {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
}

} // namespace

GSErrCode RoofInputOf (const ProjectDb& project, const ProjectElement& roof, RoofInput& input)
{
    // Starting afresh keeps an explicit model from an earlier use of the same input from staying
    // behind.
    input = RoofInput ();
    API_Element record;
    ToRecord (roof, record);
    input.roof = record.roof;
    input.outline = ContoursOf (roof.roof.outline);
    input.pivot = ContoursOf (roof.roof.pivot);
    // Set before the material lookup can fail, because RoofBody compares and stores the level for
    // a roof with failed input too.
    input.storyLevel = StoryLevelOf (project, roof.story);
    const GSErrCode err = ResolveFaceMaterials (input.roof.shellBase, LookupIn (project.Attrs ()), input.materials);
    if (err != NoError)
        return err;

    // The explicit model is set even when its face list is empty, and BuildRoofBody then generates
    // nothing from the outline.
    if (roof.roof.hasModel) {
        std::vector<ExplicitFace> faces;
        for (const ModelFace& face : roof.roof.model) {
            ExplicitFace explicitFace;
            for (const std::vector<Point3>& contour : face.contours) {
                Contour3 points;
                for (const Point3& p : contour)
                    points.push_back ({p.x, p.y, p.z});
                explicitFace.contours.push_back (std::move (points));
            }
            // Material 0 stands for none. A face without contours has no direction to judge by and
            // takes the top material.
            if (face.material != 0)
                explicitFace.surface = API_AttributeIndex (face.material);
            else if (!explicitFace.contours.empty ())
                explicitFace.surface = MaterialByFacing (explicitFace.contours.front (), input.materials);
            else
                explicitFace.surface = input.materials.top;
            faces.push_back (std::move (explicitFace));
        }
        input.explicitModel = std::move (faces);
    }
    return NoError;
}

// The reference is to the member itself, whose content is replaced when a later read finds the
// project changed.
const Model& ProjectModel::Current ()
{
    Refresh ();
    return model;
}

ElementBodies ProjectModel::BodiesOf (const API_Guid& guid)
{
    Refresh ();
    const auto it = ranges.find (guid);
    if (it == ranges.end ()) {
        ElementBodies none;
        none.error = APIERR_BADID;
        return none;
    }
    return it->second;
}

API_Guid ProjectModel::OwnerOf (Int32 body)
{
    Refresh ();
    // The test for values below 1 comes before the subtraction, as body 0 would otherwise wrap
    // round to a huge index.
    if (body < 1 || static_cast<size_t> (body) > owners.size ())
        return APINULLGuid;
    return owners[static_cast<size_t> (body - 1)];
}

std::vector<std::string> ProjectModel::NotesOf (const API_Guid& guid)
{
    Refresh ();
    // Only roofs have cache entries, so other elements and unknown GUIDs give an empty list.
    const auto it = cache.find (guid);
    return it == cache.end () ? std::vector<std::string> () : it->second.notes;
}

void ProjectModel::Clear ()
{
    // Forces the next read to rebuild even if the project's revision has not moved.
    valid = false;
    model = Model ();
    ranges.clear ();
    owners.clear ();
    cache.clear ();
    builds = 0;
}

const ProjectModel::CachedRoof& ProjectModel::RoofBody (const ProjectElement& element)
{
    const ProjectDb& project = Project ();
    RoofInput input;
    const GSErrCode inputErr = RoofInputOf (project, element, input);

    // A roof seen for the first time gets a default entry here, with stamp 0. The reference
    // outlives later insertions into the map, but not the removal of its own entry.
    CachedRoof& cached = cache[element.guid];
    // When the input failed, the error is compared in place of the materials, which may not have
    // been filled in.
    const bool same = cached.stamp == element.stamp && cached.storyLevel == input.storyLevel &&
                      (inputErr != NoError ? cached.error == inputErr : SameMaterials (cached.materials, input.materials));
    // Stamp 0 is also that of a fresh entry, so it never counts as a match.
    if (same && cached.stamp != 0)
        return cached;

    // Drops the old body and notes, so that notes from an earlier build do not pile up.
    cached = CachedRoof ();
    cached.stamp = element.stamp;
    cached.storyLevel = input.storyLevel;
    cached.materials = input.materials;
    cached.error = inputErr;
    if (inputErr == NoError) {
        // Counts attempts, including those where the generator then returns an error.
        ++builds;
        // Surface indices are kept as they are, because the model's own table is made anew at each
        // rebuild and its numbers may shift.
        cached.error = BuildRoofBody (input, [] (API_AttributeIndex surface) { return surface.ToInt32_Deprecated (); },
                                      cached.body, &cached.notes);
    }
    return cached;
}

void ProjectModel::Refresh ()
{
    const ProjectDb& project = Project ();
    if (valid && revision == project.Revision ())
        return;

    model = Model ();
    ranges.clear ();
    owners.clear ();
    std::unordered_map<API_Guid, bool> roofs;
    const Attributes& attributes = project.Attrs ();

    for (const ProjectElement& element : project.Elements ()) {
        ElementBodies range;
        // The range starts out empty: with two bodies in the model, first is 3 and last is 2.
        // Adding the roof's body sets last to 3.
        range.first = static_cast<Int32> (model.bodies.size () + 1);
        range.last = range.first - 1;
        if (element.type != API_RoofID) {
            range.error = APIERR_NO3D;
            ranges[element.guid] = range;
            continue;
        }
        const CachedRoof& roof = RoofBody (element);
        roofs[element.guid] = true;
        range.error = roof.error;
        // A roof that builds without error but has no polygons keeps its empty range, with no
        // error set.
        if (roof.error == NoError && !roof.body.polygons.empty ()) {
            // Works on a copy, since the loop below overwrites the surface indices that the cached
            // body must keep for the next rebuild.
            Body body = roof.body;
            for (Polygon& polygon : body.polygons) {
                const SurfaceMaterial* surface = attributes.surfaces.Find (polygon.iumat);
                polygon.iumat = model.materials.Index (API_AttributeIndex (polygon.iumat), surface != nullptr ? surface->name : std::string ());
            }
            model.bodies.push_back (std::move (body));
            owners.push_back (element.guid);
            range.last = range.first;
            range.bounds = BoundsOf (model.bodies, range.first, range.last);
        }
        ranges[element.guid] = range;
    }
    // Roofs that are gone leave the cache.
    for (auto it = cache.begin (); it != cache.end ();)
        it = roofs.count (it->first) != 0 ? std::next (it) : cache.erase (it);
    // Recorded last, so that a rebuild cut short by an exception is done again at the next read.
    revision = project.Revision ();
    valid = true;
}

ProjectModel& TheProjectModel ()
{
    // Created at the first call and shared by all callers from then on.
    static ProjectModel instance;
    return instance;
}

} // namespace host::model3d

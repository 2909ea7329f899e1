/*
 * Checks numbers against kMaxStepCoordinate on two paths, both resting on WithinStepBound. Raw
 * JSON goes through BoundedNumberOf, which fails on the field's path; CheckNumbersBounded walks
 * nested values and hands it each number. A finished element goes to FieldBeyondBound, which
 * doesn't fail but returns the path of the first field out of range, so the caller words the
 * message, with BoundText for its ending.
 */
#include "session/StepBounds.hpp"

#include <cmath>

namespace host {

namespace {

std::string Index (const std::string& path, size_t i)
{
    return path + "[" + std::to_string (i) + "]";
}

bool PointWithin (const Point2& p)
{
    return WithinStepBound (p.x) && WithinStepBound (p.y);
}

bool PointWithin (const Point3& p)
{
    return WithinStepBound (p.x) && WithinStepBound (p.y) && WithinStepBound (p.z);
}

// The outer contour under its own name, the holes under theirs.
std::string PolygonBeyond (const Polygon& polygon, const std::string& outer, const std::string& holes)
{
    for (size_t c = 0; c < polygon.contours.size (); ++c) {
        // Hole numbers start at 0 although contour 0 is the outer one: point 3 of contour 2 is
        // reported as "holes[1][3]".
        const std::string path = c == 0 ? outer : Index (holes, c - 1);
        for (size_t i = 0; i < polygon.contours[c].size (); ++i)
            if (!PointWithin (polygon.contours[c][i]))
                return Index (path, i);
    }
    return std::string ();
}

std::string RoofBeyond (const RoofData& r)
{
    if (!WithinStepBound (r.level))
        return "level";
    if (!WithinStepBound (r.thickness))
        return "thickness";
    // An empty field means nothing found so far. Each later check tests it first, so the earliest
    // finding is the one returned.
    std::string field;
    if (r.roofClass == PlaneRoof) {
        field = PolygonBeyond (r.outline, "outline", "holes");
        for (size_t i = 0; field.empty () && i < 2; ++i)
            if (!PointWithin (r.baseLine[i]))
                field = Index ("baseLine", i);
    } else {
        field = PolygonBeyond (r.pivot, "pivot", "pivotHoles");
        if (field.empty ())
            field = PolygonBeyond (r.outline, "contour", "holes");
        for (size_t i = 0; field.empty () && i < r.levels.size (); ++i)
            if (!WithinStepBound (r.levels[i].height))
                field = Index ("levels", i) + ".height";
        if (field.empty () && !WithinStepBound (r.overhang))
            field = "overhang";
    }
    // The model is checked for both roof classes; a finding reads like
    // "model.faces[2].contours[0][5]".
    for (size_t f = 0; field.empty () && f < r.model.size (); ++f)
        for (size_t c = 0; field.empty () && c < r.model[f].contours.size (); ++c)
            for (size_t i = 0; field.empty () && i < r.model[f].contours[c].size (); ++i)
                if (!PointWithin (r.model[f].contours[c][i]))
                    field = Index (Index (Index ("model.faces", f) + ".contours", c), i);
    return field;
}

std::string Limit ()
{
    // The cast keeps std::to_string from adding the six decimals it prints for a double.
    return std::to_string (static_cast<long long> (kMaxStepCoordinate));
}

} // namespace

bool WithinStepBound (double value)
{
    // The bound itself passes on either side of zero; NaN and the infinities do not.
    return std::isfinite (value) && std::fabs (value) <= kMaxStepCoordinate;
}

std::string BoundText ()
{
    return "beyond " + Limit () + " m";
}

double BoundedNumberOf (const Fields& fields, const JsonValue& v, const std::string& path)
{
    double value = fields.NumberOf (v, path);
    if (!WithinStepBound (value))
        fields.Fail (path, "expected a number from -" + Limit () + " to " + Limit ());
    // The value comes back as read, never clamped.
    return value;
}

void CheckNumbersBounded (const Fields& fields, const JsonValue& v, const std::string& path)
{
    // Strings, booleans and null match no branch and pass.
    if (v.IsNumber ()) {
        BoundedNumberOf (fields, v, path);
    } else if (v.IsArray ()) {
        for (rapidjson::SizeType i = 0; i < v.Size (); ++i)
            CheckNumbersBounded (fields, v[i], Index (path, i));
    } else if (v.IsObject ()) {
        for (auto it = v.MemberBegin (); it != v.MemberEnd (); ++it)
            CheckNumbersBounded (fields, it->value, path + "." + std::string (it->name.GetString (), it->name.GetStringLength ()));
    }
}

// Checking the inputs alone is not enough: an object at x = 9000000 moved by 2000000 has both
// numbers within 10000000, yet lands at 11000000.
std::string FieldBeyondBound (const ProjectElement& e)
{
    switch (e.type) {
        case API_RoofID:
            return RoofBeyond (e.roof);
        case API_SkylightID:
            if (!PointWithin (e.skylight.anchor))
                return "position";
            if (!WithinStepBound (e.skylight.width))
                return "width";
            if (!WithinStepBound (e.skylight.height))
                return "height";
            return std::string ();
        case API_ObjectID:
            if (!PointWithin (e.object.pos))
                return "position";
            if (!WithinStepBound (e.object.level))
                return "level";
            return std::string ();
        default:
            return std::string ();
    }
}

} // namespace host

#include "RefitMatching.hpp"

#include <cmath>
#include <cstring>
#include <vector>

#include "ObjectPart.hpp"
#include "RoofLinks.hpp"
#include "TileObjects.hpp"
#include "Tolerances.hpp"
#include "generic/Story.hpp"

namespace {

// Two angles a turn apart or less than this are the same direction.
constexpr double SameAngleTol = 0.001;

// A tile object as the matching reads it.
struct TileRead {
    API_Guid             guid = APINULLGuid;
    bool                 readable = false;
    GS::Array<API_Coord> nodes;
    API_Coord            pos = {0.0, 0.0};
    double               angle = 0.0;
    double               level = 0.0;
    short                story = 0;
};

struct Match {
    GS::USize         tile = 0;     // index into the tile objects read
    unsigned long plane = 0;    // index into roofs
};

// Its "nodes" and placement; an object whose nodes cannot be read matches nothing. The
// memo goes with the record on every path.
TileRead ReadTile (const API_Guid& guid)
{
    TileRead tile;
    tile.guid = guid;
    API_Element element;
    ObjectPart::Memo memo;
    int count = 0;
    if (ObjectPart::ReadObject (guid, tile_guid_short, element, memo, count) != NoError)
        return tile;
    const std::vector<std::vector<double>> rows = ObjectPart::ReadNumberRows (memo.memo, "nodes", count);
    if (rows.empty ())
        return tile;
    for (const std::vector<double>& row : rows) {
        if (row.size () < 2)
            return tile;
        tile.nodes.Push ({row[0], row[1]});
    }
    tile.readable = true;
    tile.pos = element.object.pos;
    tile.angle = element.object.angle;
    tile.level = element.object.level;
    tile.story = static_cast<short> (element.header.floorInd);
    return tile;
}

double SegmentDistance (const API_Coord& p, const API_Coord& a, const API_Coord& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt (ex * ex + ey * ey);
}

bool IsNode (const API_Coord& point, const GS::Array<API_Coord>& nodes)
{
    for (const API_Coord& node : nodes)
        if (EquPoint2D (node, point))
            return true;
    return false;
}

// The objects a re-fit moved, with their records from before: a re-fit moves every
// object of the roof or none, so one the host refuses puts the others back.
class MovedObjects {
public:
    // Runs the move of one object; false, with nothing kept, when it failed.
    template <class Move>
    bool Add (const API_Guid& guid, Move move)
    {
        API_Element element;
        std::memset (static_cast<void*> (&element), 0, sizeof element);
        element.header.guid = guid;
        if (ACAPI_Element_Get (&element, 0) != NoError || !move ())
            return false;
        before.push_back (element);
        return true;
    }
    // Puts every moved object back, the last moved first, also past one the host refuses;
    // the first refusal's code, or NoError.
    GSErrCode PutBack ()
    {
        GSErrCode result = NoError;
        API_Element mask = ObjectPart::PlacementMask ();
        for (auto it = before.rbegin (); it != before.rend (); ++it) {
            const GSErrCode err = ACAPI_Element_Change (&*it, &mask, nullptr, 0, true);
            if (result == NoError)
                result = err;
        }
        before.clear ();
        return result;
    }

private:
    std::vector<API_Element> before;
};

// Moves every matched tile object, then every ridge object by the shift; when one cannot
// be moved, those already moved go back and the answer is false, with the host's code in
// `putBackError` when one of them could not be put back.
bool MoveAll (const std::vector<Match>& matched, const std::vector<TileRead>& tiles, const GS::Array<API_Guid>& ridges,
              API_Coord3D shift, double heightChange, GSErrCode& putBackError)
{
    MovedObjects moved;
    for (const Match& match : matched) {
        API_Guid guid = tiles[match.tile].guid;
        if (!moved.Add (guid, [&] () { return UpdateEditedRoofObjects (guid, match.plane); })) {
            putBackError = moved.PutBack ();
            return false;
        }
    }
    for (API_Guid ridge : ridges) {
        if (!moved.Add (ridge, [&] () { return UpdateRidge (ridge, shift, heightChange); })) {
            putBackError = moved.PutBack ();
            return false;
        }
    }
    return true;
}

} // namespace

double AngleDifference (double a, double b)
{
    double d = std::fmod (a - b, RoofTol::TwoPi);
    if (d > RoofTol::Pi)
        d -= RoofTol::TwoPi;
    else if (d <= -RoofTol::Pi)
        d += RoofTol::TwoPi;
    return d;
}

bool SameAngle (double a, double b)
{
    return std::fabs (AngleDifference (a, b)) <= SameAngleTol;
}

bool TileFitsPlane (const GS::Array<API_Coord>& nodes, const myRoof_T& plane)
{
    const GS::USize n = plane.vertices.GetSize ();
    const GS::USize count = nodes.GetSize ();
    if (n == 0 || plane.poly2D.GetSize () < n || count == 0)
        return false;

    // The plane's outline as its nodes were written: negated for a turned plane. The
    // extra (0, 0) the reader leaves after the vertices is no vertex.
    const double s = plane.turned ? -1.0 : 1.0;
    GS::Array<API_Coord> points;
    for (GS::USize i = 0; i < n; ++i)
        points.Push ({s * plane.poly2D[i].x, s * plane.poly2D[i].y});

    // Edge i runs from vertex i to i + 1, unless vertex i closes its contour.
    std::vector<bool> edge (n, false);
    GS::USize contourStart = 0;
    for (GS::USize i = 0; i + 1 < n; ++i) {
        if (i > contourStart && EquPoint2D (points[i], points[contourStart])) {
            contourStart = i + 1;
            continue;
        }
        edge[i] = true;
    }

    // A repeat of the first node at the end closes the outline; it is no node of its own.
    const GS::USize last = count >= 2 && EquPoint2D (nodes[0], nodes[count - 1]) ? count - 1 : count;
    for (GS::USize k = 0; k < last; ++k) {
        bool found = IsNode (nodes[k], points);
        for (GS::USize i = 0; !found && i + 1 < n; ++i)
            found = edge[i] && SegmentDistance (nodes[k], points[i], points[i + 1]) <= RoofTol::Point2D;
        if (!found)
            return false;
    }
    for (const API_Coord& point : points)
        if (!IsNode (point, nodes))
            return false;
    return true;
}

bool TileLevelOnPlane (const myRoof_T& plane, short story, double& level)
{
    if (plane.vertices.IsEmpty ())
        return false;
    double storyLevel = 0.0;
    if (vemrox::Story::GetStoryLevel (story, storyLevel) != NoError)
        return false;
    level = plane.vertices[0].z + 0.001 - storyLevel;
    return true;
}

bool UpdateMatchingRoofParts (API_Guid& roof)
{
    GSErrCode putBackError = NoError;
    return UpdateMatchingRoofParts (roof, putBackError);
}

bool UpdateMatchingRoofParts (API_Guid& roof, GSErrCode& putBackError)
{
    putBackError = NoError;
    GS::Array<API_Guid> tileGuids;
    if (!GetLinkedRoofObjects (roof, TileObjectLink, tileGuids))
        return false;
    GS::Array<API_Guid> ridges;
    GetLinkedRoofObjects (roof, RidgeObjectLink, ridges);

    // Finds the tile part (loading the object library when it is missing).
    {
        Roof_GDL part;
        if (!part.found)
            return false;
    }
    std::vector<TileRead> tiles;
    for (const API_Guid& guid : tileGuids)
        tiles.push_back (ReadTile (guid));

    std::vector<Match> matched;
    std::vector<bool> taken (tiles.size (), false);
    for (GS::USize p = 0; p < roofs.GetSize (); ++p) {
        const myRoof_T& plane = roofs[p];
        if (plane.roofGuid != roof)
            continue;
        // Of several fitting objects (planes of the same shape), the one that lies the
        // plane's way.
        long first = -1, sameWay = -1;
        for (size_t t = 0; t < tiles.size () && sameWay < 0; ++t) {
            if (taken[t] || !tiles[t].readable || !TileFitsPlane (tiles[t].nodes, plane))
                continue;
            if (first < 0)
                first = static_cast<long> (t);
            if (SameAngle (tiles[t].angle, plane.fallAngle))
                sameWay = static_cast<long> (t);
        }
        const long chosen = sameWay >= 0 ? sameWay : first;
        if (chosen < 0)
            return false;
        taken[static_cast<size_t> (chosen)] = true;
        matched.push_back ({static_cast<GS::USize> (chosen), static_cast<unsigned long> (p)});
    }

    // A tile object left over stands on no plane of the roof any more (or is no tile
    // object): the roof goes to review, where its tiling is replaced whole.
    if (matched.size () != tiles.size ())
        return false;

    // An object that stays behind (a locked one) is no re-fit: the review replaces them.
    if (ridges.IsEmpty ())
        return MoveAll (matched, tiles, ridges, {0.0, 0.0, 0.0}, 0.0, putBackError);

    // The ridge objects follow the first matched tile object, which stood on its plane's
    // origin. A turned roof would leave them astray: it goes to review instead.
    if (matched.empty ())
        return false;
    const TileRead& reference = tiles[matched.front ().tile];
    const myRoof_T& plane = roofs[matched.front ().plane];
    if (!SameAngle (plane.fallAngle, reference.angle))
        return false;
    double newLevel = 0.0;
    if (!TileLevelOnPlane (plane, reference.story, newLevel))
        return false;
    API_Coord3D shift = {plane.origin.x - reference.pos.x, plane.origin.y - reference.pos.y, 0.0};
    const double heightChange = newLevel - reference.level;

    return MoveAll (matched, tiles, ridges, shift, heightChange, putBackError);
}

bool UpdateEditedRoofObjects (API_Guid& tile, unsigned long plane)
{
    if (plane >= roofs.GetSize ())
        return false;
    const myRoof_T& target = roofs[static_cast<GS::USize> (plane)];
    Roof_GDL record;
    if (record.SetDataByGuid (tile) != NoError)
        return false;
    double level = 0.0;
    if (!TileLevelOnPlane (target, record.story, level))
        return false;
    record.pos = target.origin;
    record.level = level;
    record.angle = target.fallAngle;
    return record.ChangeGDL (tile) == NoError;
}

bool UpdateRidge (API_Guid& ridge, API_Coord3D& shift, double heightChange)
{
    Ridge_GDL record;
    if (record.SetDataByGuid (ridge) != NoError)
        return false;
    record.level += heightChange;
    record.pos.x += shift.x;
    record.pos.y += shift.y;
    return record.ChangeGDL (ridge) == NoError;
}

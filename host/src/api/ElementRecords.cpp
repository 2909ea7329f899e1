/*
 * Translates between the project's own elements and the records, memos and handles of the add-on
 * interface, and ties placed objects and skylights to library parts. An element goes out through
 * ToRecord and ToMemo and comes back through FromRecord and FromMemo; the record carries the plain
 * fields and polygon counts, the memo the outlines, parameters and texts. Elements read from a
 * file may know their part just by id or name, so binding looks up the index and merges the part's
 * default parameters with the file's. A listener set during static initialization repeats this
 * when a library is loaded.
 */
#include "api/ElementRecords.hpp"
#include "api/TypedHandles.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include <rapidjson/encodings.h>
#include <rapidjson/stream.h>
#include <rapidjson/stringbuffer.h>

#include "api/HostImpl.hpp"
#include "library/LibraryManager.hpp"
#include "library/ParamList.hpp"

namespace host {

// The switch has no default, so a compiler can warn when a new DbError is not handled. A value
// outside the listed ones ends as APIERR_GENERAL.
GSErrCode ToApiError (DbError error)
{
    switch (error) {
        case DbError::None:           return NoError;
        case DbError::BadId:          return APIERR_BADID;
        case DbError::NeedsUndoScope: return APIERR_NEEDSUNDOSCOPE;
        case DbError::LockedLayer:    return APIERR_LOCKEDLAY;
        case DbError::HiddenLayer:    return APIERR_HIDDENLAY;
        case DbError::NotEditable:    return APIERR_NOTEDITABLE;
        case DbError::BadIndex:       return APIERR_BADINDEX;
        case DbError::BadParameter:   return APIERR_BADPARS;
        case DbError::LinkExists:     return APIERR_LINKEXIST;
        case DbError::LinkNotExist:   return APIERR_LINKNOTEXIST;
        case DbError::NoUserData:     return APIERR_NOUSERDATA;
        case DbError::InvalidFloor:   return APIERR_INVALFLOOR;
        case DbError::ReferenceExists: return APIERR_REFERENCEEXIST;
    }
    return APIERR_GENERAL;
}

namespace {

// The content of a text handle: up to its first zero byte or its end.
std::string TextOfHandle (char** handle)
{
    const Int32 size = HandleCount (handle);
    if (size <= 0 || *handle == nullptr)
        return std::string ();
    // The search is bounded by the handle's size, because the caller's text need not end with a
    // zero byte.
    const char* begin = *handle;
    const char* end = static_cast<const char*> (std::memchr (begin, '\0', static_cast<size_t> (size)));
    return std::string (begin, end != nullptr ? end : begin + size);
}

// Validate consumes one character per call and copies it to the output, which is why a buffer is
// needed although its content is not used. The loop runs by position and not to the first zero, so
// it covers the text's full length.
bool IsValidUTF8 (const std::string& text)
{
    rapidjson::StringStream in (text.c_str ());
    rapidjson::StringBuffer out;
    while (in.Tell () < text.size ()) {
        if (!rapidjson::UTF8<>::Validate (in, out))
            return false;
    }
    return true;
}

// These counts have to agree with what PolygonToHandles writes: nCoords includes a closing point
// for each contour but not the unused coordinate 0.
void PolyCounts (const Polygon& polygon, API_Polygon& poly)
{
    poly.nCoords = polygon.CoordCount ();
    poly.nSubPolys = static_cast<Int32> (polygon.contours.size ());
    poly.nArcs = static_cast<Int32> (polygon.arcs.size ());
}

API_Coord ToCoord (const Point2& p) { return {p.x, p.y}; }
Point2 ToPoint (const API_Coord& c) { return {c.x, c.y}; }

API_OverriddenAttribute ToOverride (const MaterialOverride& o)
{
    API_OverriddenAttribute a;
    a.overridden = o.on;
    a.attributeIndex = API_AttributeIndex (o.index);
    return a;
}

// The index is kept even when the override is off, so switching it on again finds the earlier
// material.
MaterialOverride FromOverride (const API_OverriddenAttribute& a)
{
    return {a.overridden, a.attributeIndex.ToInt32_Deprecated ()};
}

// Writes the interface's polygon layout, in which coordinates and contour ends count from 1 and
// every contour repeats its first point at its end. A square gives nCoords 5 and six coordinate
// entries, with corners at 1 to 4, the first corner again at 5, and pends[1] = 5. The caller owns
// the handles. Vertex ids are made only when a place for them is passed, as the pivot polygon has
// none.
void PolygonToHandles (const Polygon& polygon, API_Coord**& coords, Int32**& pends, API_PolyArc**& parcs, UInt32** * vertexIDs)
{
    Int32 nCoords = polygon.CoordCount ();
    coords = AllocHandle<API_Coord> (static_cast<size_t> (nCoords) + 1);
    pends = AllocHandle<Int32> (polygon.contours.size () + 1);
    UInt32** ids = vertexIDs != nullptr ? AllocHandle<UInt32> (static_cast<size_t> (nCoords) + 1) : nullptr;
    Int32 at = 0;
    UInt32 nextId = 0;
    for (size_t k = 0; k < polygon.contours.size (); ++k) {
        const auto& contour = polygon.contours[k];
        // Ids run on across contours while positions also count the closing points. After a
        // square, a triangular hole has ids 5 to 7 at positions 6 to 8.
        UInt32 firstId = nextId + 1;
        for (const Point2& p : contour) {
            ++at;
            (*coords)[at] = ToCoord (p);
            if (ids != nullptr)
                (*ids)[at] = ++nextId;
        }
        // The closing point is written even for an empty contour, as zeros, which keeps one
        // closing entry for each contour end.
        ++at;
        (*coords)[at] = contour.empty () ? API_Coord {0.0, 0.0} : ToCoord (contour.front ());
        // The closing point is the same vertex as the first, so it carries the same id: in a
        // square, entries 1 and 5 both hold id 1.
        if (ids != nullptr)
            (*ids)[at] = firstId;
        (*pends)[k + 1] = at;
    }
    if (ids != nullptr) {
        (*ids)[0] = nextId;
        *vertexIDs = ids;
    }
    // Arcs differ from the other arrays: they start at entry 0, and a polygon without arcs has a
    // null handle. Their begin and end indices refer to the coordinate positions above, closing
    // points included.
    parcs = nullptr;
    if (!polygon.arcs.empty ()) {
        parcs = AllocHandle<API_PolyArc> (polygon.arcs.size ());
        for (size_t i = 0; i < polygon.arcs.size (); ++i)
            (*parcs)[i] = {polygon.arcs[i].begIndex, polygon.arcs[i].endIndex, polygon.arcs[i].angle};
    }
}

// Cuts the text to fit and always ends it with a zero. The size counts the whole field, terminator
// included, and must be at least 1, since size - 1 would wrap around at 0.
void CopyName (const std::string& from, char* to, size_t size)
{
    size_t n = std::min (from.size (), size - 1);
    std::memcpy (to, from.data (), n);
    to[n] = '\0';
}

// The same as CopyName for UTF-16: size counts units, not bytes, and must be at least 1.
void CopyUnits (const std::u16string& from, GS::uchar_t* to, size_t size)
{
    size_t n = std::min (from.size (), size - 1);
    std::copy (from.begin (), from.begin () + static_cast<long> (n), to);
    to[n] = 0;
}

// A field filled to its last byte has no terminator, so the size limits the search as well as the
// zero.
std::string NameOf (const char* field, size_t size)
{
    size_t n = 0;
    while (n < size && field[n] != '\0')
        ++n;
    return std::string (field, n);
}

std::u16string UnitsOf (const GS::uchar_t* field, size_t size)
{
    size_t n = 0;
    while (n < size && field[n] != 0)
        ++n;
    return std::u16string (field, n);
}

} // namespace

// ---------------------------------------------------------------- records

void ToRecord (const ProjectElement& e, API_Element& r)
{
    // Fields with no counterpart in the element read as zero, and no bytes of an earlier record
    // stay behind. Clearing must come before the header is filled.
    std::memset (&r, 0, sizeof (API_Element));
    API_Elem_Head& h = r.header;
    h.type.typeID = e.type;
    h.type.variationID = e.variation;
    h.guid = e.guid;
    h.layer = API_AttributeIndex (e.layer);
    h.floorInd = e.story;
    h.locked = e.locked;
    h.drwIndex = e.drawIndex;
    // An element outside any group keeps the zeroed group guid.
    if (const Group* g = Project ().GroupOf (e.guid))
        h.groupGuid = g->guid;
    h.modiStamp = e.stamp;

    switch (e.type) {
        case API_WallID: {
            API_WallType& w = r.wall;
            w.modelElemStructureType = static_cast<API_ModelElemStructureType> (e.wall.structure);
            w.buildingMaterial = API_AttributeIndex (e.wall.buildingMaterial);
            w.composite = API_AttributeIndex (e.wall.composite);
            w.begC = ToCoord (e.wall.begin);
            w.endC = ToCoord (e.wall.end);
            w.height = e.wall.height;
            w.bottomOffset = e.wall.bottomOffset;
            w.thickness = e.wall.thickness;
            w.offset = e.wall.offset;
            PolyCounts (e.wall.outline, w.poly);
            break;
        }
        case API_RoofID: {
            API_RoofType& rf = r.roof;
            const RoofData& d = e.roof;
            rf.roofClass = static_cast<API_RoofClassID> (d.roofClass);
            rf.shellBase.modelElemStructureType = static_cast<API_ModelElemStructureType> (d.structure);
            rf.shellBase.buildingMaterial = API_AttributeIndex (d.buildingMaterial);
            rf.shellBase.composite = API_AttributeIndex (d.composite);
            rf.shellBase.topMat = ToOverride (d.topMaterial);
            rf.shellBase.sidMat = ToOverride (d.sideMaterial);
            rf.shellBase.botMat = ToOverride (d.bottomMaterial);
            rf.shellBase.materialsChained = d.materialsChained;
            rf.shellBase.thickness = d.thickness;
            rf.shellBase.level = d.level;
            // The two roof classes share storage in the union u, so just the member that fits the
            // class may be written. The shell fields above are common to both.
            if (d.roofClass == PolyRoof) {
                API_PolyRoofData& p = rf.u.polyRoof;
                // The record has a fixed array of levels: levelNum is cut to its size, so levels
                // past API_MaxRoofLevels are not shown.
                p.levelNum = static_cast<Int32> (std::min<size_t> (d.levels.size (), API_MaxRoofLevels));
                for (Int32 i = 0; i < p.levelNum; ++i)
                    p.levelData[i] = {d.levels[i].height, d.levels[i].angle};
                PolyCounts (d.pivot, p.pivotPolygon);
                PolyCounts (d.outline, p.contourPolygon);
                p.overHang = d.overhang;
            } else {
                API_PlaneRoofData& p = rf.u.planeRoof;
                p.baseLine[0] = ToCoord (d.baseLine[0]);
                p.baseLine[1] = ToCoord (d.baseLine[1]);
                p.posSign = d.posSign;
                p.angle = d.angle;
                PolyCounts (d.outline, p.poly);
            }
            break;
        }
        case API_ObjectID: {
            API_ObjectType& o = r.object;
            o.libInd = e.object.libInd;
            o.pos = ToCoord (e.object.pos);
            o.level = e.object.level;
            o.angle = e.object.angle;
            o.xRatio = e.object.xRatio;
            o.yRatio = e.object.yRatio;
            o.useXYFixSize = e.object.fixedSize;
            o.reflected = e.object.reflected;
            o.mat = API_AttributeIndex (e.object.material);
            o.owner = e.object.owner;
            break;
        }
        case API_SkylightID: {
            API_SkylightType& s = r.skylight;
            s.owner = e.skylight.owner;
            s.libInd = e.skylight.libInd;
            s.anchorPosition = ToCoord (e.skylight.anchor);
            s.width = e.skylight.width;
            s.height = e.skylight.height;
            break;
        }
        case API_HatchID:
            r.hatch.fillIndex = API_AttributeIndex (e.hatch.fillIndex);
            r.hatch.contPen = e.hatch.contPen;
            PolyCounts (e.hatch.outline, r.hatch.poly);
            break;
        case API_HotspotID:
            r.hotspot.pen = e.hotspot.pen;
            r.hotspot.pos = ToCoord (e.hotspot.pos);
            r.hotspot.height = e.hotspot.height;
            break;
        case API_TextID:
            r.text.pen = e.text.pen;
            r.text.loc = ToCoord (e.text.loc);
            r.text.size = e.text.size;
            break;
        case API_SlabID:
            r.slab.level = e.slab.level;
            r.slab.thickness = e.slab.thickness;
            PolyCounts (e.slab.outline, r.slab.poly);
            break;
        default:
            break;
    }
}

// Takes over what a caller may change. The guid, lock, draw order, group and stamp are not read,
// and outlines come through FromMemo, since the record holds only their counts. The branch is
// chosen by e.type, not by the record's type, so e must already have the type of the record.
void FromRecord (const API_Element& r, ProjectElement& e)
{
    e.variation = r.header.type.variationID;
    e.layer = r.header.layer.ToInt32_Deprecated ();
    e.story = r.header.floorInd;
    switch (e.type) {
        case API_WallID: {
            const API_WallType& w = r.wall;
            e.wall.structure = w.modelElemStructureType;
            e.wall.buildingMaterial = w.buildingMaterial.ToInt32_Deprecated ();
            e.wall.composite = w.composite.ToInt32_Deprecated ();
            e.wall.begin = ToPoint (w.begC);
            e.wall.end = ToPoint (w.endC);
            e.wall.height = w.height;
            e.wall.bottomOffset = w.bottomOffset;
            e.wall.thickness = w.thickness;
            e.wall.offset = w.offset;
            break;
        }
        case API_RoofID: {
            const API_RoofType& rf = r.roof;
            RoofData& d = e.roof;
            // The class is set before the branch below and decides which union member is read.
            // FromMemo tests it too, so a new roof needs its record read before its pivot polygon.
            // Any class other than the poly roof is taken as a plane roof.
            d.roofClass = rf.roofClass == API_PolyRoofID ? PolyRoof : PlaneRoof;
            d.structure = rf.shellBase.modelElemStructureType;
            d.buildingMaterial = rf.shellBase.buildingMaterial.ToInt32_Deprecated ();
            d.composite = rf.shellBase.composite.ToInt32_Deprecated ();
            d.topMaterial = FromOverride (rf.shellBase.topMat);
            d.sideMaterial = FromOverride (rf.shellBase.sidMat);
            d.bottomMaterial = FromOverride (rf.shellBase.botMat);
            d.materialsChained = rf.shellBase.materialsChained;
            d.thickness = rf.shellBase.thickness;
            d.level = rf.shellBase.level;
            if (d.roofClass == PolyRoof) {
                const API_PolyRoofData& p = rf.u.polyRoof;
                d.levels.clear ();
                // levelNum comes from the caller and is held between 0 and the array's size, so -1
                // reads no level and a count too large reads no entry past the array.
                Int32 n = std::max<Int32> (0, std::min<Int32> (p.levelNum, API_MaxRoofLevels));
                for (Int32 i = 0; i < n; ++i)
                    d.levels.push_back ({p.levelData[i].levelHeight, p.levelData[i].levelAngle});
                d.overhang = p.overHang;
            } else {
                const API_PlaneRoofData& p = rf.u.planeRoof;
                d.baseLine[0] = ToPoint (p.baseLine[0]);
                d.baseLine[1] = ToPoint (p.baseLine[1]);
                d.posSign = p.posSign;
                d.angle = p.angle;
            }
            break;
        }
        case API_ObjectID: {
            const API_ObjectType& o = r.object;
            // The stored id and name belong to the old index. They are cleared first because
            // LibraryPartOfIndex leaves them untouched when it fails, and the old part's name
            // would otherwise stay with the new index. The parameters are not changed here.
            if (o.libInd != e.object.libInd) {
                e.object.libInd = o.libInd;
                e.object.libPartUnId.clear ();
                e.object.libPartName.clear ();
                LibraryPartOfIndex (o.libInd, e.object.libPartUnId, e.object.libPartName);
            }
            e.object.pos = ToPoint (o.pos);
            e.object.level = o.level;
            e.object.angle = o.angle;
            e.object.xRatio = o.xRatio;
            e.object.yRatio = o.yRatio;
            e.object.fixedSize = o.useXYFixSize;
            e.object.reflected = o.reflected;
            e.object.material = o.mat.ToInt32_Deprecated ();
            e.object.owner = o.owner;
            break;
        }
        case API_SkylightID: {
            const API_SkylightType& s = r.skylight;
            e.skylight.owner = s.owner;
            // As for an object, a new index replaces the stored id and name; an unchanged index
            // keeps them, even when its part is not loaded.
            if (s.libInd != e.skylight.libInd) {
                e.skylight.libInd = s.libInd;
                e.skylight.libPartUnId.clear ();
                e.skylight.libPartName.clear ();
                LibraryPartOfIndex (s.libInd, e.skylight.libPartUnId, e.skylight.libPartName);
            }
            e.skylight.anchor = ToPoint (s.anchorPosition);
            e.skylight.width = s.width;
            e.skylight.height = s.height;
            break;
        }
        case API_HatchID:
            e.hatch.fillIndex = r.hatch.fillIndex.ToInt32_Deprecated ();
            e.hatch.contPen = r.hatch.contPen;
            break;
        case API_HotspotID:
            e.hotspot.pen = r.hotspot.pen;
            e.hotspot.pos = ToPoint (r.hotspot.pos);
            e.hotspot.height = r.hotspot.height;
            break;
        case API_TextID:
            e.text.pen = r.text.pen;
            e.text.loc = ToPoint (r.text.loc);
            e.text.size = r.text.size;
            break;
        case API_SlabID:
            e.slab.level = r.slab.level;
            e.slab.thickness = r.slab.thickness;
            break;
        default:
            break;
    }
}

// Works byte by byte without knowing the fields: where a mask byte is not zero, the value's byte
// replaces the target's. A field is therefore copied whole only if all its mask bytes are set. A
// four-byte mask of 0xFFFFFFFF copies the field, while one holding the number 1 would copy a
// single byte.
void ApplyMask (const API_Element& values, const API_Element& mask, API_Element& target)
{
    const auto* v = reinterpret_cast<const unsigned char*> (&values);
    const auto* m = reinterpret_cast<const unsigned char*> (&mask);
    auto* t = reinterpret_cast<unsigned char*> (&target);
    for (size_t i = 0; i < sizeof (API_Element); ++i)
        if (m[i] != 0)
            t[i] = v[i];
}

// ---------------------------------------------------------------- memos

GSErrCode ToMemo (const ProjectElement& e, API_ElementMemo& memo, UInt64 mask)
{
    // The memo is overwritten without freeing anything, so it must not own handles on entry.
    // Zeroing lets DisposeMemo run on a memo that is only partly filled; the caller disposes of it
    // after use.
    std::memset (&memo, 0, sizeof (API_ElementMemo));
    if ((mask & APIMemoMask_Polygon) != 0) {
        const Polygon* outline = nullptr;
        switch (e.type) {
            case API_WallID:  outline = &e.wall.outline; break;
            case API_RoofID:  outline = &e.roof.outline; break;
            case API_HatchID: outline = &e.hatch.outline; break;
            case API_SlabID:  outline = &e.slab.outline; break;
            default: break;
        }
        // Types without an outline, and empty outlines, leave the handles null, which is not an
        // error even if the mask asks for a polygon.
        if (outline != nullptr && !outline->IsEmpty ())
            PolygonToHandles (*outline, memo.coords, memo.pends, memo.parcs, &memo.vertexIDs);
        if (e.type == API_RoofID && e.roof.roofClass == PolyRoof && !e.roof.pivot.IsEmpty ())
            PolygonToHandles (e.roof.pivot, memo.pivotPolyCoords, memo.pivotPolyPends, memo.pivotPolyParcs, nullptr);
    }
    if ((mask & APIMemoMask_AddPars) != 0 && e.type == API_ObjectID)
        memo.params = ParamsToHandle (e.object.params);
    // The string is allocated with new and belongs to the memo; DisposeMemo deletes it.
    if ((mask & APIMemoMask_ElemInfoString) != 0)
        memo.elemInfoString = new GS::UniString (e.elementID);
    if ((mask & APIMemoMask_TextContent) != 0 && e.type == API_TextID) {
        const std::string content = UTF16ToUTF8 (e.text.content);
        // The content is handed out as UTF-8, one byte longer than the text to leave room for the
        // ending zero. An empty text thus still gets a handle of one byte.
        memo.textContent = AllocHandle<char> (content.size () + 1);
        if (memo.textContent == nullptr) {
            // The polygon and the info string may already be in the memo, so they are released
            // before the error is returned.
            DisposeMemo (memo);
            return APIERR_MEMFULL;
        }
        std::memcpy (*memo.textContent, content.data (), content.size ());
    }
    return NoError;
}

// The reverse of PolygonToHandles. The caller keeps the handles, and the points and arcs are
// copied out of them.
GSErrCode PolygonFromHandles (API_Coord** coords, Int32** pends, API_PolyArc** parcs, Polygon& polygon)
{
    Int32 capacity = HandleCount (coords) - 1;      // coordinate 0 is unused
    if (capacity < 1)
        return APIERR_BADPOLY;
    // Contour ends grow strictly; a handle with spare room ends at the first that does not.
    std::vector<Int32> ends;
    Int32 nPends = HandleCount (pends);
    for (Int32 k = 1; k < nPends; ++k) {
        Int32 end = (*pends)[k];
        // An end past the last coordinate stops the reading too. With six coordinate entries the
        // capacity is 5, so pends of 0, 5, 0 give the single end 5.
        if (end <= (ends.empty () ? 0 : ends.back ()) || end > capacity)
            break;
        ends.push_back (end);
    }
    // Without a usable contour end the coordinates form one contour up to the handle's end.
    if (ends.empty ())
        ends.push_back (capacity);
    Polygon result;
    Int32 begin = 1;
    for (Int32 end : ends) {
        std::vector<Point2> contour;
        for (Int32 i = begin; i <= end; ++i)
            contour.push_back (ToPoint ((*coords)[i]));
        // Contours are kept open in the project. The closing point is dropped here and
        // PolygonToHandles adds it again, so a square's five points become four. A contour given
        // without a closing point is taken as it is.
        if (contour.size () > 1 && contour.back () == contour.front ())
            contour.pop_back ();
        // Two points are enough, as for a line-like outline; a contour that shrinks to one point,
        // or has none, refuses the whole polygon.
        if (contour.size () < 2)
            return APIERR_BADPOLY;
        result.contours.push_back (contour);
        begin = end + 1;
    }
    Int32 nArcs = HandleCount (parcs);
    for (Int32 i = 0; i < nArcs; ++i) {
        const API_PolyArc& a = (*parcs)[i];
        // Arc indices use the memo's numbering, closing points included, and stay unchanged. An
        // arc that refers to coordinate 0 or beyond the last contour is left out without an error.
        if (a.begIndex >= 1 && a.endIndex >= 1 && a.begIndex <= ends.back () && a.endIndex <= ends.back ())
            result.arcs.push_back ({a.begIndex, a.endIndex, a.arcAngle});
    }
    // Assigned only once everything has been read, so a refused polygon leaves the old one in
    // place.
    polygon = result;
    return NoError;
}

// Applies the parts of the memo that the mask names. A null outline, pivot, info string or text
// leaves the element's value alone. On an error, parts read earlier may already be in e, so a
// caller that must keep the old state should pass a copy.
GSErrCode FromMemo (const API_ElementMemo& memo, UInt64 mask, ProjectElement& e)
{
    if ((mask & APIMemoMask_Polygon) != 0) {
        Polygon* outline = nullptr;
        switch (e.type) {
            case API_WallID:  outline = &e.wall.outline; break;
            case API_RoofID:  outline = &e.roof.outline; break;
            case API_HatchID: outline = &e.hatch.outline; break;
            case API_SlabID:  outline = &e.slab.outline; break;
            default: break;
        }
        if (outline != nullptr && memo.coords != nullptr) {
            GSErrCode err = PolygonFromHandles (memo.coords, memo.pends, memo.parcs, *outline);
            if (err != NoError)
                return err;
        }
        if (e.type == API_RoofID && e.roof.roofClass == PolyRoof && memo.pivotPolyCoords != nullptr) {
            GSErrCode err = PolygonFromHandles (memo.pivotPolyCoords, memo.pivotPolyPends, memo.pivotPolyParcs, e.roof.pivot);
            if (err != NoError)
                return err;
        }
    }
    if ((mask & APIMemoMask_AddPars) != 0 && e.type == API_ObjectID) {
        // HandleToParams appends, so the old list has to go first. The list is replaced as a whole
        // and not merged by name.
        e.object.params.clear ();
        HandleToParams (memo.params, e.object.params);
        // The list is now the caller's own and no longer a file's short form, so a later binding
        // does not lay it over the part's defaults unless it is empty.
        e.object.paramsFromPart = false;
    }
    if ((mask & APIMemoMask_ElemInfoString) != 0 && memo.elemInfoString != nullptr)
        e.elementID = memo.elemInfoString->Units ();
    if ((mask & APIMemoMask_TextContent) != 0 && e.type == API_TextID && memo.textContent != nullptr) {
        // The project file holds UTF-8: a content that is not would not load back.
        const std::string content = TextOfHandle (memo.textContent);
        if (!IsValidUTF8 (content))
            return APIERR_BADPARS;
        e.text.content = UTF8ToUTF16 (content);
    }
    return NoError;
}

// Releases what ToMemo allocates. The parameters need FreeParamHandle rather than KillHandle,
// because array parameters own handles of their own inside the list.
void DisposeMemo (API_ElementMemo& memo)
{
    KillHandle (memo.coords);
    KillHandle (memo.pends);
    KillHandle (memo.parcs);
    KillHandle (memo.vertexIDs);
    KillHandle (memo.pivotPolyCoords);
    KillHandle (memo.pivotPolyPends);
    KillHandle (memo.pivotPolyParcs);
    FreeParamHandle (&memo.params);
    delete memo.elemInfoString;
    memo.elemInfoString = nullptr;
    KillHandle (memo.textContent);
}

// ---------------------------------------------------------------- parameter lists

API_AddParType** ParamsToHandle (const std::vector<ObjectParam>& params)
{
    // An empty list is a null handle. Otherwise the caller owns the result and must free it with
    // its nested array handles, as DisposeMemo does.
    if (params.empty ())
        return nullptr;
    API_AddParType** handle = AllocHandle<API_AddParType> (params.size ());
    if (handle == nullptr)
        return nullptr;
    for (size_t i = 0; i < params.size (); ++i) {
        const ObjectParam& p = params[i];
        API_AddParType& r = (*handle)[i];
        r.typeID = static_cast<API_AddParID> (p.type);
        r.typeMod = p.typeMod;
        CopyName (p.name, r.name, API_NameLen);
        CopyUnits (p.description, r.uDescname, API_NameLen);
        r.flags = p.flags;
        r.index = p.index;
        r.dim1 = p.dim1;
        r.dim2 = p.dim2;
        // The test takes the record itself, so its type, modifier and flags have to be filled
        // before this point. It decides which member of the value union is valid, and
        // HandleToParams asks the same question when reading back.
        if (HoldsArrayHandle (r)) {
            // The array is moved as raw bytes, whatever its elements are; dim1 and dim2 carry its
            // shape.
            r.value.array = BMAllocateHandle (static_cast<Int32> (p.array.size ()), ALLOCATE_CLEAR, 0);
            if (r.value.array != nullptr && !p.array.empty ())
                std::memcpy (*r.value.array, p.array.data (), p.array.size ());
        } else if (p.type == APIParT_CString) {
            CopyUnits (p.text, r.value.uStr, 256);
        } else {
            r.value.real = p.real;
        }
    }
    return handle;
}

// Appends to params and does not clear it; callers that want a fresh list empty it first. Array
// bytes are copied, so the handle can be freed afterwards.
void HandleToParams (API_AddParType** handle, std::vector<ObjectParam>& params)
{
    Int32 count = HandleCount (handle);
    for (Int32 i = 0; i < count; ++i) {
        const API_AddParType& r = (*handle)[i];
        ObjectParam p;
        p.type = r.typeID;
        p.typeMod = r.typeMod;
        p.name = NameOf (r.name, API_NameLen);
        p.description = UnitsOf (r.uDescname, API_NameLen);
        p.flags = r.flags;
        p.index = r.index;
        p.dim1 = r.dim1;
        p.dim2 = r.dim2;
        if (HoldsArrayHandle (r)) {
            if (r.value.array != nullptr) {
                // The length comes from the nested handle's size in bytes, not from dim1 and dim2.
                Int32 size = BMGetHandleSize (r.value.array);
                p.array.assign (*r.value.array, *r.value.array + size);
            }
        } else if (p.type == APIParT_CString) {
            p.text = UnitsOf (r.value.uStr, 256);
        } else {
            p.real = r.value.real;
        }
        params.push_back (std::move (p));
    }
}

// ---------------------------------------------------------------- libraries

bool LibraryPartOfIndex (Int32 libInd, std::string& unId, std::u16string& name)
{
    // On failure unId and name stay as they were, so callers clear them beforehand if old values
    // must not survive.
    if (libInd <= 0)
        return false;
    API_LibPart part;
    std::memset (&part, 0, sizeof (part));
    part.index = libInd;
    GSErrCode err = HostImpl::ACAPI_LibraryPart_Get (&part);
    // The lookup may allocate a location that this function must free. It is deleted before the
    // error is tested, so both paths release it; the zeroing above makes the delete harmless when
    // none was set.
    delete part.location;
    if (err != NoError)
        return false;
    unId = NameOf (part.ownUnID, API_UnIdLen);
    name = UnitsOf (part.docu_UName, API_UniLongNameLen);
    return true;
}

Int32 LibraryIndexOf (const std::string& unId, const std::u16string& name)
{
    // A text that does not fit its field with the closing zero would be cut by CopyName or
    // CopyUnits, and the cut text could match another part. It counts as not found instead.
    if (unId.size () >= static_cast<size_t> (API_UnIdLen) || name.size () >= static_cast<size_t> (API_UniLongNameLen))
        return 0;
    if (unId.empty () && name.empty ())
        return 0;
    API_LibPart part;
    std::memset (&part, 0, sizeof (part));
    // The id identifies the part more exactly than the name, so the name is searched only when
    // there is no id. An id that is not found does not fall back to the name.
    if (!unId.empty ())
        CopyName (unId, part.ownUnID, API_UnIdLen);
    else
        CopyUnits (name, part.docu_UName, API_UniLongNameLen);
    GSErrCode err = HostImpl::ACAPI_LibraryPart_Search (&part, false, false);
    delete part.location;
    // 0 stands for no part, which is also what an unbound element holds in libInd.
    return err == NoError ? part.index : 0;
}

namespace {

// A parameter from a file's short form takes the type and shape of the part's default
// of that name when its value fits it; otherwise the default stays.
bool FitToDefault (const ObjectParam& given, ObjectParam& param)
{
    // Only text against number and single value against array are compared. Any numeric kind fits
    // any other, and param keeps its own type, name and flags. When nothing fits, param is
    // unchanged.
    bool defaultText = param.type == APIParT_CString;
    bool givenText = given.type == APIParT_CString;
    if (defaultText != givenText || param.IsArray () != given.IsArray ())
        return false;
    if (given.IsArray ()) {
        // The given array brings its own dimensions, since they must match its data; the default's
        // may differ.
        param.dim1 = given.dim1;
        param.dim2 = given.dim2;
        param.array = given.array;
    } else if (givenText) {
        param.text = given.text;
    } else {
        param.real = given.real;
    }
    return true;
}

} // namespace

// An object waits for its part's defaults while its parameters are the short form of a
// file, or while it has none at all: a placed object always has its part's parameters.
bool WaitsForDefaults (const ObjectData& o)
{
    return o.paramsFromPart || o.params.empty ();
}

// Gives an element its library index and, if it waits for them, its full parameters. It returns
// without a change when the part cannot be found, so it can be called again after the next library
// load.
void BindLibraryPart (const API_Guid& guid)
{
    const ProjectElement* e = Project ().Find (guid);
    if (e == nullptr)
        return;
    if (e->type == API_SkylightID) {
        // A skylight has no parameter list to complete here, so the index is all it needs.
        if (e->skylight.libInd == 0) {
            Int32 index = LibraryIndexOf (e->skylight.libPartUnId, e->skylight.libPartName);
            if (index > 0)
                Project ().BindLibraryPart (guid, index, nullptr);
        }
        return;
    }
    if (e->type != API_ObjectID)
        return;
    const bool waits = WaitsForDefaults (e->object);
    // An object with an index can still be waiting for its parameters, so a set index alone does
    // not end the work.
    if (e->object.libInd != 0 && !waits)
        return;
    // An index already set takes precedence over the stored id and name. Either way the part must
    // be loaded, since its defaults are read below.
    Int32 index = e->object.libInd != 0 ? e->object.libInd : LibraryIndexOf (e->object.libPartUnId, e->object.libPartName);
    if (index <= 0 || Libraries ().FindByIndex (index) == nullptr)
        return;
    // The object already has its own complete parameters; passing no list binds just the index.
    if (!waits) {
        Project ().BindLibraryPart (guid, index, nullptr);
        return;
    }
    std::vector<ObjectParam> params;
    if (!DefaultParams (index, params))
        return;
    // The part's defaults give the order and types, and the file's values go into them by name.
    // With defaults A = 1 and B = 0.5 and a file giving A = 2 and C = 3, the result is A = 2, B =
    // 0.5, C = 3.
    std::vector<bool> used (e->object.params.size (), false);
    for (ObjectParam& p : params) {
        for (size_t i = 0; i < e->object.params.size (); ++i) {
            if (!used[i] && e->object.params[i].name == p.name) {
                // The entry stays unused if its value does not fit; the default in p then remains,
                // and the search for this name ends.
                used[i] = FitToDefault (e->object.params[i], p);
                break;
            }
        }
    }
    // Parameters the part does not know, or that did not fit, stay as the file gave them.
    for (size_t i = 0; i < e->object.params.size (); ++i) {
        if (used[i])
            continue;
        bool known = false;
        for (const ObjectParam& p : params)
            known = known || p.name == e->object.params[i].name;
        // Just names the part lacks are appended. If the file gives a text for the numeric A, the
        // part's own A stands and no second A is added.
        if (!known)
            params.push_back (e->object.params[i]);
    }
    Project ().BindLibraryPart (guid, index, &params);
}

void BindWaitingObjects ()
{
    // The guids are gathered first because binding changes the elements, and the project's list
    // should not be walked while that happens.
    std::vector<API_Guid> waiting;
    for (const ProjectElement& e : Project ().Elements ()) {
        if ((e.type == API_SkylightID && e.skylight.libInd == 0) ||
            (e.type == API_ObjectID && (e.object.libInd == 0 || WaitsForDefaults (e.object))))
            waiting.push_back (e.guid);
    }
    for (const API_Guid& guid : waiting)
        BindLibraryPart (guid);
}

bool AwaitsLibraryPart (const ObjectData& o)
{
    // Narrower than WaitsForDefaults: an empty list counts only while no loaded part stands behind
    // the index. An object whose loaded part has no parameters is therefore not reported as
    // waiting.
    return o.paramsFromPart || (o.params.empty () && (o.libInd <= 0 || Libraries ().FindByIndex (o.libInd) == nullptr));
}

namespace {

// Objects waiting for their library part take it as soon as a library brings it.
const bool bindsOnLibraryLoad = (Libraries ().SetLoadListener (&BindWaitingObjects), true);

} // namespace

bool DefaultParams (Int32 libInd, std::vector<ObjectParam>& params)
{
    // The call also returns two sizes and a count. They are not used here, as HandleToParams takes
    // the count from the handle.
    double a = 0.0, b = 0.0;
    Int32 count = 0;
    API_AddParType** defaults = nullptr;
    if (HostImpl::ACAPI_LibraryPart_GetParams (libInd, &a, &b, &count, &defaults) != NoError)
        return false;
    // The list is cleared after the call has succeeded, so on failure the caller's list is
    // untouched.
    params.clear ();
    HandleToParams (defaults, params);
    // The defaults belong to this function. They can be freed now because HandleToParams has
    // copied the values, arrays included.
    HostImpl::ACAPI_DisposeAddParHdl (&defaults);
    return true;
}

// Sets values by name in an existing list and never adds a parameter. It stops at the first one
// refused: name then tells which, and reason why. Values before it are already set, so a caller
// that wants all or nothing should work on a copy.
bool SetParamValues (std::vector<ObjectParam>& params, const std::vector<ObjectParam>& given, std::string& name, std::string& reason)
{
    for (const ObjectParam& g : given) {
        auto it = std::find_if (params.begin (), params.end (), [&] (const ObjectParam& p) { return p.name == g.name; });
        name = g.name;
        if (it == params.end ()) {
            reason = "the object has no parameter '" + g.name + "'";
            return false;
        }
        // This test comes before FitToDefault, which tells only texts from other types and would
        // accept a number for a separator or title.
        if (it->type == APIParT_Separator || it->type == APIParT_Title) {
            reason = "'" + g.name + "' holds no value";
            return false;
        }
        if (!FitToDefault (g, *it)) {
            bool text = it->type == APIParT_CString;
            // The message follows the parameter's own shape and type, not the given value's: a
            // text offered for a single number yields "expected a number or true or false".
            reason = it->IsArray () ? (text ? "expected a list of texts" : "expected a list of numbers")
                                    : (text ? "expected a text" : "expected a number or true or false");
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- neigs

namespace {
struct NeigType {
    API_NeigID neig;
    API_ElemTypeID type;
};
// One row serves both directions, so each type and each neig may appear once. An element type
// without a row gets APINeig_None from NeigOfType, and a neig without one gets API_ZombieElemID
// from TypeOfNeig.
const NeigType neigTypes[] = {
    {APINeig_Wall, API_WallID},         {APINeig_Symb, API_ObjectID},   {APINeig_Roof, API_RoofID},
    {APINeig_Hatch, API_HatchID},       {APINeig_Hot, API_HotspotID},   {APINeig_Skylight, API_SkylightID},
    {APINeig_Ceil, API_SlabID},         {APINeig_Word, API_TextID},
};
} // namespace

API_NeigID NeigOfType (API_ElemTypeID type)
{
    for (const NeigType& n : neigTypes)
        if (n.type == type)
            return n.neig;
    return APINeig_None;
}

API_ElemTypeID TypeOfNeig (API_NeigID neig)
{
    for (const NeigType& n : neigTypes)
        if (n.neig == neig)
            return n.type;
    return API_ZombieElemID;
}

} // namespace host

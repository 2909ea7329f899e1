// Review objects placed from hand-made planes in the real host: stories 0 (level 0) and 1
// (level 3), the add-on's object library loaded, and looks at the review objects.
#pragma once

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "DG.h"
#include "ObjectPart.hpp"
#include "ResourceIds.hpp"
#include "ReviewObjects.hpp"
#include "ReviewPalette.hpp"
#include "Sections.hpp"
#include "api/ElementRecords.hpp"
#include "dialogs/DialogDriver.hpp"
#include "libpart/MemoParams.hpp"
#include "placement/PlacementFixture.hpp"
#include "session/SessionPlayer.hpp"

namespace reviewtest {

struct V {
    double x, y, z;
};

// A plane of joint group `group` through the vertices (contours closed by repeating their
// first vertex), with an edge code and a geom code per vertex; read in this run.
inline myRoof_T Plane (const std::vector<V>& vertices, const std::vector<short>& codes, unsigned long group,
                       const std::vector<short>& geoms = {})
{
    myRoof_T plane;
    for (size_t i = 0; i < vertices.size (); ++i) {
        plane.vertices.Push ({vertices[i].x, vertices[i].y, vertices[i].z});
        plane.status.Push (i < codes.size () ? codes[i] : 0);
        plane.geomStatus.Push (i < geoms.size () ? geoms[i] : 0);
        plane.edgeObjects.Push (APINULLGuid);
        plane.poly2D.Push ({0.0, 0.0});
    }
    plane.dummyGroup = group;
    plane.selected = 1;
    return plane;
}

// The south plane of a gable: (0,0,3)-(10,0,3)-(10,4,7)-(0,4,7).
inline myRoof_T South (const std::vector<short>& codes, unsigned long group, const std::vector<short>& geoms = {})
{
    return Plane ({{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}, {0, 0, 3}}, codes, group, geoms);
}

// The north plane, its ridge (0,4,7)-(10,4,7) running the other way; `dy` shifts its ridge.
inline myRoof_T North (const std::vector<short>& codes, unsigned long group, double dy = 0.0)
{
    return Plane ({{10, 8, 3}, {0, 8, 3}, {0, 4 + dy, 7}, {10, 4 + dy, 7}, {10, 8, 3}}, codes, group);
}

// The run's planes become these; the last group number is the largest one.
inline void Use (std::vector<myRoof_T> planes)
{
    roofs.Clear ();
    nDummyGroup = 0;
    for (myRoof_T& p : planes) {
        nDummyGroup = std::max (nDummyGroup, p.dummyGroup);
        roofs.Push (p);
    }
}

// Two planes apart, in groups of their own: two review objects.
inline void UseGableInGroups ()
{
    Use ({South ({11, 21, 41, 21, -1}, 1), North ({11, 21, 21, 21, -1}, 2, 0.5)});
}

struct Row {
    V from, to;
    int now, placed;
};

class Review : public placetest::RoofObjects {
protected:
    void SetUp () override
    {
        placetest::RoofObjects::SetUp ();
        host::Dialogs ().Reset ();
        FreeDummies ();
        dummy_veglegesites_folyamatban = false;
        LoadProject (placetest::Project (""));
        API_LibPart part;
        ASSERT_TRUE (ObjectPart::Find (dummy_guid, part));
        host::Project ().GoToStory (1);
    }
    void TearDown () override
    {
        if (HasFailure ())
            for (const host::Report& r : host::Reports ().Entries ())
                std::cerr << "report: " << r.text << "\n";
        if (HasFailure ())
            for (const host::ShownAlert& a : host::Dialogs ().Alerts ())
                std::cerr << "alert: " << a.large << " / " << a.small << "\n";
        host::Dialogs ().Reset ();
        FreeDummies ();
        dummy_veglegesites_folyamatban = false;
        placetest::RoofObjects::TearDown ();
    }

    // Each inside an undo step, as the run and the palette's commands call them; the
    // step is kept whatever they answer, so that what they leave behind shows.
    static bool Place () { return Kept ([] () { return PlaceDummies (); }); }
    static bool Finalize () { return Kept ([] () { return FinalizeDummies (); }); }
    static bool Delete () { return Kept ([] () { return DeleteDummies (); }); }
    template <class Call>
    static bool Kept (Call call)
    {
        bool result = false;
        EXPECT_EQ (InUndoStep ([&] () { result = call (); return NoError; }), NoError);
        return result;
    }

    // Every review object of the project.
    static std::vector<API_Guid> ReviewObjects ()
    {
        std::vector<API_Guid> found;
        for (const host::ProjectElement& e : host::Project ().Elements ()) {
            std::string unId;
            std::u16string name;
            if (e.type == API_ObjectID && host::LibraryPartOfIndex (e.object.libInd, unId, name) &&
                IsPartOf (unId.c_str (), dummy_guid_short))
                found.push_back (e.guid);
        }
        return found;
    }

    static DummyRecord Record (Int64 r)
    {
        EXPECT_LT (r, dummies.count);
        return reinterpret_cast<DummyRecord*> (*dummies.records)[r];
    }

    // The rows of a review object with absolute ends, as its settings would show them.
    static std::vector<Row> Rows (const API_Guid& guid)
    {
        API_Element element = Object (guid);
        ObjectPart::Memo memo;
        EXPECT_EQ (ACAPI_Element_GetMemo (guid, &memo.memo, APIMemoMask_AddPars), NoError);
        const int count = vemrox::MP::GetParamsCount (memo.memo.params);
        const auto coords = ObjectPart::ReadNumberRows (memo.memo, "edgeCoords", count);
        const auto now = ObjectPart::ReadNumberRows (memo.memo, "iEdgeStatus", count);
        const auto placed = ObjectPart::ReadNumberRows (memo.memo, "iApiStatus", count);
        const host::Story* story = host::Project ().FindStory (element.header.floorInd);
        const double z0 = element.object.level + (story != nullptr ? story->level : 0.0);
        std::vector<Row> rows;
        for (size_t r = 0; r < coords.size () && r < now.size () && r < placed.size (); ++r) {
            const auto& c = coords[r];
            rows.push_back ({{c[0] + element.object.pos.x, c[1] + element.object.pos.y, c[2] + z0},
                             {c[3] + element.object.pos.x, c[4] + element.object.pos.y, c[5] + z0},
                             static_cast<int> (now[r][0]), static_cast<int> (placed[r][0])});
        }
        return rows;
    }

    static std::vector<int> Codes (const std::vector<Row>& rows)
    {
        std::vector<int> codes;
        for (const Row& r : rows)
            codes.push_back (r.now);
        return codes;
    }

    // Plays session steps; false with the error.
    static bool Play (const std::string& steps, std::string& error, std::string* printed = nullptr)
    {
        std::ostringstream out;
        const bool ok = host::PlaySessionText (R"({"steps": [)" + steps + "]}", "s.json", out, error);
        if (printed != nullptr)
            *printed = out.str ();
        return ok;
    }

    static std::string Point (const V& p)
    {
        return "[" + std::to_string (p.x) + ", " + std::to_string (p.y) + ", " + std::to_string (p.z) + "]";
    }

    // A person sets the code of the review edge between the two points.
    static void SetCode (const V& from, const V& to, int code)
    {
        std::string error;
        ASSERT_TRUE (Play (R"({"do": "editReviewEdge", "from": )" + Point (from) + R"(, "to": )" + Point (to) +
                           R"(, "code": )" + std::to_string (code) + "}", error)) << error;
    }

    static void MoveObject (const API_Guid& guid, double dx, double dy, double dz)
    {
        API_Element element = Object (guid);
        element.object.pos.x += dx;
        element.object.pos.y += dy;
        element.object.level += dz;
        API_Element mask;
        ACAPI_ELEMENT_MASK_CLEAR (mask);
        ACAPI_ELEMENT_MASK_SET (mask, API_ObjectType, pos);
        ACAPI_ELEMENT_MASK_SET (mask, API_ObjectType, level);
        ASSERT_EQ (InUndoStep ([&] () { return ACAPI_Element_Change (&element, &mask, nullptr, 0, true); }), NoError);
    }

    // The text was shown: in the report window or in an alert.
    static bool Shown (const char* text)
    {
        for (const host::Report& r : host::Reports ().Entries ())
            if (r.text.find (text) != std::string::npos)
                return true;
        for (const host::ShownAlert& a : host::Dialogs ().Alerts ())
            if (a.large.find (text) != std::string::npos || a.small.find (text) != std::string::npos)
                return true;
        return false;
    }

    // Opens the review palette as the run does.
    short OpenPalette ()
    {
        const short dialId = DGModelessInit (ACAPI_GetOwnResModule (), EdgeReviewPaletteId, ACAPI_GetOwnResModule (),
                                             Dummy_Handler, reinterpret_cast<DGUserData> (&callback), 1);
        if (dialId != 0)
            dummy_veglegesites_folyamatban = true;
        return dialId;
    }

    // Stands in for the tile placement: records each plane's edge codes.
    static void PlaceOne (const void* userData, GS::Array<myRoof_T>& planes, unsigned long index)
    {
        auto& placedCodes = *static_cast<std::vector<std::vector<short>>*> (const_cast<void*> (userData));
        std::vector<short> codes;
        for (short c : planes[static_cast<GS::UIndex> (index)].status)
            codes.push_back (c);
        placedCodes.push_back (codes);
    }

    std::vector<std::vector<short>> placedCodes;
    RoofTilingCallbackData callback = {&placedCodes, &PlaceOne};
};

} // namespace reviewtest

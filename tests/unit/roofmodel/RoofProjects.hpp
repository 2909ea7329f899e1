// Small projects for the roof-model tests, put straight into the host's database,
// and the helpers that read roofs from them through the add-on.
#pragma once

#include "PlanePrinter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ACAPinc.h"
#include "TestHost.hpp"
#include "dialogs/DialogDriver.hpp"
#include "model3d/ProjectModel.hpp"
#include "project/Project.hpp"
#include "report/ReportWindow.hpp"
#include "RoofPlanes.hpp"
#include "RoofReader.hpp"
#include "Messages.hpp"
#include "ResourceIds.hpp"

namespace roofmodel {

constexpr double Pi = 3.14159265358979323846;

// Surface materials 1 "Roof Tiles", 2 "Plaster", 3 "Timber", 4 "Zinc" (the first `surfaces`
// of them); building materials 1, 2, 3 showing surfaces 1, 2, 3; composite 1 with the
// skins of building materials 1 (top) and 2, composite 2 without skins. One story at 0.
inline host::ProjectState BaseState (int surfaces = 4)
{
    host::ProjectState state;
    host::Story ground;
    ground.name = "Ground Floor";
    state.stories.push_back (ground);
    host::Layer layer;
    layer.index = 1;
    layer.name = "Default Layer";
    state.attributes.layers.Put (layer);

    const char* names[] = {"Roof Tiles", "Plaster", "Timber", "Zinc"};
    for (int i = 0; i < surfaces && i < 4; ++i) {
        host::SurfaceMaterial s;
        s.index = i + 1;
        s.name = names[i];
        state.attributes.surfaces.Put (s);
    }
    for (int i = 1; i <= 3; ++i) {
        host::BuildingMaterial b;
        b.index = i;
        b.name = "Material " + std::to_string (i);
        b.surface = i;
        state.attributes.buildingMaterials.Put (b);
    }
    host::Composite withSkins;
    withSkins.index = 1;
    withSkins.name = "Tiles on boards";
    withSkins.skins = {{1, 0.05, 1, 0}, {2, 0.2, 1, 0}};
    state.attributes.composites.Put (withSkins);
    host::Composite empty;
    empty.index = 2;
    empty.name = "Nothing";
    state.attributes.composites.Put (empty);
    return state;
}

// Newell's normal of a plane's vertices (the closing vertex included), not made unit:
// the whole contour's, however short or uneven its edges.
inline API_Coord3D NewellNormal (const GS::Array<API_Coord3D>& vertices)
{
    API_Coord3D n {0.0, 0.0, 0.0};
    for (GS::UIndex i = 0; i + 1 < vertices.GetSize (); ++i) {
        const API_Coord3D& p = vertices[i];
        const API_Coord3D& q = vertices[i + 1];
        n.x += (p.y - q.y) * (p.z + q.z);
        n.y += (p.z - q.z) * (p.x + q.x);
        n.z += (p.x - q.x) * (p.y + q.y);
    }
    return n;
}

inline API_Guid RoofGuid (int n)
{
    char text[40];
    std::snprintf (text, sizeof text, "00000000-0000-0000-0000-00000000A%03d", n);
    return APIGuidFromString (text);
}

inline host::Polygon Rectangle (double x0, double y0, double x1, double y1)
{
    host::Polygon p;
    p.contours.push_back ({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    return p;
}

// A basic single-plane roof of building material 1: the plan outline rises at `angle`
// from the pivot line (0,0)-(10,0) at level 3 towards +y.
inline host::ProjectElement PlaneRoof (int n, const host::Polygon& outline, double angle = Pi / 6.0)
{
    host::ProjectElement e;
    e.guid = RoofGuid (n);
    e.type = API_RoofID;
    e.fileId = "R" + std::to_string (n);
    e.elementID = u"ROOF-00" + std::u16string (1, char16_t (u'0' + n));
    e.roof.roofClass = host::PlaneRoof;
    e.roof.structure = host::BasicStructure;
    e.roof.buildingMaterial = 1;
    e.roof.thickness = 0.3;
    e.roof.level = 3.0;
    e.roof.baseLine[0] = {0.0, 0.0};
    e.roof.baseLine[1] = {10.0, 0.0};
    e.roof.posSign = true;
    e.roof.angle = angle;
    e.roof.outline = outline;
    return e;
}

// A basic multi-plane roof: one level at `angle` over the pivot polygon, at level 3.
inline host::ProjectElement PolyRoof (int n, const host::Polygon& pivot, double angle = Pi / 6.0)
{
    host::ProjectElement e = PlaneRoof (n, pivot, angle);
    e.roof.roofClass = host::PolyRoof;
    e.roof.pivot = pivot;
    e.roof.outline = pivot;
    e.roof.levels = {{0.0, angle}};
    return e;
}

// A clean host holding the given project, the plane list empty.
inline void UseProject (host::ProjectState state, Int32 currentStory = 0)
{
    testhost::ResetHost ();
    testhost::BindHost ();
    host::model3d::TheProjectModel ().Clear ();
    host::Project ().Adopt (std::move (state), {}, currentStory, false);
    RoofDestruct ();
}

// RoofAppend inside an undo step, as the tile command calls it; the step is kept
// whatever the read gives, so the roof shows what the reader left behind.
inline GSErrCode ReadRoof (const API_Guid& roof, const API_Guid& tile = APINULLGuid)
{
    GSErrCode result = NoError;
    const GSErrCode step = ACAPI_CallUndoableCommand ("Read roof", [&] () -> GSErrCode {
        result = RoofAppend (roof, 0.0, 0.0, tile);
        return NoError;
    });
    EXPECT_EQ (step, NoError);
    return result;
}

inline const host::ProjectElement& StoredRoof (int n)
{
    const host::ProjectElement* e = host::Project ().Find (RoofGuid (n));
    EXPECT_NE (e, nullptr);
    return *e;
}

// The texts of the report window, in order.
inline std::vector<std::string> ReportTexts ()
{
    std::vector<std::string> texts;
    for (const host::Report& r : host::Reports ().Entries ())
        texts.push_back (r.text);
    return texts;
}

// The report entry of a failed read: the reason (item of the error texts) naming the
// roof, with the host code and its name when there is one; never an alert.
inline std::string ReasonText (short item, const std::string& roofName, GSErrCode code = NoError)
{
    std::string text = strres (ErrorsStrListId, item);
    const size_t at = text.find ("%s");
    if (at != std::string::npos)
        text.replace (at, 2, roofName);
    if (code < 0)
        text = "\n" + text + ": " + std::to_string (code) + " " + GetAPIErrorString (code);
    return text;
}

// The report window after a failed read: the reason, then the alert of a failed read.
inline void ExpectReadFailureReported (short reasonItem, const std::string& roofName, GSErrCode code)
{
    const std::vector<host::Report>& entries = host::Reports ().Entries ();
    ASSERT_EQ (entries.size (), 2u) << ::testing::PrintToString (ReportTexts ());
    EXPECT_EQ (entries[0].text, ReasonText (reasonItem, roofName, code));
    EXPECT_FALSE (entries[0].alert);
    EXPECT_EQ (entries[1].text, strres (ErrorsStrListId, 15));
    EXPECT_TRUE (entries[1].alert);
}

} // namespace roofmodel

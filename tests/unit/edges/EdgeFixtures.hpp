// Fixtures of the edge analysis: roof planes built straight into `roofs` from 3D
// contours (as the roof reader would leave them), sections, and a recorder of the
// debug hotspots and alerts the analysis leaves in the host.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EdgeClassification.hpp"
#include "RoofPlanes.hpp"
#include "Sections.hpp"
#include "report/ReportWindow.hpp"
#include "support/HostTablePatch.hpp"

namespace edgetest {

using Contour = std::vector<API_Coord3D>;

// One plane from its contours (outer first, then holes), each closed here by a
// repeat of its first vertex, with the reader's status bits, reference line,
// slope and unfolded outline. Returns its index in `roofs`.
inline GS::UIndex AddPlane (const std::vector<Contour>& contours)
{
    myRoof_T plane;
    plane.selected = 1;
    const Contour& outer = contours.front ();

    // Newell normal of the outer contour, turned upwards.
    double nx = 0.0, ny = 0.0, nz = 0.0;
    for (size_t i = 0; i < outer.size (); ++i) {
        const API_Coord3D& p = outer[i];
        const API_Coord3D& q = outer[(i + 1) % outer.size ()];
        nx += (p.y - q.y) * (p.z + q.z);
        ny += (p.z - q.z) * (p.x + q.x);
        nz += (p.x - q.x) * (p.y + q.y);
    }
    if (nz < 0.0) {
        nx = -nx;
        ny = -ny;
        nz = -nz;
    }
    const double len = std::sqrt (nx * nx + ny * ny + nz * nz);
    nx /= len;
    ny /= len;
    nz /= len;

    plane.origin = {outer.front ().x, outer.front ().y};
    const double cx = ny;
    const double cy = -nx;
    plane.refLine[0] = plane.origin;
    plane.refLine[1] = {plane.origin.x + cx, plane.origin.y + cy};
    double phi = 0.0;
    if (std::fabs (cx) > 1e-5 || std::fabs (cy) > 1e-5) {
        const double cl = std::sqrt (cx * cx + cy * cy);
        phi = cx / cl >= 0.0 ? std::asin (cy / cl) : RoofTol::Pi - std::asin (cy / cl);
    }
    const double s = std::asin (std::sqrt (nx * nx + ny * ny));
    plane.fallAngle = phi;
    plane.slope = -s;
    if (s > 0.0) {
        plane.slope = s;
        plane.fallAngle = phi + RoofTol::Pi;
        plane.turned = true;
    }

    for (size_t c = 0; c < contours.size (); ++c) {
        Contour closed = contours[c];
        closed.push_back (closed.front ());
        for (size_t v = 0; v < closed.size (); ++v) {
            const API_Coord3D& p = closed[v];
            const double dx = p.x - plane.origin.x;
            const double dy = p.y - plane.origin.y;
            plane.vertices.Push (p);
            short status = c > 0 ? RoofVertexInHole : 0;
            if (v + 1 == closed.size ())
                status |= RoofVertexClosing;
            plane.status.Push (status);
            plane.poly2D.Push (API_Coord {std::cos (phi) * dx + std::sin (phi) * dy,
                                          (std::cos (phi) * dy - std::sin (phi) * dx) / std::cos (s)});
            plane.edgeObjects.Push (APINULLGuid);
            plane.geomStatus.Push (0);
        }
    }
    plane.poly2D.Push (API_Coord {0.0, 0.0});
    roofs.Push (plane);
    return roofs.GetSize () - 1;
}

// The codes of a plane's edges, one per vertex.
inline std::vector<short> Codes (GS::UIndex plane)
{
    return roofs[plane].status.Std ();
}

// The vertices of a plane.
inline std::vector<API_Coord3D> Vertices (GS::UIndex plane)
{
    return roofs[plane].vertices.Std ();
}

inline void AddWall (std::vector<API_Coord> outline, double bottom, double height)
{
    outline.push_back (outline.front ());
    for (size_t i = 0; i + 1 < outline.size (); ++i)
        ASSERT_EQ (SectionAppend (&wallSections, outline[i], outline[i + 1], bottom, bottom + height), NoError);
}

// A wall given by two opposite corners of its rectangular outline.
inline void AddBoxWall (double x1, double y1, double x2, double y2, double bottom, double height)
{
    AddWall ({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, bottom, height);
}

inline void AddFill (std::vector<API_Coord> outline)
{
    outline.push_back (outline.front ());
    for (size_t i = 0; i + 1 < outline.size (); ++i)
        ASSERT_EQ (SectionAppend (&hatchSections, outline[i], outline[i + 1], HatchSectionBottom, HatchSectionTop),
                   NoError);
}

// Everything the analysis leaves in the host: hotspots (pen and position) and
// the report window's entries.
struct Hotspot {
    short  pen;
    double x;
    double y;
    double z;
};

class HostRecorder {
public:
    HostRecorder ()
    {
        Current () = this;
        patch.Table ().ACAPI_Element_GetDefaults = &GetDefaults;
        patch.Table ().ACAPI_Element_Create = &Create;
        patch.Table ().ACAPI_DisposeElemMemoHdls = &Dispose;
        patch.Apply ();
        host::Reports ().Clear ();
    }
    ~HostRecorder () { Current () = nullptr; }

    std::vector<Hotspot> hotspots;

    std::vector<Hotspot> WithPen (short pen) const
    {
        std::vector<Hotspot> found;
        for (const Hotspot& h : hotspots)
            if (h.pen == pen)
                found.push_back (h);
        return found;
    }

    static std::vector<std::string> Alerts ()
    {
        std::vector<std::string> texts;
        for (const host::Report& r : host::Reports ().Entries ())
            if (r.alert)
                texts.push_back (r.text);
        return texts;
    }

private:
    static HostRecorder*& Current ()
    {
        static HostRecorder* current = nullptr;
        return current;
    }
    static GSErrCode GetDefaults (API_Element*, API_ElementMemo*) { return NoError; }
    static GSErrCode Create (API_Element* element, API_ElementMemo*)
    {
        if (Current () != nullptr && element->header.type.typeID == API_HotspotID)
            Current ()->hotspots.push_back ({element->hotspot.pen, element->hotspot.pos.x, element->hotspot.pos.y,
                                             element->hotspot.height});
        return NoError;
    }
    static GSErrCode Dispose (API_ElementMemo*) { return NoError; }

    testhost::HostTablePatch patch;
};

// Every test starts and ends with no plane and no section.
class EdgeTest : public ::testing::Test {
protected:
    void SetUp () override { Clear (); }
    void TearDown () override { Clear (); }
    static void Clear ()
    {
        RoofDestruct ();
        SectionDestruct (&wallSections);
        SectionDestruct (&hatchSections);
    }

    HostRecorder recorder;
};

inline ::testing::AssertionResult SamePoint (const API_Coord3D& p, const API_Coord3D& q, double eps = 1e-3)
{
    if (std::fabs (p.x - q.x) < eps && std::fabs (p.y - q.y) < eps && std::fabs (p.z - q.z) < eps)
        return ::testing::AssertionSuccess ();
    return ::testing::AssertionFailure () << "(" << p.x << ", " << p.y << ", " << p.z << ") != (" << q.x << ", "
                                          << q.y << ", " << q.z << ")";
}

} // namespace edgetest

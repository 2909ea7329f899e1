// Attribute icons: GenerateIcons of one request (three 64 x 64 images) over 1000 prebuilt
// records (250 fills of every kind, 250 line types, 250 three-skin composites, 125
// profiles with an arc, 125 building materials), beside a bare cairo 64 x 64 PNG (one
// surface, one rectangle, PNG into memory). Target: per image at most twice the bare PNG.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "ACAPinc.h"
#include "BenchSupport.hpp"
#include "ProfileVectorImage.hpp"
#include "api/FunctionTable.hpp"
#include "attributes/AttributeCatalogue.hpp"
#include "attributes/AttributeRecords.hpp"
#include "project/ProjectFile.hpp"

namespace {

using namespace vemrox::Attribute;

// Times three separate things: drawing icons from records already in memory, encoding one bare PNG
// as the yardstick, and reading a whole catalogue through the folder-aware readers. The Make
// functions fill the host API's structures by hand and wrap them in records; TheRecords does this
// once, after LoadProject has put in place the fills, materials and pens whose indices those
// records carry. AttributeIconsGenerate then draws on its own copy, outside the timed loop. Both
// drawing benchmarks report a perImage counter in seconds, which is the figure to compare.
// ImagesPerRecord must stay equal to the number of sizes set in that benchmark's request.
constexpr int ImagesPerRecord = 3;

// Two solid-filled and two hatched building materials with red and blue pens.
void LoadProject ()
{
    SetImportedFuncAddrs (&host::GetFunctionTable ());
    host::ProjectState state = bench::GroundFloorProject ();
    for (Int32 i = 1; i <= 4; ++i) {
        host::FillType fill;
        fill.index = i;
        fill.name = "Fill " + std::to_string (i);
        // Odd indices are solid and even ones hatched, and material i is cut with fill i, so
        // materials 1 and 3 are solid, 2 and 4 hatched.
        fill.kind = i % 2 == 1 ? host::SolidFill : host::VectorFill;
        fill.pattern = host::DefaultFillPattern (fill.kind);
        state.attributes.fills.Put (fill);
        host::BuildingMaterial material;
        material.index = i;
        material.name = "Material " + std::to_string (i);
        material.cutFill = i;
        state.attributes.buildingMaterials.Put (material);
    }
    host::Pen red;
    red.index = 20;
    red.red = 0.8;
    // The pens go into the table in effect in the state being built, before the project adopts it.
    // MakeProfile and MakeBuildingMaterial refer to them by the numbers 20 and 21, so the numbers
    // must change together.
    host::PenTableInEffect (state.attributes).pens.Put (red);
    host::Pen blue;
    blue.index = 21;
    blue.blue = 1.0;
    host::PenTableInEffect (state.attributes).pens.Put (blue);
    host::Project ().Clear ();
    // The state is moved into the project and must not be read after this.
    host::Project ().Adopt (std::move (state), {}, 0, true);
}

Pen MakePen (double r, double g, double b)
{
    Pen pen;
    pen.rgb = {r, g, b};
    return pen;
}

// Gives each seed an 8 x 8 bitmap of its own, one byte per row. A single bit walks one column per
// row, so no row is ever blank, and the seed's arithmetic adds more bits, cut to the low byte.
// Seed 1, row 0: 0x40 | 37 = 0x65.
void Pattern (unsigned char out[8], int seed)
{
    for (int row = 0; row < 8; ++row)
        out[row] = static_cast<unsigned char> ((0x80u >> ((row + seed) % 8)) | (seed * 37 + row * 11));
}

// Copies the items into a new host memory handle, the form in which the API passes variable-length
// definitions. It is a bytewise copy, so T must be a plain C structure. The caller owns the handle
// and releases it with KillHandle.
template <typename T>
T** MakeHandle (const std::vector<T>& items)
{
    GSHandle h = BMhAllClear (static_cast<Int32> (items.size () * sizeof (T)));
    // An empty vector's data pointer may be null, which memcpy does not accept even for zero
    // bytes.
    if (!items.empty ())
        std::memcpy (*h, items.data (), items.size () * sizeof (T));
    return reinterpret_cast<T**> (h);
}

// The handle comes by value, so the caller's own pointer is not reset and must not be used
// afterwards.
template <typename T>
void KillHandle (T** h)
{
    GSHandle handle = reinterpret_cast<GSHandle> (h);
    BMhKill (&handle);
}

Filltype MakeFill (int i)
{
    API_FilltypeType fill = {};
    fill.head.typeID = API_FilltypeID;
    // Attribute indices count from 1, hence i + 1; the subtype cycles through six values, so 250
    // fills give each at least 41 records.
    fill.head.index = API_AttributeIndex (i + 1);
    fill.subType = static_cast<API_FillSubtype> (i % 6);
    Pattern (fill.bitPat.patt, i);
    return Filltype (fill, nullptr);
}

Linetype MakeLinetype (int i)
{
    API_LinetypeType header = {};
    header.head.typeID = API_LinetypeID;
    // Type repeats every 3 records and period every 5, so their combinations repeat only after 15.
    // Record 7 has type 1 and period 5.0.
    header.type = static_cast<API_LtypTypeID> (i % 3);
    header.defineScale = 100.0;
    header.period = 3.0 + i % 5;
    header.height = 2.0;
    std::vector<API_DashItems> dashes = {{1.0 + i % 3, 0.5}, {0.2, 0.5}};
    std::vector<API_LineItems> items (4);
    // Each item type uses only some of the fields; those not set below must read as zero.
    std::memset (items.data (), 0, items.size () * sizeof (API_LineItems));
    items[0].itemType = APILine_SeparatorItemType;
    items[1].itemType = APILine_CenterLineItemType;
    items[1].itemLength = 1.5;
    items[2].itemType = APILine_CircItemType;
    items[2].itemBegPos = {2.5, 0.0};
    items[2].itemRadius = 0.4;
    items[3].itemType = APILine_ArcItemType;
    items[3].itemBegPos = {2.0, 0.0};
    items[3].itemRadius = 0.8;
    // The start angle stays zero from the memset, so the arc is a half circle.
    items[3].itemEndAngle = M_PI;
    // The count has to match the array the type uses: two dashes for a dashed line, otherwise the
    // four line items. Both handles are filled whatever the type.
    header.nItems = header.type == APILine_DashedLine ? 2 : 4;
    API_AttributeDef def = {};
    def.ltype_dashItems = MakeHandle (dashes);
    def.ltype_lineItems = MakeHandle (items);
    Linetype linetype (header, def, nullptr);
    // The handles were needed only to build the record; the pointers in def are dead from here on.
    KillHandle (def.ltype_dashItems);
    KillHandle (def.ltype_lineItems);
    return linetype;
}

Composite MakeComposite (int i)
{
    API_CompWallType header = {};
    header.head.typeID = API_CompWallID;
    // Must stay the sum of the skin thicknesses below, 0.1 + 0.25 + 0.1, as nComps must stay their
    // number.
    header.totalThick = 0.45;
    header.nComps = 3;
    Composite composite (header);
    // Built from the header alone, without a definition, so the flag, skins and lines are filled
    // in by hand.
    composite.hasDefinition = true;
    const double thickness[] = {0.1, 0.25, 0.1};
    for (int s = 0; s < 3; ++s) {
        CompositeLayer skin;
        skin.thickness = thickness[s];
        skin.fill.drawer.valid = true;
        Pattern (skin.fill.drawer.pattern, i + s);
        skin.fill.foregroundPen = MakePen (0.2 * s, 0.1, 0.5);
        skin.framePen = MakePen (0.0, 0.5, 0.0);
        composite.skins.Push (skin);
    }
    // Three skins have four boundaries: the two outer faces and the two joints between skins.
    for (int l = 0; l < 4; ++l) {
        CompositeLine line;
        line.pen = MakePen (0.1 * l, 0.1, 0.1);
        composite.lines.Push (line);
    }
    return composite;
}

// A rectangle with an arched top, its material one of the project's four.
Profile MakeProfile (int i)
{
    HatchObject hatch;
    hatch.buildMatIdx = API_AttributeIndex (1 + i % 4);
    hatch.contPen = 21;
    const double w = 0.1 + 0.01 * (i % 10);
    // Points count from 1, so the first entry is a placeholder, and the last point repeats point 1
    // to close the contour. With i = 3, w is 0.13 and the rectangle is 0.26 wide.
    hatch.coords = {{0.0, 0.0}, {-w, 0.0}, {w, 0.0}, {w, 0.3}, {-w, 0.3}, {-w, 0.0}};
    hatch.contourEnds = {0, 5};
    // The edge from point 3 to point 4, the top side, becomes an arc of half a turn.
    hatch.arcs = {{3, 4, M_PI}};
    ProfileVectorImage image;
    image.AddHatch (hatch);
    API_ProfileAttrType header = {};
    header.head.typeID = API_ProfileID;
    header.wallType = true;
    API_AttributeDefExt def = {};
    // The definition points at a local image, so it is valid only until this function returns.
    def.profile_vectorImageItems = &image;
    return Profile (header, def, nullptr);
}

BuildingMaterial MakeBuildingMaterial (int i)
{
    API_BuildingMaterialType material = {};
    material.head.typeID = API_BuildingMaterialID;
    material.head.index = API_AttributeIndex (1 + i % 4);
    material.cutFill = API_AttributeIndex (1 + i % 4);
    // Parity ties pen to fill: even i takes material 1 or 3, solid, with pen 20; odd i takes 2 or
    // 4, hatched, with pen 21.
    material.cutFillPen = i % 2 == 0 ? 20 : 21;
    return BuildingMaterial (material, nullptr);
}

struct Records {
    std::vector<Filltype>         fills;
    std::vector<Linetype>         linetypes;
    std::vector<Composite>        composites;
    std::vector<Profile>          profiles;
    std::vector<BuildingMaterial> materials;

    size_t Count () const
    {
        return fills.size () + linetypes.size () + composites.size () + profiles.size () + materials.size ();
    }
};

// Built on the first call and kept for the whole run, so repeated calls of the benchmark do not
// pay for it again. The project has to be loaded before any record is made.
const Records& TheRecords ()
{
    static const Records records = [] {
        LoadProject ();
        Records r;
        for (int i = 0; i < 250; ++i) {
            r.fills.push_back (MakeFill (i));
            r.linetypes.push_back (MakeLinetype (i));
            r.composites.push_back (MakeComposite (i));
        }
        for (int i = 0; i < 125; ++i) {
            r.profiles.push_back (MakeProfile (i));
            r.materials.push_back (MakeBuildingMaterial (i));
        }
        return r;
    }();
    return records;
}

// Adds up the icon sets the records hold after drawing, one per request, not the single images.
template <typename T>
size_t Draw (std::vector<T>& records, const IconRequests& requests)
{
    size_t drawn = 0;
    for (T& record : records) {
        record.GenerateIcons (requests);
        drawn += record.icons.GetSize ();
    }
    return drawn;
}

void AttributeIconsGenerate (benchmark::State& state)
{
    // GenerateIcons changes the records, so the shared ones are copied, before timing starts.
    Records records = TheRecords ();
    AttributeIconProp request;
    request.button = AttributeIconSize (64, 64);
    request.list = AttributeIconSize (64, 64);
    request.tooltip = AttributeIconSize (64, 64);
    const IconRequests requests = {request};
    size_t images = 0;
    for (auto _ : state) {
        images = 0;
        images += Draw (records.fills, requests);
        images += Draw (records.linetypes, requests);
        images += Draw (records.composites, requests);
        images += Draw (records.profiles, requests);
        // A building material keeps its icons in its cut fill, so Draw, which counts record.icons,
        // does not fit it.
        for (BuildingMaterial& m : records.materials) {
            m.GenerateIcons (requests);
            images += m.cutFill.icons.GetSize ();
        }
    }
    // Every record must have drawn its request, or the figure measures less work.
    size_t empty = 0;
    for (const Profile& p : records.profiles)
        empty += p.icons[0].button.image.IsEmpty () ? 1 : 0;
    for (const BuildingMaterial& m : records.materials)
        empty += m.cutFill.icons.IsEmpty () || m.cutFill.icons[0].button.image.IsEmpty () ? 1 : 0;
    // One request should leave one icon set per record, 1000 in all. Because the same records are
    // drawn in each iteration, this would also catch sets piling up from one iteration to the
    // next.
    if (images != records.Count () || empty != 0)
        state.SkipWithError ("some records drew no icons");
    // 1000 records of three images make 3000 per iteration. The rate counter multiplies by the
    // iterations and divides by the time, and kInvert turns that into seconds per image: an
    // iteration of 30 ms gives 10 microseconds.
    const double perRun = static_cast<double> (records.Count () * ImagesPerRecord);
    state.counters["images"] = perRun;
    state.counters["perImage"] =
        benchmark::Counter (perRun, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Cairo hands over the PNG in pieces, so each is appended to the vector passed as closure. Any
// status but success would stop the writing.
cairo_status_t Append (void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<unsigned char>*> (closure);
    out->insert (out->end (), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

void AttributeIconsBareCairoPng (benchmark::State& state)
{
    std::vector<unsigned char> png;
    for (auto _ : state) {
        // Clearing keeps the capacity, so after the first iteration the buffer seldom has to grow
        // and the time is cairo's own.
        png.clear ();
        cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, 64, 64);
        cairo_t* cr = cairo_create (surface);
        cairo_set_source_rgb (cr, 0.8, 0.1, 0.1);
        cairo_rectangle (cr, 8, 8, 48, 48);
        cairo_fill (cr);
        // The context is finished with before encoding; the surface has its own reference and
        // lives until it is destroyed below.
        cairo_destroy (cr);
        cairo_surface_write_to_png_stream (surface, Append, &png);
        cairo_surface_destroy (surface);
        benchmark::DoNotOptimize (png.data ());
    }
    state.counters["perImage"] = benchmark::Counter (1.0, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

// Every kind of the hand-written catalogue scene read with its folders, as a page asking
// "get-attributes" for all kinds with one request of three 64 x 64 images would.
void AttributeCatalogueReadAll (benchmark::State& state)
{
    SetImportedFuncAddrs (&host::GetFunctionTable ());
    std::string error;
    if (!host::LoadProjectFile (ARDENO_SOURCE_DIR "/tests/scenarios/attribute-catalogue/project.json", error)) {
        state.SkipWithError (error.c_str ());
        return;
    }
    AttributeIconProp request;
    request.button = AttributeIconSize (64, 64);
    request.list = AttributeIconSize (64, 64);
    request.tooltip = AttributeIconSize (64, 64);
    const IconRequests requests = {request};
    size_t records = 0;
    for (auto _ : state) {
        // Declared inside the loop so that each iteration reads into empty containers; creating
        // and freeing them is part of the measured time.
        GS::Array<Pen> pens;
        LayerData layers;
        LinetypeData lines;
        FilltypeData fills;
        CompositeData composites;
        MaterialData materials;
        BuildingMaterialData buildingMaterials;
        ProfileData profiles;
        GSErrCode err = GetPens (pens);
        // The codes are OR-ed so that every read runs and one failure is enough to make the result
        // nonzero. The combined value only says that something failed, not what.
        err |= GetLayersWithFolders (layers);
        err |= GetLinetypesWithFolders (lines, &requests);
        err |= GetFilltypesWithFolders (fills, &requests);
        err |= GetCompositesWithFolders (composites, &requests);
        err |= GetMaterialsWithFolders (materials, &requests);
        err |= GetBuildingMaterialsWithFolders (buildingMaterials, &requests);
        err |= GetProfilesWithFolders (profiles, &requests);
        if (err != NoError) {
            state.SkipWithError ("a catalogue read failed");
            return;
        }
        records = pens.GetSize () + layers.attributes.GetSize () + lines.attributes.GetSize () + fills.attributes.GetSize () +
                  composites.attributes.GetSize () + materials.attributes.GetSize () +
                  buildingMaterials.attributes.GetSize () + profiles.attributes.GetSize ();
    }
    state.counters["records"] = static_cast<double> (records);
}

// At least two seconds of running steadies the average, since one iteration draws thousands of
// images.
BENCHMARK (AttributeIconsGenerate)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (AttributeIconsBareCairoPng)->Unit (benchmark::kMicrosecond);
BENCHMARK (AttributeCatalogueReadAll)->Unit (benchmark::kMillisecond);

} // namespace

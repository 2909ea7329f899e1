// The add-on's own library objects: the identifiers of the tile, ridge and review parts,
// and two records that mirror one placed tile or ridge object. A record lives for one
// operation: built on the stack (which finds its part, loading the add-on's object
// library when needed), used once, destroyed.
//
// Every operation answers a host error code (0 for success). A record whose part could
// not be found answers APIERR_NOLIB. An element that is not an object of the record's
// part is never read, moved or rewritten: APIERR_BADID.
#pragma once

#include <string>

#include "ACAPinc.h"

// A part's unique identifier is its main GUID and its revision GUID, each in braces,
// joined by a hyphen; the short form is the main GUID alone. Parts are searched by the
// full identifier; a placed object is recognised by its part's identifier cut to the
// length of the short form.
constexpr const char* tile_guid = "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}-{00000000-0000-0000-0000-000000000000}";
constexpr const char* tile_guid_short = "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}";
constexpr const char* ridge_guid = "{A1816764-A796-4FAC-8BF1-3D8799665D9C}-{00000000-0000-0000-0000-000000000000}";
constexpr const char* ridge_guid_short = "{A1816764-A796-4FAC-8BF1-3D8799665D9C}";
constexpr const char* dummy_guid = "{87E846A9-898D-47D3-80C6-82561FFA3251}-{00000000-0000-0000-0000-000000000000}";
constexpr const char* dummy_guid_short = "{87E846A9-898D-47D3-80C6-82561FFA3251}";
constexpr size_t ShortGuidLength = 38;

// True when the part's unique identifier, cut to the short form's length, is that short form.
bool IsPartOf (const char* partUnId, const char* shortGuid);

// One accessory of a tile object: a row of "acces" (kind, four numbers, second integer)
// with its rows of "cod_acc" and "mat_acc".
struct Accessary {
    int         kind = 1;
    int         second = 0;
    double      values[4] = {0.0, 0.0, 0.0, 0.0};
    std::string code = "auto";
    std::string colour = "auto";
};

// One vertex of a tile object's outline in the plane's own frame, with the code of the
// edge that starts there.
struct TileNode {
    API_Coord point = {0.0, 0.0};
    int       code = 0;
};

// Mirror of one tile object. Fields named after a parameter hold that parameter.
class Roof_GDL {
public:
    Roof_GDL ();
    ~Roof_GDL ();
    Roof_GDL (const Roof_GDL&) = delete;
    Roof_GDL& operator= (const Roof_GDL&) = delete;

    // Reads the object's placement, parameters and ID text into the record.
    int SetDataByGuid (const API_Guid& guid);
    // Moves the object to the record's story, angle, level, sizes and position; no
    // parameter is written.
    int ChangeGDL (API_Guid& guid);
    // Creates an object of the tile part from the record; `guid` gets the new object,
    // or the null GUID when creating fails.
    int CreateGDL (API_Guid& guid, bool undoable);
    // Rewrites the object's parameters and ID text from the record.
    int ModifyMemoParam (const API_Guid& guid, bool undoable);
    // Writes the record's parameters, among the memo's first `count`, and its ID text.
    void SetAllMemoParam (API_ElementMemo& memo, int count);

    std::string           unId = tile_guid;
    GS::Array<TileNode>   nodes;            // "nodes" and "stat"
    GS::Array<Accessary>  accessories;      // "acces", "cod_acc" and "mat_acc"
    int                   tilerowid = 0;
    int                   layer = 3;
    short                 story = 0;        // home story index
    double                alpha = 0.0;
    double                surf = 0.0;
    double                ratart = 0.0;
    double                vveszt = 2.0;
    double                pen1 = 2.0;
    double                tile_x = 0.0;
    double                tile_y = 0.0;
    double                angle = 0.0;
    double                level = 0.0;
    double                xRatio = 1.0;
    double                yRatio = 1.0;
    bool                  vveszt_auto = true;
    bool                  modByAPI = false;
    bool                  bSolarTile = false;
    bool                  illegal_foil = false;
    bool                  pan = true;
    std::string           hofogastip;
    std::string           foliatip;
    std::string           fam;
    std::string           typ;
    std::string           color;
    std::string           fhf_col;
    std::string           mat_pan;
    std::string           mat_pan2;
    std::string           mat_kfsz;
    std::string           coating;
    GS::UniString         id;               // the element ID text
    API_Coord             pos = {0.0, 0.0};
    API_LibPart           libPart;
    bool                  found = false;
};

// Mirror of one ridge object. Fields named after a parameter hold that parameter.
class Ridge_GDL {
public:
    Ridge_GDL ();
    ~Ridge_GDL ();
    Ridge_GDL (const Ridge_GDL&) = delete;
    Ridge_GDL& operator= (const Ridge_GDL&) = delete;

    int SetDataByGuid (const API_Guid& guid);
    int ChangeGDL (API_Guid& guid);
    int CreateGDL (API_Guid& guid, bool undoable);
    int ModifyMemoParam (const API_Guid& guid, bool undoable);
    void SetAllMemoParam (API_ElementMemo& memo, int count);

    std::string   unId = ridge_guid;
    int           stat1 = 0;
    int           stat2 = 0;
    int           layer = 3;
    short         story = 0;
    double        alpha = 0.0;
    double        A = 0.0;
    double        ZZYZX = 0.0;
    double        ratart = 0.0;
    double        pen1 = 2.0;
    double        tile_x = 0.0;
    double        tile_y = 0.0;
    double        angle = 0.0;
    double        level = 0.0;
    double        xRatio = 1.0;
    double        yRatio = 1.0;
    std::string   coating;
    std::string   fam;
    std::string   typ;
    std::string   gcolor;
    std::string   gzcol;
    std::string   gcstyp;
    std::string   folia;
    std::string   hofogas;
    GS::UniString id;
    API_Coord     pos = {0.0, 0.0};
    API_LibPart   libPart;
    bool          found = false;
};

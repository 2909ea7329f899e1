// The roof model's entry object and the place of the add-on's object library.
#pragma once

#include "ACAPinc.h"
#include "RoofPlanes.hpp"

// How the roof model has the tile object of one plane made: `placeOne` is called with
// `userData` unchanged, the plane list and the plane's index. It records what it made in
// the plane's `tileGuid` and `edgeObjects`.
struct RoofTilingCallbackData {
    const void* userData = nullptr;
    void (*placeOne) (const void* userData, GS::Array<myRoof_T>& planes, unsigned long plane) = nullptr;
};

// Where the add-on's object library lies: the file, and the folder that holds the bundle.
struct addOnInfo_T {
    IO::Location libraryFile;
    IO::Location addOnFolder;
};

extern addOnInfo_T addOnInfo;

// The callback record of the current run: filled before every run and every re-fit, and
// kept by the review palette while it is open.
extern RoofTilingCallbackData rtcbd;

// Records the library file `fileName` (host default character code) in the folder
// that holds the add-on bundle.
void SetAddOnInfo (const char* fileName);

class RoofTiling {
public:
    explicit RoofTiling (RoofTilingCallbackData* callbackData) : callbackData (callbackData) {}

    // 0 when the add-on's object library is among the host's libraries (it is added
    // when missing), else the host's code.
    static GSErrCode LoadAddOnLibrary ();

    // A tiling run on the selection, up to the open review palette, which then owns the
    // planes, sections and review objects. Reports its own failures; call it inside an
    // undoable command.
    void DoTiles ();

    // Re-fits the tiling of an edited roof: its tile and ridge objects follow the roof when
    // every plane still matches one of them; otherwise the roof goes to review again, with
    // the walls whose plan box meets the roof's (fills are not guessed). Returns at once
    // while a review is open. The two lists are not read.
    void DoUpdateTile (API_Guid roof, GS::Array<API_Guid>& walls, GS::Array<API_Guid>& fills);

private:
    // Handed to the review palette, which places the tiles through it.
    RoofTilingCallbackData* callbackData;
};

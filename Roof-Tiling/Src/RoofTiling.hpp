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

// Records the library file `fileName` (host default character code) in the folder
// that holds the add-on bundle.
void SetAddOnInfo (const char* fileName);

class RoofTiling {
public:
    explicit RoofTiling (RoofTilingCallbackData* callbackData) : callbackData (callbackData) {}

    // 0 when the add-on's object library is among the host's libraries (it is added
    // when missing), else the host's code.
    static GSErrCode LoadAddOnLibrary ();

private:
    // Kept for the tiling run and the re-fit, which hand it to the placement callback.
    [[maybe_unused]] RoofTilingCallbackData* callbackData;
};

// Tile objects from the tile page's settings: reading selected tile and ridge objects
// back into the settings, the page's initial data, tiling runs and edits.
#pragma once

#include "ACAPinc.h"
#include "RoofPlanes.hpp"
#include "SettingsRecords.hpp"

// Reads the selected tile and ridge objects into `res`; true when at least one was read.
// Every selected object sets the layer; the object selected last decides the mode.
// "alpha" (radians in the object) becomes `angle` in degrees.
bool getCserep (DlgRes* res);

// Reads the tile and ridge objects linked to the roof into `res` as getCserep reads
// selected ones: tiles first, then ridges. True when at least one was read.
bool ReadRoofObjectSettings (const API_Guid& roof, DlgRes& res);

// Settings for a re-fit of the roof: `res` afresh (pen 2, the default roof's layer) with
// what the roof's tile and ridge objects carry, and the active story as the story of new
// objects. False when the story settings cannot be read.
bool PrepareRefitSettings (const API_Guid& roof, DlgRes& res);

// Fills the tile page's initial data; false, after a message, when it cannot.
bool CollectTileDialogParams (BrowserTileParams& p);

// Set when the tile page's data were read from selected tile or ridge objects (the page
// edits them); the next PlaceTiles takes it and clears it.
extern bool pageOpenedToEdit;

// Tiles the selected roofs, or edits the selected tile and ridge objects, with the page's
// settings; true only when the object library cannot be loaded.
bool PlaceTiles (BrowserTileParams& p);

// The tiling run's callback: the tile object of plane `index` and the ridges of its edges,
// from the DlgRes that `userData` points to. A plane that carries an earlier tile object
// (a re-fit that went to review) takes that object's layer and settings.
void ArdenoRoofPlaceOne (const void* userData, GS::Array<myRoof_T>& planes, unsigned long index);

// A placing run (a tiling or a re-fit, up to its review's confirm) stops at the first
// object the host refuses for its layer, locked or hidden: one alert names the layer and
// the code, and no further object of the run is tried. Starting a run forgets the stop.
void StartPlacementRun ();
bool PlacementStopped ();
// True, and the run stopped, when err is the host's refusal of the layer.
bool StopOnLayerRefusal (GSErrCode err, int layer);
// The alert of list TilePlacementStrListId item `item` ("%s": the layer's name), with the
// code and its name after it.
void ReportLayerRefusal (short item, int layer, GSErrCode err);

// Changes the marked parameters and the layer of each selected tile and ridge object,
// one object at a time. The first failure is reported with the object's ID text and its
// code is returned, so that the undoable command around it rolls the whole edit back.
GSErrCode DoModify (DlgRes* res);

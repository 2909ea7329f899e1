// The add-on shell: module state shared by the product commands, the menu command
// handler and the roof angle the tile command starts from.
#pragma once

#include "ACAPinc.h"

// Identity of the add-on towards the analytics and update services.
constexpr UInt16 AnalyticsProductId = 7;
constexpr UInt16 AnalyticsProductVersion = 700;
constexpr unsigned int InstalledMajor = 7;
constexpr unsigned int InstalledMinor = 0;
constexpr unsigned int InstalledPatch = 1;

// True from Initialize until the first menu command that passes the review and library checks.
extern bool firstCall;
// Running number of the tile objects placed since loading (their ID texts).
extern Int64 globalIndex;
// Roof angle in degrees last found by getRoofAngles: the tile page's lower angle limit.
extern double limitAngle;
// True until the tile page, and the accessory page, asked for their initial data once.
extern bool initTileWebDialog;
extern bool initAccWebDialog;

// The handler of all five menu commands: 0, or the code of a failed object library load.
GSErrCode CommandHandler (const API_MenuParams* menuParams);

// The slope in degrees of the last editable roof of the selection (walls and fills
// selected after it do not count): a single-plane roof's slope, a multi-plane roof's
// smallest level angle, 114.59155902616465 (2 rad) for a multi-plane roof without
// levels; -1.0 when no roof is selected or the selection cannot be read.
double getRoofAngles ();

// The update prompt: asks the update service once per host run. Returns 0.
GSErrCode Do_SearchUpdate ();

// Test support: forget that the update service was asked in this run.
void ResetUpdateCheckForTest ();

// Reading a host roof into roof planes: one plane per upward-facing top polygon
// of the roof's 3D model. The top polygons are recognised by the surface material
// on the roof's top face; where the roof's own settings do not set that apart from
// the side and bottom faces, the roof gets three different surface overrides for
// the time of the read.
#pragma once

#include "ACAPinc.h"
#include "DG.h"

// The roof settings that the temporary overrides change, as they were before.
struct RoofSurfaceSettings {
    bool                    materialsChained = false;
    API_OverriddenAttribute topMat = {false, API_AttributeIndex ()};
    API_OverriddenAttribute sidMat = {false, API_AttributeIndex ()};
    API_OverriddenAttribute botMat = {false, API_AttributeIndex ()};
};

// The surface material index that the roof's own settings put on its top face
// alone, or 0 when they do not set the top apart (then the reader overrides). A
// composite without a top override shows its top skin's surface (no other skin is
// read); an overridden top must differ from the surfaces of all its skins.
// Returns the code of a failed attribute read.
GSErrCode RoofTopMaterial (const API_RoofType& roof, Int32* topMaterial);

// Writes why an element could not be read to the report window, without an alert:
// item of the error texts (its "%s" takes the element's information text, or its
// GUID) and, for a failed host call (code below 0), the code and its name.
void ReportReason (short item, const API_Guid& elementGuid, GSErrCode code);

// Appends the planes of one roof to `roofs`; every new plane gets tileGuid. The two
// doubles are not used. Every failure leaves its reason in the report window (and,
// except for the roof-material warning, the alert of a failed read); returns the
// host's code, 0 on success.
GSErrCode RoofAppend (const API_Guid& roofGuid, double, double, const API_Guid& tileGuid);

// Clean-up of RoofAppend: gives the roof its former overrides and chain flag back
// when the temporary ones were applied, frees both work buffers (either may be
// null) and, when asked, reports the failure of the read. A restore that fails is
// reported as well; its code is returned (0 when everything is back).
GSErrCode RoofAppendTakaritas (const API_Guid& roofGuid, bool overridesApplied, const RoofSurfaceSettings& former,
                               GSHandle* coords, GSHandle* contourEnds, bool report);

// Handler of the roof-material warning dialog; the user data is the roof's
// null-terminated element information text.
short Warning_Handler (short message, short dialID, short item, DGUserData userData, DGMessageData msgData);

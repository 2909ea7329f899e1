// One function per built-in page command: the host's attribute catalogue, the system's
// font families and the working units, each answered as indented JSON. A page kept open
// beside the drawing (a push channel given) is remembered as watching what it asked for,
// with the icon sizes it wants, so that later changes reach it the same way.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "ACAPinc.h"

namespace vemrox {

class PipeClient;

class BrowserHelpers {
public:
    // Each answers the host's error code (0: success) and writes the answer only on
    // success. A push channel may be null (modal pages).
    static GSErrCode GetPens (std::string& answer, PipeClient* pipeClient);
    static GSErrCode GetLayers (std::string& answer, PipeClient* pipeClient);

    // iconSizes: the page's array of icon size requests; any other value (null for a
    // missing member) asks for the records without icons.
    static GSErrCode GetLines (const rapidjson::Value& iconSizes, std::string& answer, PipeClient* pipeClient);
    static GSErrCode GetFills (const rapidjson::Value& iconSizes, std::string& answer, PipeClient* pipeClient);
    static GSErrCode GetComposites (const rapidjson::Value& iconSizes, std::string& answer, PipeClient* pipeClient);
    static GSErrCode GetMaterials (const rapidjson::Value& iconSizes, std::string& answer, PipeClient* pipeClient);
    static GSErrCode GetBuildingMaterials (const rapidjson::Value& iconSizes, std::string& answer, PipeClient* pipeClient);
    static GSErrCode GetProfiles (const rapidjson::Value& iconSizes, std::string& answer, PipeClient* pipeClient);

    // One object with a member per kind that attributes holds true for ("pens", "layers",
    // "fills", "lines", "materials", "composites", "buildingMaterials", "profiles", in
    // this order); iconSizes holds each kind's requests under the same key. A kind that
    // cannot be read is left out. Always 0.
    static GSErrCode GetAttributes (const rapidjson::Value& attributes, const rapidjson::Value& iconSizes,
                                    std::string& answer, PipeClient* pipeClient);

    // The font family names in the order the system's list gives them. Always 0.
    static GSErrCode GetSystemFonts (std::string& answer);
    // The working units object; the host's code when its preferences cannot be read.
    static GSErrCode GetUnits (std::string& answer);
};

} // namespace vemrox

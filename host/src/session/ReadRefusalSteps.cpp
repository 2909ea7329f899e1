/*
 * Makes chosen reads of the add-on fail on demand. A step sets a flag or adds an attribute kind to
 * a set, then binds the add-on to a copy of the host's function table in which four entries point
 * to the wrappers here. Each wrapper consults that shared state on every call and either returns
 * an error or passes the call on to the host's own table. Refusals add up from step to step until
 * ClearReadRefusals resets them.
 */
#include "session/ReadRefusalSteps.hpp"

#include <set>
#include <string>

#include "addon/AddOn.hpp"
#include "api/FunctionTable.hpp"

namespace host {

namespace {

typedef GSErrCode (*SetImportedFuncAddrsProc) (const HostFunctionTable*);

std::set<API_AttrTypeID> refusedKinds;
bool pensRefused = false;
bool preferencesRefused = false;
bool storiesRefused = false;
// What the add-on is bound to once something is refused; the host's own entries behind it.
HostFunctionTable patchedTable {};

GSErrCode GetAttributesByType (API_AttrTypeID typeID, GS::Array<API_Attribute>& attributes)
{
    if (refusedKinds.count (typeID) != 0) {
        // Emptied so that a caller that overlooks the error finds no entries left from an earlier
        // read.
        attributes.Clear ();
        return APIERR_GENERAL;
    }
    // Goes through the host's table, not patchedTable, whose entry is this very function and would
    // call itself without end.
    return GetFunctionTable ().ACAPI_Attribute_GetAttributesByType (typeID, attributes);
}

GSErrCode GetPenNum (UInt32& count)
{
    if (pensRefused)
        return APIERR_GENERAL;
    return GetFunctionTable ().ACAPI_Attribute_GetPenNum (count);
}

GSErrCode GetPreferences (void* prefs, Int32 prefsType)
{
    // prefsType is not looked at: once "units" is refused, every kind of preferences is.
    if (preferencesRefused)
        return APIERR_GENERAL;
    return GetFunctionTable ().ACAPI_ProjectSetting_GetPreferences (prefs, prefsType);
}

GSErrCode GetStorySettings (API_StoryInfo* storyInfo, UInt32 flags)
{
    if (storiesRefused)
        return APIERR_GENERAL;
    return GetFunctionTable ().ACAPI_ProjectSetting_GetStorySettings (storyInfo, flags);
}

// Ties the name a step gives to what it refuses. Entries with API_ZombieAttrID are told apart by
// name when the step acts.
struct Refusable {
    const char*    name;
    API_AttrTypeID typeID;      // API_ZombieAttrID: not an attribute kind
};

const Refusable refusables[] = {
    {"pens", API_ZombieAttrID}, {"layers", API_LayerID}, {"lines", API_LinetypeID}, {"fills", API_FilltypeID},
    {"composites", API_CompWallID}, {"materials", API_MaterialID}, {"buildingMaterials", API_BuildingMaterialID},
    {"profiles", API_ProfileID}, {"units", API_ZombieAttrID}, {"stories", API_ZombieAttrID},
};

} // namespace

// From now on, until the add-on is unloaded, the host answers reads of that kind with
// APIERR_GENERAL: the list of a kind of attributes, the pen count, the preferences (the
// working units among them), or the story settings.
SessionAction RefuseReadsStep (SessionStep& step)
{
    const std::string kind = step.fields.String ("kind");
    const Refusable* found = nullptr;
    std::string names;
    for (const Refusable& r : refusables) {
        if (kind == r.name)
            found = &r;
        // The list is gathered in full even after a match; only the error message uses it.
        names += (names.empty () ? "" : ", ") + std::string (r.name);
    }
    if (found == nullptr)
        step.fields.Fail ("kind", "unknown kind '" + kind + "' (" + names + ")");
    auto bind = reinterpret_cast<SetImportedFuncAddrsProc> (TheAddOn ().Symbol ("SetImportedFuncAddrs"));
    if (bind == nullptr)
        step.Fail ("the add-on cannot be bound again");
    return [&step, found, bind] () {
        // Anything that is neither an attribute kind, "pens" nor "stories" ends in the last
        // branch, today just "units". A new entry without an attribute kind needs a branch of its
        // own, or it would refuse the preferences.
        if (found->typeID != API_ZombieAttrID)
            refusedKinds.insert (found->typeID);
        else if (std::string (found->name) == "pens")
            pensRefused = true;
        else if (std::string (found->name) == "stories")
            storiesRefused = true;
        else
            preferencesRefused = true;
        // Copied afresh, then the four entries are replaced, so every other function stays the
        // host's. The table has static storage because the add-on is handed its address, which has
        // to stay valid after the step ends.
        patchedTable = GetFunctionTable ();
        patchedTable.ACAPI_Attribute_GetAttributesByType = &GetAttributesByType;
        patchedTable.ACAPI_Attribute_GetPenNum = &GetPenNum;
        patchedTable.ACAPI_ProjectSetting_GetPreferences = &GetPreferences;
        patchedTable.ACAPI_ProjectSetting_GetStorySettings = &GetStorySettings;
        if (bind (&patchedTable) != NoError)
            step.Fail ("the add-on refused to be bound again");
    };
}

void ClearReadRefusals ()
{
    // The add-on is not bound again here; wrappers still in its table simply pass every read on
    // from now on.
    refusedKinds.clear ();
    pensRefused = false;
    preferencesRefused = false;
    storiesRefused = false;
}

} // namespace host

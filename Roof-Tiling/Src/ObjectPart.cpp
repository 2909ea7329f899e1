/*
 * Ties tile and ridge records to the host's library objects. Find fills a library part record,
 * whose index Create puts into a new element. For objects that already exist, GetObjectOfPart
 * checks that the GUID still names an object of the expected part; Move goes through it directly,
 * Rewrite by way of ReadObject, so neither changes a foreign element. ReadObject also gives the
 * parameter count that the readers and the writer callbacks take as their search limit. Host
 * memory of an element's memo is held by Memo, so early returns need no clean-up of their own.
 */
#include "ObjectPart.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Messages.hpp"
#include "ResourceIds.hpp"
#include "TileObjects.hpp"
#include "libpart/LibraryManager.hpp"
#include "libpart/LibraryPart.hpp"
#include "libpart/MemoParams.hpp"
#include "libpart/ObjectData.hpp"
#include "utils/Utf8Text.hpp"

namespace ObjectPart {

namespace {

// Items of ErrorsStrListId.
constexpr short LibraryLoadFailedItem = 9;
constexpr short PartMissingItem = 31;

// The object library lies beside the add-on bundle under this name.
constexpr const char* ObjectLibraryFile = "Ardeno.lib";

GSErrCode SearchPart (const char* unId, API_LibPart& libPart)
{
    // Each search starts from a zeroed record, so nothing left by a failed first search in Find
    // goes into the second one.
    std::memset (static_cast<void*> (&libPart), 0, sizeof (libPart));
    libPart.typeID = APILib_ObjectID;
    std::snprintf (libPart.ownUnID, sizeof libPart.ownUnID, "%s", unId);
    return vemrox::LibraryManager::Search (libPart, false, false, false);
}

// Takes the add-on's own location, drops its last name and puts the library's file name there,
// which gives a sibling of the add-on. Each step runs only when the one before succeeded, so the
// first error is the one returned.
GSErrCode AddObjectLibrary ()
{
    IO::Location file;
    GSErrCode err = ACAPI_GetOwnLocation (&file);
    if (err == NoError)
        err = file.DeleteLastLocalName ();
    if (err == NoError)
        err = file.AppendToLocal (IO::Name (vemrox::FromUTF8 (ObjectLibraryFile)));
    if (err == NoError)
        err = vemrox::LibraryManager::AddLibrary (file);
    return err;
}

// The part's default parameter count (the memo's own records bound it further).
GSErrCode PartParamCount (Int32 libInd, int& count)
{
    // The host hands out sizes and parameters together with the count. Only the count is wanted
    // here, so the parameter handle is freed again at once, on failure too.
    double a = 0.0, b = 0.0;
    API_AddParType** defaults = nullptr;
    const GSErrCode err = vemrox::LibraryPart::GetParameters (libInd, a, b, count, defaults);
    ACAPI_DisposeAddParHdl (&defaults);
    return err;
}

// The smaller of the two counts is the limit: with 40 parameters in the part and 35 records in the
// memo, a look-up stops after 35 and does not run past the memo's records.
int SearchCount (const API_ElementMemo& memo, int partCount)
{
    return std::min (partCount, vemrox::MP::GetParamsCount (memo.params));
}

// Runs the host call inside one undoable command when asked, else directly.
GSErrCode Run (bool undoable, const char* undoName, const std::function<int ()>& call)
{
    // The direct call relies on the caller having opened an undo scope already, since Archicad
    // changes elements only inside one.
    if (undoable)
        return ContextSensitive_Command (vemrox::FromUTF8 (undoName), call);
    return call ();
}

} // namespace

// The handles must start as null: the destructor disposes of them even when no host call ever
// filled the memo.
Memo::Memo ()
{
    std::memset (static_cast<void*> (&memo), 0, sizeof memo);
}

Memo::~Memo ()
{
    ACAPI_DisposeElemMemoHdls (&memo);
}

bool Find (const char* unId, API_LibPart& libPart)
{
    // Any error code of the first search, not just a missing part, leads to the attempt to add the
    // library.
    if (SearchPart (unId, libPart) == NoError)
        return true;
    if (AddObjectLibrary () != NoError) {
        GiveMessage (strres (ErrorsStrListId, LibraryLoadFailedItem), true);
        return false;
    }
    const GSErrCode err = SearchPart (unId, libPart);
    if (err != NoError) {
        GiveMessage_Err (strres (ErrorsStrListId, PartMissingItem), err, true);
        return false;
    }
    return true;
}

// An element stores its part only as an index into the loaded libraries, which is no lasting
// identity. The index is therefore resolved to the part's own identifier, and that is compared.
GSErrCode GetObjectOfPart (const API_Guid& guid, const char* shortGuid, API_Element& element)
{
    std::memset (static_cast<void*> (&element), 0, sizeof element);
    element.header.guid = guid;
    GSErrCode err = ACAPI_Element_Get (&element, 0);
    if (err != NoError)
        return err;
    // API_Element is a union, so the object fields read below mean something only once the type is
    // known to be an object.
    if (element.header.type.typeID != API_ObjectID)
        return APIERR_BADID;
    API_LibPart part;
    std::memset (static_cast<void*> (&part), 0, sizeof part);
    part.index = element.object.libInd;
    err = vemrox::LibraryManager::GetLibraryPart (part, false);
    // A failed read may leave a location behind in the record.
    delete part.location;
    if (err != NoError)
        return err;
    return IsPartOf (part.ownUnID, shortGuid) ? NoError : APIERR_BADID;
}

// The part is checked before the memo is fetched, so a foreign element costs no memo read. The
// count is set only on success; on a later failure the caller's Memo still frees what was fetched.
GSErrCode ReadObject (const API_Guid& guid, const char* shortGuid, API_Element& element, Memo& memo, int& count)
{
    GSErrCode err = GetObjectOfPart (guid, shortGuid, element);
    if (err != NoError)
        return err;
    err = ACAPI_Element_GetMemo (guid, &memo.memo, APIMemoMask_All);
    if (err != NoError)
        return err;
    int partCount = 0;
    err = PartParamCount (element.object.libInd, partCount);
    if (err != NoError)
        return err;
    count = SearchCount (memo.memo, partCount);
    return NoError;
}

Placement PlacementOfElement (const API_Element& element)
{
    Placement placement;
    // The layer is kept as a plain number; Create turns it back into an attribute index.
    placement.layer = element.header.layer.ToInt32_Deprecated ();
    placement.story = static_cast<short> (element.header.floorInd);
    placement.angle = element.object.angle;
    placement.level = element.object.level;
    placement.xRatio = element.object.xRatio;
    placement.yRatio = element.object.yRatio;
    placement.pos = element.object.pos;
    return placement;
}

// The host ignores changed fields that are not in the mask, so this list has to match the
// assignments in Move. The layer is in neither: a move leaves the object on its layer.
API_Element PlacementMask ()
{
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR (mask);
    ACAPI_ELEMENT_MASK_SET (mask, API_Elem_Head, floorInd);
    ACAPI_ELEMENT_MASK_SET (mask, API_ObjectType, angle);
    ACAPI_ELEMENT_MASK_SET (mask, API_ObjectType, level);
    ACAPI_ELEMENT_MASK_SET (mask, API_ObjectType, xRatio);
    ACAPI_ELEMENT_MASK_SET (mask, API_ObjectType, yRatio);
    ACAPI_ELEMENT_MASK_SET (mask, API_ObjectType, pos);
    return mask;
}

GSErrCode Move (const API_Guid& guid, const char* shortGuid, const Placement& placement)
{
    API_Element element;
    // Reading the current element first both proves that it belongs to the part and fills the
    // fields the move does not touch.
    const GSErrCode err = GetObjectOfPart (guid, shortGuid, element);
    if (err != NoError)
        return err;
    element.header.floorInd = placement.story;
    element.object.angle = placement.angle;
    element.object.level = placement.level;
    element.object.xRatio = placement.xRatio;
    element.object.yRatio = placement.yRatio;
    element.object.pos = placement.pos;
    API_Element mask = PlacementMask ();
    // No memo is passed and its mask is 0, so the parameters stay as they are. There is no
    // undoable choice here: the caller provides the undo scope.
    return ACAPI_Element_Change (&element, &mask, nullptr, 0, true);
}

GSErrCode Create (const API_LibPart& part, const Placement& placement, const ParamWriter& write, bool undoable,
                  API_Guid& guid)
{
    // Set before anything can fail, so that every early return leaves the null GUID.
    guid = APINULLGuid;
    API_Element element;
    std::memset (static_cast<void*> (&element), 0, sizeof element);
    element.header.type = API_ElemType (API_ObjectID);
    Memo memo;
    GSErrCode err = ACAPI_Element_GetDefaults (&element, &memo.memo);
    if (err != NoError)
        return err;
    element.header.layer = API_AttributeIndex (placement.layer);
    element.header.floorInd = placement.story;
    element.object.angle = placement.angle;
    element.object.level = placement.level;
    element.object.xRatio = placement.xRatio;
    element.object.yRatio = placement.yRatio;
    element.object.pos = placement.pos;
    element.object.libInd = part.index;

    // The defaults carry the parameters of whichever part the object tool is set to. They are
    // freed and replaced by those of the wanted part before the writer looks up names in them. The
    // part's default sizes a and b go unused, as the placement's ratios count.
    ACAPI_DisposeAddParHdl (&memo.memo.params);
    double a = 0.0, b = 0.0;
    int count = 0;
    err = vemrox::LibraryPart::GetParameters (part.index, a, b, count, memo.memo.params);
    if (err != NoError)
        return err;
    write (memo.memo, SearchCount (memo.memo, count));

    err = Run (undoable, "Creating GDL Object", [&] () { return ACAPI_Element_Create (&element, &memo.memo); });
    if (err != NoError) {
        DBPrintf ("\n");
        return err;
    }
    // The host writes the new GUID into the element header, which the lambda passed by reference.
    guid = element.header.guid;
    return NoError;
}

// The writer edits the memo just read, and the whole memo goes back, so parameters it leaves alone
// keep their values. It runs before the undoable command starts.
GSErrCode Rewrite (const API_Guid& guid, const char* shortGuid, const ParamWriter& write, bool undoable)
{
    API_Element element;
    Memo memo;
    int count = 0;
    GSErrCode err = ReadObject (guid, shortGuid, element, memo, count);
    if (err != NoError)
        return err;
    write (memo.memo, count);
    err = Run (undoable, "Modifying GDL Object",
               [&] () { return ACAPI_Element_ChangeMemo (guid, APIMemoMask_All, &memo.memo); });
    if (err != NoError)
        DBPrintf ("\n");
    return err;
}

void SetIdText (API_ElementMemo& memo, const GS::UniString& id)
{
    // A memo without an ID text gets a string of its own, which belongs to the memo from then on.
    // An existing one is overwritten in place, so no second string is allocated.
    if (memo.elemInfoString == nullptr)
        memo.elemInfoString = new GS::UniString (id);
    else
        *memo.elemInfoString = id;
}

// NaN and the limits are tested before the cast, because converting a double outside int's range
// is undefined. 2.5 gives 3, -2.5 gives -3 and 1e12 gives INT_MAX.
int NearestInt (double value)
{
    if (std::isnan (value))
        return 0;
    const double rounded = std::round (value);
    if (rounded >= static_cast<double> (INT_MAX))
        return INT_MAX;
    if (rounded <= static_cast<double> (INT_MIN))
        return INT_MIN;
    return static_cast<int> (rounded);
}

void ReadNumber (const API_ElementMemo& memo, const char* name, int count, double& value)
{
    vemrox::MP::GetDoubleParam (memo, name, count, value);
}

void ReadFlag (const API_ElementMemo& memo, const char* name, int count, bool& value)
{
    vemrox::MP::GetBoolParam (memo, name, count, value);
}

void ReadText (const API_ElementMemo& memo, const char* name, int count, std::string& value)
{
    vemrox::MP::GetStringParam (memo, name, count, value);
}

int ReadInteger (const API_ElementMemo& memo, const char* name, int count)
{
    double value = 0.0;
    vemrox::MP::GetDoubleParam (memo, name, count, value);
    return NearestInt (value);
}

std::vector<std::vector<double>> ReadNumberRows (const API_ElementMemo& memo, const char* name, int count)
{
    std::vector<std::vector<double>> rows;
    // Rows already filled in when the read fails are dropped, so callers never see a partial
    // array.
    if (!vemrox::MP::GetDoubleParamArray (memo, name, count, rows))
        rows.clear ();
    return rows;
}

std::vector<std::vector<std::string>> ReadTextRows (const API_ElementMemo& memo, const char* name, int count)
{
    std::vector<std::vector<std::string>> rows;
    if (!vemrox::MP::GetStringParamArray (memo, name, count, rows))
        rows.clear ();
    return rows;
}

} // namespace ObjectPart

// Only the leading part of the full identifier is compared; whatever follows is ignored. The
// length test keeps a longer short identifier from matching by its beginning alone.
bool IsPartOf (const char* partUnId, const char* shortGuid)
{
    return std::strlen (shortGuid) == ShortGuidLength && std::strncmp (partUnId, shortGuid, ShortGuidLength) == 0;
}

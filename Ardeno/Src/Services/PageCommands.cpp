// The product commands of the tile and accessory pages: their initial data, the settings
// they confirm, closing and hiding. A command is read whole before anything is stored,
// so a page that sent a bad one stays open with the records and the project untouched.
#include "BrowserCommands.hpp"

#include <cmath>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "ACAPinc.h"
#include "Browser.hpp"
#include "Messages.hpp"
#include "ResourceIds.hpp"
#include "RapidJsonUtils.hpp"
#include "ResponseStatus.hpp"
#include "SettingsRecords.hpp"
#include "TilePlacement.hpp"
#include "Services/Accessories.hpp"
#include "Services/OpenPages.hpp"
#include "Services/PageCommands.hpp"

namespace vemrox {

namespace {

namespace Json = RapidJsonUtils;

constexpr int Failed = static_cast<int> (ResponseStatus::Failed);
constexpr int Success = static_cast<int> (ResponseStatus::Success);

// The four texts below go to the page as error text; the exception's own message is shown to the
// user by Fatal and does not reach the page.
constexpr const char* InvalidCommand = "Invalid command";
constexpr const char* UnknownCommand = "Unknown command";
constexpr const char* FatalError = "Fatal error";
constexpr const char* UnknownFatalError = "Unknown Fatal error";
// Item of AccessoryStrListId: a run by one point longer than the model's bound.
constexpr short RunTooLongItem = 6;

// What "get-version" tells the pages.
const char CadSystem[14] = "Test archicad";
// Taken from the build's HostMainVersion, so it names the version compiled for and is not asked of
// the running host.
constexpr int HostVersion = HostMainVersion;

// Tile sizes the page may send, in millimetres.
constexpr int MinTileSize = 1;
// Both ends are accepted: 1 and 10000 pass, 0 and 10001 refuse the whole command.
constexpr int MaxTileSize = 10000;

// Answers are small: one allocator chunk holds most of them.
constexpr size_t AnswerChunk = 1024;

// Reads the members of one command. A member that is missing or of another type makes
// the whole command invalid; the values read then are not to be used.
class Members {
public:
    // Keeps a reference, so the command must outlive this object. It must also be a JSON object,
    // which Dispatch has checked before any handler runs.
    explicit Members (const rapidjson::Value& command) : command (command) {}

    // To be asked after the last read. A failed read does not stop the following ones, and nothing
    // sets the flag back to true.
    bool Valid () const { return valid; }

    std::string Text (const char* name)
    {
        const rapidjson::Value* v = Find (name);
        if (v == nullptr || !v->IsString ())
            return Invalid (std::string ());
        // Built with the stated length, so a zero character inside the JSON string does not cut
        // the text short.
        return std::string (v->GetString (), v->GetStringLength ());
    }

    // Takes only a JSON integer that fits an int: 12 is read, while 12.0, "12" and 3000000000 make
    // the command invalid.
    int Int (const char* name)
    {
        const rapidjson::Value* v = Find (name);
        if (v == nullptr || !v->IsInt ())
            return Invalid (0);
        return v->GetInt ();
    }

    bool Bool (const char* name)
    {
        const rapidjson::Value* v = Find (name);
        if (v == nullptr || !v->IsBool ())
            return Invalid (false);
        return v->GetBool ();
    }

    // One wrong item refuses the whole list, so [1, 2, "3"] is not shortened to 1 and 2. An empty
    // array is valid and gives an empty list.
    std::vector<int> IntArray (const char* name)
    {
        const rapidjson::Value* v = Find (name);
        if (v == nullptr || !v->IsArray ())
            return Invalid (std::vector<int> ());
        std::vector<int> items;
        items.reserve (v->Size ());
        for (const rapidjson::Value& item : v->GetArray ()) {
            if (!item.IsInt ())
                return Invalid (std::vector<int> ());
            items.push_back (item.GetInt ());
        }
        return items;
    }

    // A value read that the command refuses.
    void Refuse () { valid = false; }

private:
    // A missing member gives a null pointer, which the readers treat like one of a wrong type. A
    // member holding JSON null is found, and then fails their type check.
    const rapidjson::Value* Find (const char* name) const
    {
        auto it = command.FindMember (name);
        return it == command.MemberEnd () ? nullptr : &it->value;
    }

    // Hands back the neutral value it was given, so a handler can read its members in a row and
    // test Valid once at the end.
    template <typename T>
    T Invalid (T value)
    {
        valid = false;
        return value;
    }

    const rapidjson::Value& command;
    bool valid = true;
};

// One command on its way through Dispatch to its handler. It holds references alone, so it is good
// only during the call; a handler answers by writing response or errorText and returning the
// status.
struct Request {
    const GS::Guid& dlgGuid;
    const rapidjson::Value& command;
    std::string& response;
    std::string& errorText;
};

bool FromTilePage (const Request& r)
{
    return r.dlgGuid == roofTilingGuid;
}

// The accessory page opened with that type; 0: opened with either.
bool FromAccessoryPage (const Request& r, short pageType)
{
    return r.dlgGuid == accessoriesGuid && (pageType == 0 || OpenedPageType (accessoriesGuid) == pageType);
}

// Leaves response alone, which is why the handlers refuse before they write an answer. The text is
// copied into errorText, so why need not outlive the call.
int Refused (const Request& r, const char* why)
{
    r.errorText = why;
    return Failed;
}

// Asks the host for the attribute itself, so an index that was deleted or never existed gives
// false.
bool LayerExists (int index)
{
    API_Attribute layer;
    // Zeroed so that the query carries no stray values beyond the type and index set below.
    std::memset (static_cast<void*> (&layer), 0, sizeof (layer));
    layer.header.typeID = API_LayerID;
    layer.header.index = ACAPI_CreateAttributeIndex (index);
    return ACAPI_Attribute_Get (&layer) == NoError;
}

// Millimetres of a size kept in metres; 0 when it is no size at all.
int Millimetres (double metres)
{
    // Rounded and not cut, as a product such as 419.9999 must give 420. The range is tested before
    // the cast because converting NaN, infinity or a value beyond int is undefined. The 0 given
    // instead lies below MinTileSize, so TileSettings would refuse it if the page sent it back.
    const double mm = std::round (metres * 1000.0);
    return std::isfinite (mm) && std::fabs (mm) <= 2147483647.0 ? static_cast<int> (mm) : 0;
}

// Does nothing when the page has no instance. The settings handlers call it after storing the
// records and before they change the project, so the modal dialog is told to close before the
// placing or deleting begins.
void CloseOwnPage (const Request& r)
{
    if (Browser::HasInstance (r.dlgGuid))
        Browser::GetInstance (r.dlgGuid)->Close ();
}

// Checks no page: both dialogs may ask for it.
int GetVersion (const Request& r)
{
    // Declared before the document, which allocates from it: locals are destroyed in reverse
    // order, so the allocator outlives its user. The answer functions below keep the same order.
    rapidjson::MemoryPoolAllocator<> allocator (AnswerChunk);
    rapidjson::Document answer (rapidjson::kObjectType, &allocator);
    Json::AddMember (answer, "cadSystem", CadSystem);
    Json::AddMember (answer, "version", HostVersion);
    r.response = Json::Stringify (answer);
    return Success;
}

int GetTileInitData (const Request& r)
{
    if (!FromTilePage (r))
        return Refused (r, UnknownCommand);
    // Refills the shared tileParams from the project. TileSettings later overwrites just the
    // members the page sends, so penInd, angle and mode keep what was collected here. When
    // collecting fails, this handler adds no error text.
    if (!CollectTileDialogParams (tileParams))
        return Failed;
    r.response = TileInitAnswer (tileParams);
    return Success;
}

int GetAccessoryInitData (const Request& r)
{
    // Type 0 lets the page ask whether it was opened for placing or for removing. The commands
    // that change the project, AccessorySettings and DeleteList, insist on their own type.
    if (!FromAccessoryPage (r, 0))
        return Refused (r, UnknownCommand);
    if (!CollectAccessDialogParams (accParams))
        return Failed;
    r.response = AccessoryInitAnswer (accParams);
    return Success;
}

int GetAccessoryInitDeleteData (const Request& r)
{
    if (!FromAccessoryPage (r, 0))
        return Refused (r, UnknownCommand);
    // Collects into the same accParams as the placing page; the answer is then built from its
    // codes and tile family.
    if (!CollectAccessDialogParams (accParams))
        return Failed;
    r.response = DeleteListAnswer (accParams);
    return Success;
}

// Answers Failed although closing is what was asked, and leaves both texts as they were. The
// status therefore does not tell whether there was a page to close.
int CloseDialog (const Request& r)
{
    CloseOwnPage (r);
    return Failed;
}

int HideDialog (const Request& r)
{
    // Hides the page and keeps its instance, unlike CloseDialog. The status is Failed here too.
    if (Browser::HasInstance (r.dlgGuid))
        Browser::GetInstance (r.dlgGuid)->Hide ();
    return Failed;
}

int AccessorySettings (const Request& r)
{
    // The dialog alone is not enough, since placing and removing share it: the type it was last
    // opened with must be the placing one.
    if (!FromAccessoryPage (r, PlaceAccessoriesPage))
        return Refused (r, UnknownCommand);
    // Read into locals first: accParams is written only once every check has passed.
    Members m (r.command);
    const int function = m.Int ("accFunction");
    const int typeInd = m.Int ("accTypeInd");
    const std::string typeCode = m.Text ("accTypeCode");
    const int color = m.Int ("accColor");
    const std::string colorCode = m.Text ("accColorCode");
    const int unique = m.Int ("accUnique");
    const int graphical = m.Int ("accGraphical");
    const int pieces = m.Int ("accPieces");
    const int byTiles = m.Int ("accByTiles");
    const int chessboard = m.Int ("accChessboard");
    // A run of pieces divides by both.
    if (unique == 0 && (pieces < 1 || byTiles < 1))
        m.Refuse ();
    // Must come before the length check below, which would otherwise work with the neutral zeros
    // of members that failed to read, or with counts under 1. With accUnique 0, accPieces 0 is
    // refused here; with accUnique 1 the same 0 passes.
    if (!m.Valid ())
        return Refused (r, InvalidCommand);
    // Counts the page's fields allow may still make a run longer than the model: the
    // page shows the person why.
    if (unique == 0 && graphical == 0 && !RunStaysWithinTheModel (pieces, byTiles))
        return Refused (r, strres (AccessoryStrListId, RunTooLongItem));

    // From here on the shared record changes, and nothing puts it back if closing or placing
    // throws.
    BrowserAccessoryParams& p = accParams;
    // The page sends a number and the record keeps a yes or no: 1 and 2 give true, 0 and -1 give
    // false.
    p.accFunction = function > 0;
    p.accTypeInd = typeInd;
    CopyText (p.accTypeCode, typeCode);
    p.accColor = color;
    CopyText (p.accColorCode, colorCode);
    p.accUnique = unique;
    p.accGraphical = graphical;
    p.accPieces = pieces;
    p.accByTiles = byTiles;
    p.accChessboard = chessboard;
    // The record is complete before the page is closed, and PlaceAccessory works from the record,
    // not from the page.
    CloseOwnPage (r);
    PlaceAccessory (p);
    return Success;
}

int TileSettings (const Request& r)
{
    if (!FromTilePage (r))
        return Refused (r, UnknownCommand);
    // All fifteen members are required: a page that leaves one out gets "Invalid command" and
    // changes nothing.
    Members m (r.command);
    const std::string familyCode = m.Text ("familyCode");
    const std::string colorCode = m.Text ("colorCode");
    const std::string ridgeTypeCode = m.Text ("ridgeTypeCode");
    const std::string ridgeColor = m.Text ("ridgeColor");
    const bool isValley = m.Bool ("isValley");
    const std::string valleyColor = m.Text ("valleyColor");
    const std::string foilCode = m.Text ("foilCode");
    const std::string bondCode = m.Text ("bondCode");
    const bool autoAccessories = m.Bool ("autoAccessories");
    const int layerInd = m.Int ("layerInd");
    const int tileWidth = m.Int ("tileWidth");
    const int tileHeight = m.Int ("tileHeight");
    const std::string snowProtectionCode = m.Text ("snowProtectionCode");
    const bool isVistal = m.Bool ("isVistal");
    const std::string surface = m.Text ("surface");
    // The limits are tested only when every member was read, so the host is not asked about a
    // layer index that is just the neutral 0 of a failed read.
    if (m.Valid ()) {
        // The layer is kept in 16 bits and must be one the objects can go on.
        if (layerInd < -32768 || layerInd > 32767 || !LayerExists (layerInd))
            m.Refuse ();
        // Checked in whole millimetres, before the conversion to metres below.
        if (tileWidth < MinTileSize || tileWidth > MaxTileSize || tileHeight < MinTileSize || tileHeight > MaxTileSize)
            m.Refuse ();
    }
    if (!m.Valid ())
        return Refused (r, InvalidCommand);

    BrowserTileParams& p = tileParams;
    CopyText (p.familyCode, familyCode);
    CopyText (p.colorCode, colorCode);
    CopyText (p.ridgeTypeCode, ridgeTypeCode);
    CopyText (p.ridgeColor, ridgeColor);
    p.isValley = isValley;
    CopyText (p.valleyColor, valleyColor);
    CopyText (p.foilCode, foilCode);
    CopyText (p.bondCode, bondCode);
    p.autoAccessories = autoAccessories;
    // The cast loses nothing because the range was checked above; unchecked, 70000 would turn into
    // layer 4464.
    p.layerInd = static_cast<short> (layerInd);
    // The record keeps metres: 420 from the page is stored as 0.42, and Millimetres turns it back
    // into 420 for the next initial data. The divisor must stay a floating one, as an integer
    // division would give 0.
    p.tileWidth = tileWidth / 1000.0;
    p.tileHeight = tileHeight / 1000.0;
    CopyText (p.snowProtectionCode, snowProtectionCode);
    p.isVistal = isVistal;
    CopyText (p.surface, surface);
    CloseOwnPage (r);
    // Runs after the page was told to close. An exception from it is answered by MessageToAddon as
    // a failure, with the new settings still in tileParams.
    PlaceTiles (p);
    return Success;
}

int DeleteList (const Request& r)
{
    // A page opened for placing cannot delete, even though it may ask for the list.
    if (!FromAccessoryPage (r, DeleteAccessoriesPage))
        return Refused (r, UnknownCommand);
    Members m (r.command);
    std::vector<int> items = m.IntArray ("items");
    if (!m.Valid ())
        return Refused (r, InvalidCommand);
    // Replaces the former list and does not add to it, so numbers from an earlier removal are not
    // used again.
    accParams.deleteList = std::move (items);
    CloseOwnPage (r);
    DeleteAccessory (accParams);
    return Success;
}

// Ties a command name to its handler. A new command needs an entry in the table below, or Dispatch
// answers "Unknown command".
struct Command {
    const char* name;
    int (*run) (const Request& r);
};

// In the order of comparison.
const Command Commands[] = {
    {"get-version", GetVersion},
    {"get-tileInitData", GetTileInitData},
    {"get-accessoryInitData", GetAccessoryInitData},
    {"get-accessoryInitDeleteData", GetAccessoryInitDeleteData},
    {"close-dialog", CloseDialog},
    {"dlg-hide", HideDialog},
    {"dlg-acc-settings", AccessorySettings},
    {"dlg-tile-settings", TileSettings},
    {"dlg-deleteList", DeleteList},
};

// Tells a malformed command from an unfamiliar one: no object, or no "command" text in it, is
// "Invalid command"; a text outside the table is "Unknown command". The handlers give the latter
// also for the wrong page.
int Dispatch (const Request& r)
{
    if (!r.command.IsObject ())
        return Refused (r, InvalidCommand);
    auto it = r.command.FindMember ("command");
    if (it == r.command.MemberEnd () || !it->value.IsString ())
        return Refused (r, InvalidCommand);
    // Keeps the full length, so a name with a zero character and more text behind it matches no
    // entry. The comparison is exact, upper and lower case included.
    const std::string name (it->value.GetString (), it->value.GetStringLength ());
    for (const Command& command : Commands)
        if (name == command.name)
            return command.run (r);
    return Refused (r, UnknownCommand);
}

// A failed command: the page hears the fixed text, the user the exception's.
int Fatal (std::string& response, std::string& errorText, const char* pageText, const char* reportText)
{
    // A handler may have written part of its answer before it threw; the page must not get that
    // along with a failure.
    response.clear ();
    errorText = pageText;
    // Fatal runs inside the catch blocks of MessageToAddon, where a second exception would leave
    // the function. A failing alert is therefore dropped, with the page's text already set.
    try {
        GiveMessage (reportText, true);
    } catch (...) {
    }
    return Failed;
}

} // namespace

// The members the page shows first, then what it needs so that changing one setting
// keeps the others as the objects have them.
std::string TileInitAnswer (const BrowserTileParams& p)
{
    rapidjson::MemoryPoolAllocator<> allocator (AnswerChunk);
    rapidjson::Document answer (rapidjson::kObjectType, &allocator);
    Json::AddMember (answer, "tileFamily", p.familyCode);
    Json::AddMember (answer, "tileColorCode", p.colorCode);
    Json::AddMember (answer, "foilCode", p.foilCode);
    Json::AddMember (answer, "layerInd", static_cast<int> (p.layerInd));
    Json::AddMember (answer, "penInd", static_cast<int> (p.penInd));
    Json::AddMember (answer, "snowProtectionCode", p.snowProtectionCode);
    Json::AddMember (answer, "isVistal", p.isVistal);
    Json::AddMember (answer, "surface", p.surface);
    Json::AddMember (answer, "angle", p.angle);
    Json::AddMember (answer, "ridgeTypeCode", p.ridgeTypeCode);
    Json::AddMember (answer, "ridgeColor", p.ridgeColor);
    Json::AddMember (answer, "isValley", p.isValley);
    Json::AddMember (answer, "valleyColor", p.valleyColor);
    Json::AddMember (answer, "bondCode", p.bondCode);
    Json::AddMember (answer, "autoAccessories", p.autoAccessories);
    // Sent in the unit TileSettings reads, so the page can return the number unchanged: 0.3 m goes
    // out as 300.
    Json::AddMember (answer, "tileWidth", Millimetres (p.tileWidth));
    Json::AddMember (answer, "tileHeight", Millimetres (p.tileHeight));
    Json::AddMember (answer, "mode", static_cast<int> (p.mode));
    return Json::Stringify (answer);
}

std::string AccessoryInitAnswer (const BrowserAccessoryParams& p)
{
    rapidjson::MemoryPoolAllocator<> allocator (AnswerChunk);
    rapidjson::Document answer (rapidjson::kObjectType, &allocator);
    Json::AddMember (answer, "tileFamily", p.tileFamily);
    Json::AddMember (answer, "tileColor", p.tileColor);
    Json::AddMember (answer, "surface", p.surface);
    Json::AddMember (answer, "accTypeInd", static_cast<int> (p.accTypeInd));
    Json::AddMember (answer, "accColor", static_cast<int> (p.accColor));
    return Json::Stringify (answer);
}

std::string DeleteListAnswer (const BrowserAccessoryParams& p)
{
    static const char NoName[1] = "";
    rapidjson::MemoryPoolAllocator<> allocator (AnswerChunk);
    rapidjson::Document answer (rapidjson::kArrayType, &allocator);
    // The index is the position in codes, so two accessories with the same code remain distinct
    // entries. Without accessories the answer is an empty array.
    for (size_t i = 0; i < p.codes.size (); ++i) {
        rapidjson::Value entry (rapidjson::kObjectType);
        Json::AddMember (entry, "tileFamily", p.tileFamily, allocator);
        Json::AddMember (entry, "index", static_cast<int> (i), allocator);
        Json::AddMember (entry, "code", p.codes[i], allocator);
        Json::AddMember (entry, "name", NoName, allocator);
        Json::AddMember (entry, "checked", false, allocator);
        // PushBack moves the entry and leaves it null. What the entry holds must come from the
        // allocator of the whole answer, as it is used until Stringify has run.
        answer.PushBack (entry, allocator);
    }
    return Json::Stringify (answer);
}

// Status 0 for every exception, also one thrown after the page was closed: the action
// did not end as the page asked.
int BrowserCommands::MessageToAddon (const GS::Guid& dlgGuid, const rapidjson::Document& command,
                                     std::string& response, std::string& errorText)
{
    try {
        // The temporary Request lasts until Dispatch returns, which is as long as any handler
        // needs it.
        return Dispatch (Request {dlgGuid, command, response, errorText});
    } catch (const std::exception& e) {
        return Fatal (response, errorText, FatalError, e.what ());
    } catch (...) {
        return Fatal (response, errorText, UnknownFatalError, UnknownFatalError);
    }
}

} // namespace vemrox

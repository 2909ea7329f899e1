/*
 * Replaces five entries of the host's function table with functions that answer from one shared
 * Fakes object, so a test decides what the host finds, refuses or reports. Install resets that
 * object, copies the current table into real for pass-through calls, applies the patch and then
 * sets the request tap. Tests edit the state, fire events at the captured handlers and read back
 * the recorded requests. Install has to run before GuidOf or any attribute listing, since both
 * call through real.
 */
#include "PushFakes.hpp"

#include <stdexcept>

#include "BrowserObservers.hpp"
#include "api/FunctionTable.hpp"

namespace pushtest {

namespace {

// Pen tables come from the fakes, other types from the saved real table. The array is emptied
// first because Push appends.
GSErrCode AttributesByType (API_AttrTypeID type, GS::Array<API_Attribute>& attributes)
{
    if (type != API_PenTableID)
        return TheFakes ().real.ACAPI_Attribute_GetAttributesByType (type, attributes);
    attributes.Clear ();
    for (const API_Attribute& table : TheFakes ().penTables)
        attributes.Push (table);
    return NoError;
}

GSErrCode Search (API_Attr_Head* head)
{
    Fakes& fakes = TheFakes ();
    // Counted before the throw and the lookups, so failed searches count too.
    ++fakes.searchCalls;
    if (fakes.searchThrows)
        throw std::runtime_error ("the attribute search broke");
    // Checked before the lists are walked, because a real attribute marked as gone is still listed
    // by the host.
    if (fakes.gone.count (head->guid) != 0)
        return APIERR_BADID;
    for (API_AttrTypeID type : {API_LayerID, API_LinetypeID, API_FilltypeID, API_CompWallID, API_MaterialID,
                                API_ProfileID, API_BuildingMaterialID, API_PenTableID}) {
        GS::Array<API_Attribute> list;
        AttributesByType (type, list);
        for (const API_Attribute& attribute : list)
            if (attribute.header.guid == head->guid) {
                *head = attribute.header;
                return NoError;
            }
    }
    return APIERR_BADID;
}

GSErrCode GetFolder (API_AttributeFolder& folder)
{
    const auto it = TheFakes ().folders.find (folder.guid);
    if (it == TheFakes ().folders.end ())
        return APIERR_BADID;
    folder = it->second;
    return NoError;
}

// Ownership moves on success only: a refused name returns before the move, leaving the caller's
// handler and id as they were. A second registration under the same name replaces the first
// handler and its id.
GSErrCode Register (std::unique_ptr<API_IEventHandler>&& handler, API_Guid& id)
{
    Fakes& fakes = TheFakes ();
    ++fakes.registrations;
    const std::string name = handler->GetName ().ToUTF8 ();
    if (fakes.refused.count (name) != 0)
        return APIERR_GENERAL;
    id = GSGuid2APIGuid (GS::Guid::Generate ());
    fakes.ids[name] = id;
    fakes.handlers[name] = std::move (handler);
    return NoError;
}

GSErrCode Unregister (const API_Guid& id)
{
    Fakes& fakes = TheFakes ();
    for (auto it = fakes.ids.begin (); it != fakes.ids.end (); ++it)
        if (it->second == id) {
            // The timer state is read at this moment so a test can check whether the timer was
            // stopped before or after its handler went.
            fakes.unregistered.emplace_back (it->first, vemrox::BrowserObservers::IsTimerRunning ());
            fakes.handlers.erase (it->first);
            // Goes last, since the two lines above still read the name through the iterator.
            fakes.ids.erase (it);
            return NoError;
        }
    return APIERR_BADID;
}

} // namespace

Fakes& TheFakes ()
{
    static Fakes fakes;
    return fakes;
}

void Install (testhost::HostTablePatch& patch)
{
    Fakes& fakes = TheFakes ();
    fakes = Fakes ();
    // Taken after the reset, which would wipe it, and before Apply. If real held AttributesByType,
    // its pass-through would call itself without end.
    fakes.real = host::GetFunctionTable ();
    HostFunctionTable& table = patch.Table ();
    table.ACAPI_Attribute_GetAttributesByType = &AttributesByType;
    table.ACAPI_Attribute_Search = &Search;
    table.ACAPI_Attribute_GetFolder = &GetFolder;
    table.ACAPI_Notification_RegisterEventHandler = &Register;
    table.ACAPI_Notification_UnregisterEventHandler = &Unregister;
    patch.Apply ();
    vemrox::PipeClient::SetRequestTap ([] (const vemrox::PipeClient& channel, const vemrox::CadRequest& request) {
        TheFakes ().sent.push_back ({channel.GetBridgeName ().ToUTF8 (), request.GetType (), request.GetObject ()});
    });
}

void Uninstall ()
{
    vemrox::PipeClient::SetRequestTap (nullptr);
    TheFakes ().handlers.clear ();
}

API_Attribute PenTable (const char* guid, bool inEffect)
{
    API_Attribute table;
    std::memset (static_cast<void*> (&table), 0, sizeof (table));
    table.header.typeID = API_PenTableID;
    table.header.guid = APIGuidFromString (guid);
    table.penTable.inEffect = inEffect;
    return table;
}

// Asks the real table directly, so faked pen tables and the gone set play no part. The first match
// wins.
API_Guid GuidOf (API_AttrTypeID type, const std::string& name)
{
    GS::Array<API_Attribute> list;
    TheFakes ().real.ACAPI_Attribute_GetAttributesByType (type, list);
    for (const API_Attribute& attribute : list) {
        const std::string attributeName (attribute.header.name);
        if (attributeName == name)
            return attribute.header.guid;
    }
    return APINULLGuid;
}

std::string GuidText (const API_Guid& guid)
{
    return APIGuidToString (guid).ToUTF8 ();
}

void Fire (const std::string& handler, API_HandlerEventKind kind, const GS::HashSet<API_Guid>& guids)
{
    const auto it = TheFakes ().handlers.find (handler);
    // A failed assertion leaves Fire, not the calling test, which carries on with the failure
    // recorded.
    ASSERT_NE (it, TheFakes ().handlers.end ()) << handler << " is not registered";
    it->second->Dispatch (API_HandlerEvent {kind, guids});
}

std::vector<Sent> TakeSent ()
{
    std::vector<Sent> sent = std::move (TheFakes ().sent);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    TheFakes ().sent.clear ();
    return sent;
}

} // namespace pushtest

/*
 * Passes attribute and folder changes from the host on to the browser pages. Two event handlers,
 * registered by Init and removed by UnRegister, write a report of each event and put its GUIDs
 * into the PushQueue; they send nothing themselves. The other half turns GUIDs into JSON and sends
 * it through every channel that BrowserObservers knows. Attribute records and full updates are
 * built anew for each channel because each has its own icons table, while a folder update is one
 * text for all of them.
 */
#include "AttributeEventObserver.hpp"

#include <memory>
#include <unordered_set>

#include "AttributesCollection.hpp"
#include "AttributesCollector.hpp"
#include "BrowserObservers.hpp"
#include "PushQueue.hpp"
#include "PushReports.hpp"
#include "ResourceIds.hpp"
#include "attributes/AttributeCatalogue.hpp"
#include "attributes/AttributeJsonValues.hpp"
#include "attributes/IconBudget.hpp"
#include "generic/Notification.hpp"
#include "utils/JsonWriters.hpp"

namespace vemrox {

// An empty id means that the handler is not registered; Register and UnRegister below go by this
// alone.
std::optional<API_Guid> AttributeEventObserver::m_attributeEventHandlerId;
std::optional<API_Guid> AttributeEventObserver::m_attributeFolderEventHandlerId;

namespace {

// The numbers are offsets from the first report item, so the created, modified and deleted
// headings must follow each other in this order. A deletion uses firstItem + 2.
enum class Event { Created = 0, Modified = 1, Deleted = 2 };

// The heading, then each GUID of the event on its own line.
void WriteReport (short firstItem, Event event, const GS::HashSet<API_Guid>& guids)
{
    PushReports::Write (PushReports::Text (static_cast<short> (firstItem + static_cast<short> (event))) + "\n");
    for (const API_Guid& guid : guids)
        PushReports::Write (GS::UniString ("  - ") + GS::UniString::FromUTF8 (Attribute::GuidText (guid)) + "\n");
}

class AttributeEventHandler : public API_IAttributeEventHandler {
public:
    void OnCreated (const GS::HashSet<API_Guid>& guids) override { Handle (Event::Created, PushQueue::Kind::Created, guids); }
    void OnModified (const GS::HashSet<API_Guid>& guids) override { Handle (Event::Modified, PushQueue::Kind::Modified, guids); }
    void OnDeleted (const GS::HashSet<API_Guid>& guids) override { Handle (Event::Deleted, PushQueue::Kind::Deleted, guids); }

private:
    // Takes both an Event, which picks the heading, and a Kind, which tells the queue what to do
    // with the GUIDs.
    static void Handle (Event event, PushQueue::Kind kind, const GS::HashSet<API_Guid>& guids)
    {
        WriteReport (PushAttributesCreatedItem, event, guids);
        PushQueue::Queue (kind, guids);
    }
};

class AttributeFolderEventHandler : public API_IAttributeFolderEventHandler {
public:
    void OnCreated (const GS::HashSet<API_Guid>& guids) override { Handle (Event::Created, guids); }
    void OnModified (const GS::HashSet<API_Guid>& guids) override { Handle (Event::Modified, guids); }
    void OnDeleted (const GS::HashSet<API_Guid>& guids) override { Handle (Event::Deleted, guids); }

private:
    // All three events go into the queue as Folders; only the report still tells them apart.
    static void Handle (Event event, const GS::HashSet<API_Guid>& guids)
    {
        WriteReport (PushFoldersCreatedItem, event, guids);
        PushQueue::Queue (PushQueue::Kind::Folders, guids);
    }
};

// Registers a handler once: with an id already present it answers NoError and leaves the existing
// registration alone.
template <typename Handler>
GSErrCode Register (std::optional<API_Guid>& id)
{
    if (id.has_value ())
        return NoError;
    // The optional needs a value before *id is handed over, as an empty one must not be
    // dereferenced.
    id = APINULLGuid;
    // The host takes the handler over; one it leaves with us goes here.
    std::unique_ptr<API_IEventHandler> handler = std::make_unique<Handler> ();
    const GSErrCode err = Notification::RegisterEventHandler (handler, *id);
    // Without this reset the id would still count as registered, and a later call would skip the
    // handler instead of trying again.
    if (err != NoError)
        id.reset ();
    return err;
}

// The id is cleared whatever the host answers, so a second call does nothing and Register can run
// again.
void UnRegister (std::optional<API_Guid>& id)
{
    if (id.has_value ())
        Notification::UnRegisterEventHandler (*id);
    id.reset ();
}

void SendToEveryPage (CadRequestType type, const std::string& text)
{
    BrowserObservers::ForEachChannel ([type, &text] (PipeClient& channel) {
        channel.SendRequest (CadRequest (CadRequestTarget::Page, type, text));
    });
}

} // namespace

// Stops at the first error. If only the folder handler fails, the attribute handler stays
// registered, and another call skips it and tries the folders again.
GSErrCode AttributeEventObserver::Init ()
{
    const GSErrCode err = RegisterAttributeHandler ();
    if (err != NoError)
        return err;
    return RegisterAttributeFolderHandler ();
}

GSErrCode AttributeEventObserver::RegisterAttributeHandler ()
{
    return Register<AttributeEventHandler> (m_attributeEventHandlerId);
}

GSErrCode AttributeEventObserver::RegisterAttributeFolderHandler ()
{
#if HOST_HAS_ATTRIBUTE_FOLDERS
    return Register<AttributeFolderEventHandler> (m_attributeFolderEventHandlerId);
#else
    return NoError;    // no folders, no folder events
#endif
}

void AttributeEventObserver::UnRegister ()
{
    // The namespace has to be written out: inside the class the plain name finds the member
    // function, which takes no argument.
    vemrox::UnRegister (m_attributeEventHandlerId);
    vemrox::UnRegister (m_attributeFolderEventHandlerId);
}

// Queues the pen table as one modified attribute, the same way as a host event but without a
// report.
void AttributeEventObserver::PenChange (const API_Guid& penTableGuid)
{
    PushQueue::Queue (PushQueue::Kind::Modified, std::vector<API_Guid> {penTableGuid});
}

void AttributeEventObserver::ModifyAttributes (const GS::HashSet<API_Guid>& guids)
{
    SendAttributesToBrowser (guids, CadRequestType::ModifyAttributes);
}

void AttributeEventObserver::NewAttributes (const GS::HashSet<API_Guid>& guids)
{
    SendAttributesToBrowser (guids, CadRequestType::NewAttributes);
}

void AttributeEventObserver::DeleteAttributes (const GS::HashSet<API_Guid>& guids)
{
    SendAttributesToBrowser (guids, CadRequestType::DeleteAttributes);
}

// Sends the records first. A modification is then followed by a full update for the types the
// collection names for regeneration.
void AttributeEventObserver::SendAttributesToBrowser (const GS::HashSet<API_Guid>& guids, CadRequestType type)
{
    std::vector<API_Guid> ordered;
    for (const API_Guid& guid : guids)
        ordered.push_back (guid);
    const GS::HashSet<API_AttrTypeID> regenerate = SendRecords (ordered, type);
    if (type == CadRequestType::ModifyAttributes)
        SendUpdateAll (regenerate);
}

// The attributes are collected once, while the text is made for each channel with that channel's
// icons table. Only a modification hands types back; new and deleted attributes give an empty set.
GS::HashSet<API_AttrTypeID> AttributeEventObserver::SendRecords (const std::vector<API_Guid>& guids, CadRequestType type)
{
    AttributesCollection collection (type == CadRequestType::DeleteAttributes);
    for (const API_Guid& guid : guids)
        collection.Add (guid);
    BrowserObservers::ForEachChannel ([type, &collection] (PipeClient& channel) {
        // Each channel gets a scope of its own, which lasts until its request has been handed
        // over.
        Attribute::IconBudgetScope budget;
        const std::string text = collection.GetTypesResult (channel.GetAttrIconsTable ());
        // A channel with nothing to report gets no request at all.
        if (!text.empty ())
            channel.SendRequest (CadRequest (CadRequestTarget::Page, type, text));
    });
    return type == CadRequestType::ModifyAttributes ? collection.RegenerationTypes () : GS::HashSet<API_AttrTypeID> ();
}

// One collector serves all channels. GenerateData has to run before ToString for each of them,
// since the data depends on the channel's icons table.
void AttributeEventObserver::SendUpdateAll (const GS::HashSet<API_AttrTypeID>& types)
{
    AttributesCollector collector (types);
    BrowserObservers::ForEachChannel ([&collector] (PipeClient& channel) {
        Attribute::IconBudgetScope budget;
        collector.GenerateData (channel.GetAttrIconsTable ());
        channel.SendRequest (CadRequest (CadRequestTarget::Page, CadRequestType::UpdateAllAttributes, collector.ToString ()));
    });
}

// Does the same as SendUpdateAll but leaves the choice of types to the collector's default.
void AttributeEventObserver::SendUpdateAllOfTheirKinds ()
{
    AttributesCollector collector;
    BrowserObservers::ForEachChannel ([&collector] (PipeClient& channel) {
        Attribute::IconBudgetScope budget;
        collector.GenerateData (channel.GetAttrIconsTable ());
        channel.SendRequest (CadRequest (CadRequestTarget::Page, CadRequestType::UpdateAllAttributes, collector.ToString ()));
    });
}

void AttributeEventObserver::SendFoldersToBrowser (const GS::HashSet<API_Guid>& guids)
{
    std::vector<API_Guid> ordered;
    for (const API_Guid& guid : guids)
        ordered.push_back (guid);
    SendFoldersToBrowser (ordered);
}

// Works out which attribute types the given folders belong to and sends all folders of those
// types, not just the changed ones. Three GUIDs of which two share a type give an array of two
// objects.
void AttributeEventObserver::SendFoldersToBrowser (const std::vector<API_Guid>& guids)
{
    std::vector<API_AttrTypeID> types;
    for (const API_Guid& guid : guids) {
        API_AttributeFolder folder;
        folder.typeID = API_ZombieAttrID;
        folder.guid = guid;
        // The folder is looked up by its GUID with a placeholder type, and the type is read from
        // the record afterwards. A GUID the host does not resolve adds no type.
        if (ACAPI_Attribute_GetFolder (folder) != NoError)
            continue;
        // A linear search keeps the types unique and in the order in which they were first met.
        bool known = false;
        for (API_AttrTypeID type : types)
            known = known || type == folder.typeID;
        if (!known)
            types.push_back (folder.typeID);
    }
    rapidjson::StringBuffer buffer (nullptr, json::BufferCapacity);
    json::CompactWriter writer (buffer);
    bool wrote = false;
    writer.StartArray ();
    for (API_AttrTypeID type : types) {
        Attribute::FolderList folders;
        // Checked before the object is opened, so a type that cannot be read leaves no
        // half-written entry in the JSON.
        if (Attribute::GetAttributeFoldersWithContent (type, folders) != NoError)
            continue;
        writer.StartObject ();
        writer.Key ("typeID");
        writer.Int (Attribute::ToAttributeType (type));
        writer.Key ("folders");
        writer.StartArray ();
        for (const Attribute::AttributeFolderWithContent& folder : folders)
            folder.Serialize (writer);
        writer.EndArray ();
        writer.EndObject ();
        wrote = true;
    }
    writer.EndArray ();
    // If no type was written the text is just an empty array, and no page is bothered with it.
    if (wrote)
        SendToEveryPage (CadRequestType::UpdateAttributesFolder, std::string (buffer.GetString (), buffer.GetSize ()));
}

} // namespace vemrox

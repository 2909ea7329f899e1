// The host's attribute and attribute-folder events, told to the open pages: the events
// are reported, queued, and pushed at the next idle moment (PushQueue).
#pragma once

#include <optional>
#include <vector>

#include "ACAPinc.h"
#include "CadRequest.hpp"
#include "GSHashSet.hpp"

namespace vemrox {

class AttributeEventObserver {
public:
    // Registers the attribute handler, then the folder handler; the first failure's code.
    // A handler that is registered already is left as it is.
    static GSErrCode Init ();
    static GSErrCode RegisterAttributeHandler ();
    static GSErrCode RegisterAttributeFolderHandler ();
    // At unload: every registered handler is unregistered.
    static void UnRegister ();

    // The pen table in effect changed: queued as a modification of that table.
    static void PenChange (const API_Guid& penTableGuid);
    // Pushed at once.
    static void ModifyAttributes (const GS::HashSet<API_Guid>& guids);
    static void NewAttributes (const GS::HashSet<API_Guid>& guids);
    static void DeleteAttributes (const GS::HashSet<API_Guid>& guids);
    // Every page gets the attributes it asked for (type 2, 3 or 4); a modification is
    // followed by an update-all of the kinds that show what changed.
    static void SendAttributesToBrowser (const GS::HashSet<API_Guid>& guids, CadRequestType type);
    // Every page gets the folder trees of the kinds whose folders the host still finds.
    static void SendFoldersToBrowser (const GS::HashSet<API_Guid>& guids);
    static void SendFoldersToBrowser (const std::vector<API_Guid>& guids);

    // The parts of a push. SendRecords pushes one request of the type to every page that
    // asked for one of the attributes (deletions and pens go to every page) and answers
    // the kinds to send again after a modification (none for other types).
    static GS::HashSet<API_AttrTypeID> SendRecords (const std::vector<API_Guid>& guids, CadRequestType type);
    // Every page gets an update-all (type 7) of those of the kinds it asked for; "{}" when
    // it asked for none of them.
    static void SendUpdateAll (const GS::HashSet<API_AttrTypeID>& types);
    // Every page gets an update-all of every kind it asked for.
    static void SendUpdateAllOfTheirKinds ();

    static std::optional<API_Guid> m_attributeEventHandlerId;
    static std::optional<API_Guid> m_attributeFolderEventHandlerId;
};

} // namespace vemrox

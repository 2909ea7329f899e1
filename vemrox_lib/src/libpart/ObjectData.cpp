/*
 * Opens the host's object settings dialog on a chosen library part and hands back the element and
 * parameters the user settled on. The part is first written into the object tool's defaults, then
 * the toolbox is switched to objects, and only then is the dialog shown. The dialog's record ends
 * up in an ObjectData, whose shared VX_AddParT frees the parameter list when the last holder goes.
 */
#include "libpart/ObjectData.hpp"

#include <cstring>
#include <stdexcept>

#include "generic/Environment.hpp"
#include "generic/Interface.hpp"
#include "libpart/LibraryManager.hpp"
#include "libpart/LibraryPart.hpp"

VX_AddParT::VX_AddParT (API_AddParType** params) :
    params (params)
{
}

VX_AddParT::~VX_AddParT ()
{
    ACAPI_DisposeAddParHdl (&params);
}

ObjectData::ObjectData (API_Element element, std::shared_ptr<VX_AddParT> params) :
    element (element),
    params (std::move (params))
{
}

ObjectData::ObjectData (API_ObjectSettingsPars& settings) :
    element (settings.element),
    params (std::make_shared<VX_AddParT> (settings.addPars))
{
    settings.addPars = nullptr;
}

int ContextSensitive_Command (const GS::UniString& undoString, const std::function<int ()>& command)
{
    // The command's int is passed on as the host's error code, so success has to be NoError.
    return ACAPI_CallUndoableCommand (undoString, [&command] () -> GSErrCode { return command (); });
}

namespace vemrox {

std::shared_ptr<ObjectData> OpenLibpartBrowser (const GS::UniString& libPartGuid, bool samePartRequired)
{
    API_LibPart libPart;
    LibraryManager::SearchByGuid (libPart, libPartGuid, false, false, false);

    API_Element element;
    std::memset (static_cast<void*> (&element), 0, sizeof (element));
    element.header.type = API_ElemType (API_ObjectID);
    if (ACAPI_Element_GetDefaults (&element, nullptr) != NoError)
        throw std::exception ();

    double a = 0.0, b = 0.0;
    int count = 0;
    API_AddParType** params = nullptr;
    LibraryPart::GetParameters (libPart.index, a, b, count, params);

    API_Element mask;
    std::memset (static_cast<void*> (&mask), 0, sizeof (mask));
    element.object.libInd = libPart.index;
    element.object.xRatio = a;
    element.object.yRatio = b;
    // Of the element's fields only these three are marked for change; the others keep their
    // defaults.
    ACAPI_ELEMENT_MASK_SET (mask, API_ObjectType, libInd);
    ACAPI_ELEMENT_MASK_SET (mask, API_ObjectType, xRatio);
    ACAPI_ELEMENT_MASK_SET (mask, API_ObjectType, yRatio);
    API_ElementMemo memo;
    std::memset (static_cast<void*> (&memo), 0, sizeof (memo));
    memo.params = params;
    ACAPI_Element_ChangeDefaults (&element, &memo, &mask);
    // memo.params holds the same handle, so the list can be freed only after the defaults were
    // changed.
    ACAPI_DisposeAddParHdl (&params);

    Environment::SetToolBoxMode (API_ObjectID);
    API_ObjectSettingsPars settings;
    if (Interface::ShowObjectSettings (settings, API_ObjectID) != NoError)
        throw std::logic_error ("The process is interrupted!");
    if (samePartRequired && settings.element.object.libInd != libPart.index) {
        // No ObjectData owns this list yet, so it has to be freed by hand before the throw.
        ACAPI_DisposeAddParHdl (&settings.addPars);
        throw std::logic_error ("Please use the complex element!");
    }
    return std::make_shared<ObjectData> (settings);
}

} // namespace vemrox

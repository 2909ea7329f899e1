// Owners of parameter lists, object elements with their parameters, the object
// settings dialog opened on one library part, and one undoable host command.
#pragma once

#include <functional>
#include <memory>

#include "ACAPinc.h"

// Owns one parameter list and frees it with ACAPI_DisposeAddParHdl.
class VX_AddParT {
public:
    explicit VX_AddParT (API_AddParType** params);
    ~VX_AddParT ();
    VX_AddParT (const VX_AddParT&) = delete;
    VX_AddParT& operator= (const VX_AddParT&) = delete;

    API_AddParType** Get () const { return params; }

private:
    API_AddParType** params;
};

// An object element and a shared owner of its parameter list.
class ObjectData {
public:
    ObjectData (API_Element element, std::shared_ptr<VX_AddParT> params);
    // Takes over the settings record's parameter list: the record's pointer is nulled so
    // that nobody frees the list twice.
    explicit ObjectData (API_ObjectSettingsPars& settings);

    API_Element                 element;
    std::shared_ptr<VX_AddParT> params;
};

// Runs the command inside one undoable host command and returns the host's result.
int ContextSensitive_Command (const GS::UniString& undoString, const std::function<int ()>& command);

namespace vemrox {

// Makes the library part of that GUID text the object tool's default, opens the object
// settings dialog and returns what the user chose. Throws std::exception when the
// object defaults cannot be read, std::logic_error "The process is interrupted!" when
// the dialog fails or is cancelled, and std::logic_error "Please use the complex
// element!" when the same part is required and another one was chosen.
std::shared_ptr<ObjectData> OpenLibpartBrowser (const GS::UniString& libPartGuid, bool samePartRequired);

} // namespace vemrox

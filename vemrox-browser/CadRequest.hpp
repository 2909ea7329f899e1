// A push from the add-on to an open page: call one of the page's functions with an
// object, or act on the web view.
#pragma once

#include <string>

#include "GSRoot.hpp"

namespace vemrox {

enum class CadRequestTarget : Int32 {
    Page = 1,
    Window = 2
};

enum class CadRequestType : Int32 {
    SetUnit = 1,
    ModifyAttributes = 2,
    NewAttributes = 3,
    DeleteAttributes = 4,
    UpdateAttributesFolder = 5,
    RemoveAllAttributes = 6,
    UpdateAllAttributes = 7,
    LoadUrl = 10,
    Reload = 11
};

class CadRequest {
public:
    CadRequest (CadRequestTarget target, CadRequestType type);
    // The object is a JSON object text; its line feeds are dropped.
    CadRequest (CadRequestTarget target, CadRequestType type, const std::string& object);

    const GS::Guid& GetId () const { return id; }
    CadRequestTarget GetTarget () const { return target; }
    CadRequestType GetType () const { return type; }
    const std::string& GetObject () const { return object; }
    void SetObject (const std::string& newObject);

private:
    GS::Guid id;
    CadRequestTarget target;
    CadRequestType type;
    std::string object;
};

// A copy of the text without every occurrence of `c`.
std::string RemoveChar (const std::string& text, char c);

} // namespace vemrox

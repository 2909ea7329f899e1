/*
 * Looks up a kind of attribute by name in a fixed table and hands its catalogue to a callback as
 * JSON text. Each table row pairs a name with a reader of one common signature, so the entry
 * function treats pens, layers and the kinds with icons alike. Control runs from the lookup
 * through the optional icon sizes to the reader, and the callback is reached only after a read
 * without error.
 */
#include "Services/AttributeCatalogueEntry.hpp"

#include <cstring>
#include <new>
#include <string>

#include "Services/IconSizesReader.hpp"
#include "attributes/AttributeCatalogue.hpp"
#include "attributes/AttributeJson.hpp"
#include "attributes/IconBudget.hpp"

namespace vemrox {

namespace {

using Attribute::IconRequests;

typedef GSErrCode (*CatalogueRead) (const IconRequests* requests, std::string& text);

// Read is a template argument, not a call argument, so each instance has the plain CatalogueRead
// signature and fits the Kinds table. A failed read leaves `text` untouched.
template <typename Data, GSErrCode (*Read) (Data&, const IconRequests*)>
GSErrCode ReadWithIcons (const IconRequests* requests, std::string& text)
{
    Data data;
    const GSErrCode err = Read (data, requests);
    if (err == NoError)
        text = data.ToString ();
    return err;
}

GSErrCode ReadPens (const IconRequests*, std::string& text)
{
    GS::Array<Attribute::Pen> pens;
    const GSErrCode err = Attribute::GetPens (pens);
    if (err == NoError)
        text = Attribute::ToString (pens);
    return err;
}

// Layers are never drawn.
GSErrCode ReadLayers (const IconRequests*, std::string& text)
{
    Attribute::LayerData data;
    const GSErrCode err = Attribute::GetLayersWithFolders (data);
    if (err == NoError)
        text = data.ToString ();
    return err;
}

struct Kind {
    const char*   name;
    bool          readsIconSizes;
    CatalogueRead read;
};

// Names are matched exactly, case included, so "Pens" finds nothing. The flag decides whether the
// icon sizes are read at all for the kind.
const Kind Kinds[] = {
    {"pens", false, ReadPens},
    {"layers", false, ReadLayers},
    {"lines", true, ReadWithIcons<Attribute::LinetypeData, Attribute::GetLinetypesWithFolders>},
    {"fills", true, ReadWithIcons<Attribute::FilltypeData, Attribute::GetFilltypesWithFolders>},
    {"composites", true, ReadWithIcons<Attribute::CompositeData, Attribute::GetCompositesWithFolders>},
    {"materials", true, ReadWithIcons<Attribute::MaterialData, Attribute::GetMaterialsWithFolders>},
    {"buildingMaterials", true, ReadWithIcons<Attribute::BuildingMaterialData, Attribute::GetBuildingMaterialsWithFolders>},
    {"profiles", true, ReadWithIcons<Attribute::ProfileData, Attribute::GetProfilesWithFolders>},
};

const Kind* KindNamed (const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const Kind& kind : Kinds)
        if (std::strcmp (kind.name, name) == 0)
            return &kind;
    return nullptr;
}

} // namespace

} // namespace vemrox

int ArdenoDebug_AttributeCatalogue (const char* kindName, const char* iconSizes, size_t length,
                                    void (*answer) (const char* text, size_t length, void* context), void* context)
{
    const vemrox::Kind* kind = vemrox::KindNamed (kindName);
    if (kind == nullptr)
        return APIERR_BADPARS;
    // Nothing may leave through the host's C call.
    try {
        // Stays alive until the try block ends, so it spans the reading of the sizes, the
        // catalogue read and the callback.
        vemrox::Attribute::IconBudgetScope budget;
        vemrox::Attribute::IconRequests requests;
        // As a page's command: the requests are passed on only when an array was read.
        const bool passOn = kind->readsIconSizes && vemrox::ReadIconSizesText (iconSizes, length, requests);
        std::string text;
        // Null means that no requests were passed on, which is not the same as an empty list: a
        // JSON text of [] still arrives as a pointer.
        const GSErrCode err = kind->read (passOn ? &requests : nullptr, text);
        // The text is local to this call, so a callback that wants to keep it must copy it.
        if (err == NoError && answer != nullptr)
            answer (text.data (), text.size (), context);
        return err;
    } catch (const std::bad_alloc&) {
        return APIERR_MEMFULL;
    } catch (...) {
        return APIERR_GENERAL;
    }
}

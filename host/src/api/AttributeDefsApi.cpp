// Attribute definitions: composite skins and separator lines, line type dashes and
// items, profile drawings, and their release; display priorities.
#include "api/HostImpl.hpp"
#include "api/TypedHandles.hpp"

#include <cstring>

#include "ProfileVectorImage.hpp"
#include "project/Project.hpp"

namespace {

// A block of n records, or null for none; false when memory runs out.
template <typename T>
bool Allocate (T**& handle, size_t n)
{
    // Set to null first, so that a count of 0 and a failed allocation both leave the caller a
    // handle that can be released. Null together with true means that there are no records.
    handle = nullptr;
    if (n == 0)
        return true;
    handle = host::AllocHandle<T> (n);
    return handle != nullptr;
}

GSErrCode PutSkins (const host::Composite& c, API_CWallComponent**& skins, API_CWallLineComponent**& lines)
{
    const std::vector<host::CompositeLine> separators = c.Lines ();
    // If the second allocation fails, the skins stay allocated in their handle; the callers of
    // PutDefinition release them when they see the error.
    if (!Allocate (skins, c.skins.size ()) || !Allocate (lines, separators.size ()))
        return APIERR_MEMFULL;
    for (size_t i = 0; i < c.skins.size (); ++i) {
        const host::Skin& s = c.skins[i];
        (*skins)[i] = {API_AttributeIndex (s.buildingMaterial), s.thickness, s.framePen, s.flags};
    }
    for (size_t i = 0; i < separators.size (); ++i)
        (*lines)[i] = {API_AttributeIndex (separators[i].lineType), separators[i].pen};
    return NoError;
}

GSErrCode PutLineItems (const host::LineType& l, API_DashItems**& dashes, API_LineItems**& items)
{
    // A line type of another kind leaves both handles null, as PutDefinition zeroed them, and
    // still counts as success.
    if (l.kind == host::DashedLine) {
        if (!Allocate (dashes, l.dashes.size ()))
            return APIERR_MEMFULL;
        for (size_t i = 0; i < l.dashes.size (); ++i)
            (*dashes)[i] = {l.dashes[i].dash, l.dashes[i].gap};
    } else if (l.kind == host::SymbolLine) {
        if (!Allocate (items, l.items.size ()))
            return APIERR_MEMFULL;
        for (size_t i = 0; i < l.items.size (); ++i) {
            const host::LineItem& s = l.items[i];
            API_LineItems& d = (*items)[i];
            // The number is carried over unchanged, so the stored item types have to be numbered
            // as API_LtypItemID is.
            d.itemType = static_cast<API_LtypItemID> (s.type);
            d.itemCenterOffs = s.centerOffs;
            d.itemLength = s.length;
            d.itemBegPos = {s.begPos.x, s.begPos.y};
            d.itemEndPos = {s.endPos.x, s.endPos.y};
            d.itemRadius = s.radius;
            d.itemBegAngle = s.begAngle;
            d.itemEndAngle = s.endAngle;
        }
    }
    return NoError;
}

// The drawing of a profile: one hatch record per part, contours closed, numbered from 1.
ProfileVectorImage* ImageOf (const host::Profile& p)
{
    // The caller owns the image; GetDefExt hands it on in the definition, and
    // ACAPI_DisposeAttrDefsHdlsExt deletes it.
    auto* image = new ProfileVectorImage;
    for (const host::ProfileHatch& h : p.hatches) {
        HatchObject hatch;
        hatch.buildMatIdx = API_AttributeIndex (h.buildingMaterial);
        hatch.contPen = h.contourPen;
        hatch.core = h.core;
        // A placeholder for the unused entry 0. With it GetCoordCount, the size less one, is also
        // the index of the last coordinate.
        hatch.coords.Push ({0.0, 0.0});
        hatch.contourEnds.Push (0);
        for (const std::vector<host::Point2>& contour : h.outline.contours) {
            for (const host::Point2& point : contour)
                hatch.coords.Push ({point.x, point.y});
            // Repeating the first point closes the contour, so a contour must have at least one
            // point. A square followed by a triangle takes coordinates 1 to 5 and 6 to 9, which
            // makes contourEnds 0, 5, 9.
            hatch.coords.Push ({contour.front ().x, contour.front ().y});
            hatch.contourEnds.Push (hatch.GetCoordCount ());
        }
        // Arc indices are copied as they are, so the stored outline must already number its
        // vertices from 1 and count the closing points.
        for (const host::PolyArc& arc : h.outline.arcs)
            hatch.arcs.Push ({arc.begIndex, arc.endIndex, arc.angle});
        image->AddHatch (hatch);
    }
    return image;
}

const host::Composite* CompositeOf (API_AttributeIndex index)
{
    // PutDefinition dereferences this result without a test; it relies on Exists having accepted
    // the index first. The same holds for LineTypeOf.
    return host::Project ().Attrs ().composites.Find (index.ToInt32_Deprecated ());
}

const host::LineType* LineTypeOf (API_AttributeIndex index)
{
    return host::Project ().Attrs ().lineTypes.Find (index.ToInt32_Deprecated ());
}

// Whether an attribute of that kind and index exists (definitions of pens and other
// kinds are empty).
bool Exists (API_AttrTypeID typeID, API_AttributeIndex index)
{
    API_Attribute record;
    // Only the type and index are set afterwards; zeroing makes sure the query sees no stray
    // values in the other fields.
    std::memset (static_cast<void*> (&record), 0, sizeof (record));
    record.header.typeID = typeID;
    record.header.index = index;
    if (index.ToInt32_Deprecated () == 0)
        return false;
    if (HostImpl::ACAPI_Attribute_Get (&record) != NoError)
        return false;
    // For a material the query can hand over a texture location that the caller owns. Only the
    // existence matters here, so it is deleted at once; otherwise each check of a textured
    // material would leak it.
    if (typeID == API_MaterialID)
        delete record.material.textureLocation;
    return true;
}

// Frees the blocks both kinds of definition hold.
template <typename Defs>
void KillBlocks (Defs& defs)
{
    host::KillHandle (defs.cwall_compItems);
    host::KillHandle (defs.cwall_compLItems);
    host::KillHandle (defs.ltype_dashItems);
    host::KillHandle (defs.ltype_lineItems);
}

// Fills what both kinds of definition hold: a composite's skins and separator lines, a
// line type's dashes or items. The handles belong to the caller.
template <typename Defs>
GSErrCode PutDefinition (API_AttrTypeID typeID, API_AttributeIndex index, Defs& defs)
{
    // Zeroing comes before the first return, so releasing a definition after an error meets null
    // handles and no garbage. It also overwrites handles from an earlier call, so a definition
    // that is used again must be disposed of first.
    std::memset (static_cast<void*> (&defs), 0, sizeof (Defs));
    if (!Exists (typeID, index))
        return APIERR_BADINDEX;
    if (typeID == API_CompWallID)
        return PutSkins (*CompositeOf (index), defs.cwall_compItems, defs.cwall_compLItems);
    if (typeID == API_LinetypeID)
        return PutLineItems (*LineTypeOf (index), defs.ltype_dashItems, defs.ltype_lineItems);
    // Other existing kinds succeed with all handles null. Profiles come this way too; GetDefExt
    // adds their drawing afterwards.
    return NoError;
}

} // namespace

namespace HostImpl {

GSErrCode ACAPI_Attribute_GetDef (API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDef* defs)
{
    if (defs == nullptr)
        return APIERR_BADPARS;
    const GSErrCode err = PutDefinition (typeID, index, *defs);
    // Frees what was allocated before the failure, such as skins whose separator lines found no
    // memory, so the caller has nothing to release after an error.
    if (err != NoError)
        HostImpl::ACAPI_DisposeAttrDefsHdls (defs);
    return err;
}

// As GetDef, and the drawing of a complex profile.
GSErrCode ACAPI_Attribute_GetDefExt (API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDefExt* defs)
{
    if (defs == nullptr)
        return APIERR_BADPARS;
    const GSErrCode err = PutDefinition (typeID, index, *defs);
    // Success means that Exists found the profile, which is what allows the result of Find to be
    // dereferenced.
    if (err == NoError && typeID == API_ProfileID)
        defs->profile_vectorImageItems = ImageOf (*host::Project ().Attrs ().profiles.Find (index.ToInt32_Deprecated ()));
    if (err != NoError)
        HostImpl::ACAPI_DisposeAttrDefsHdlsExt (defs);
    return err;
}

GSErrCode ACAPI_DisposeAttrDefsHdls (API_AttributeDef* defs)
{
    if (defs == nullptr)
        return APIERR_BADPARS;
    KillBlocks (*defs);
    if (defs->fill_lineItems != nullptr)
        BMKillHandle (&defs->fill_lineItems);
    return NoError;
}

GSErrCode ACAPI_DisposeAttrDefsHdlsExt (API_AttributeDefExt* defs)
{
    if (defs == nullptr)
        return APIERR_BADPARS;
    KillBlocks (*defs);
    delete defs->profile_vectorImageItems;
    // With the pointer cleared, disposing of the same definition twice deletes null, which does
    // nothing.
    defs->profile_vectorImageItems = nullptr;
    return NoError;
}

// The priority the user sees: the stored one over 50, rounded down.
GSErrCode ACAPI_Element_Elem2UIPriority (Int32* elemPriority, Int32* uiPriority)
{
    if (elemPriority == nullptr || uiPriority == nullptr)
        return APIERR_BADPARS;
    // Integer division cuts towards zero, so a negative priority with a remainder needs one less:
    // 120 gives 2, -100 gives -2, and -120 gives -2 - 1 = -3. The value is read before the result
    // is written, so both pointers may name the same variable.
    Int32 p = *elemPriority;
    *uiPriority = p / 50 - ((p % 50 != 0 && p < 0) ? 1 : 0);
    return NoError;
}

} // namespace HostImpl

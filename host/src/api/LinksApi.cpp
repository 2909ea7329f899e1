// Directed links between elements, with flags.
#include "api/HostImpl.hpp"

#include "api/ElementRecords.hpp"

namespace HostImpl {

// The project makes the link and decides the outcome; ToApiError turns its result into the error
// code the add-on expects.
GSErrCode ACAPI_ElementLink_Link (const API_Guid& guidLinkFrom, const API_Guid& guidLinkTo, GSFlags linkFlags)
{
    return host::ToApiError (host::Project ().Link (guidLinkFrom, guidLinkTo, linkFlags));
}

GSErrCode ACAPI_ElementLink_Unlink (const API_Guid& guidLinkFrom, const API_Guid& guidLinkTo)
{
    return host::ToApiError (host::Project ().Unlink (guidLinkFrom, guidLinkTo));
}

// The elements linked from the element, in the order the links were made.
GSErrCode ACAPI_ElementLink_GetLinks (const API_Guid& guidLinkFrom, GS::Array<API_Guid>* guidsLinkTo)
{
    // The array is emptied before the element is looked up, so after APIERR_BADID the caller holds
    // an empty list and not the results of an earlier call. An element that exists but has no
    // links gives NoError with an empty list.
    if (guidsLinkTo == nullptr)
        return APIERR_BADPARS;
    guidsLinkTo->Clear ();
    if (host::Project ().Find (guidLinkFrom) == nullptr)
        return APIERR_BADID;
    for (const API_Guid& to : host::Project ().LinksFrom (guidLinkFrom))
        guidsLinkTo->Push (to);
    return NoError;
}

GSErrCode ACAPI_ElementLink_GetLinkFlags (const API_Guid& guidLinkFrom, const API_Guid& guidLinkTo, GSFlags* linkFlags)
{
    if (linkFlags == nullptr)
        return APIERR_BADPARS;
    // The lookup follows the link's direction: a link made from A to B is asked for with A first.
    // When there is none, *linkFlags keeps the caller's value.
    const host::ElementLink* link = host::Project ().FindLink (guidLinkFrom, guidLinkTo);
    if (link == nullptr)
        return APIERR_LINKNOTEXIST;
    *linkFlags = link->flags;
    return NoError;
}

} // namespace HostImpl

/*
 * Forwards library part calls to the host, turning references into pointers and returning its
 * code. The functions hold no state, but the host does, so order matters. Parameters are read and
 * changed between OpenParameters and CloseParameters. A new part starts with Create, gets its
 * sections, and ends with Save.
 */
#include "libpart/LibraryPart.hpp"

namespace vemrox {
namespace LibraryPart {

// The host allocates addPars, so the caller has to dispose of it after use, including the array
// values inside.
GSErrCode GetParameters (int libInd, double& a, double& b, int& addParNum, API_AddParType**& addPars)
{
    return ACAPI_LibraryPart_GetParams (libInd, &a, &b, &addParNum, &addPars);
}

GSErrCode OpenParameters (API_ParamOwnerType& paramOwner)
{
    return ACAPI_LibraryPart_OpenParameters (&paramOwner);
}

// Ends the session begun by OpenParameters. Call it on error paths too, once opening has
// succeeded.
GSErrCode CloseParameters ()
{
    return ACAPI_LibraryPart_CloseParameters ();
}

// Gives the values as they stand in the open session, including earlier ChangeAParameter calls.
// The parameter handle in the record is the caller's to dispose of.
GSErrCode GetActParameters (API_GetParamsType& getParams)
{
    return ACAPI_LibraryPart_GetActParameters (&getParams);
}

GSErrCode GetParameterValues (API_GetParamValuesType& getValues)
{
    return ACAPI_LibraryPart_GetParamValues (&getValues);
}

GSErrCode ChangeAParameter (API_ChangeParamType& changeParam)
{
    return ACAPI_LibraryPart_ChangeAParameter (&changeParam);
}

// sectList is a new handle holding nSection entries, which the caller frees.
GSErrCode GetSectionList (int libInd, int& nSection, API_LibPartSection**& sectList)
{
    return ACAPI_LibraryPart_GetSectionList (libInd, &nSection, &sectList);
}

GSErrCode GetSection (int libInd, API_LibPartSection& section, GSHandle& sectionHdl, GS::UniString* sectionStr,
                      GS::UniString* password)
{
    return ACAPI_LibraryPart_GetSection (libInd, &section, &sectionHdl, sectionStr, password);
}

// Opens a section that is then filled by one or more WriteSection calls and closed by EndSection.
// AddSection does the same in one call when the whole content is at hand.
GSErrCode NewSection (const API_LibPartSection& section)
{
    return ACAPI_LibraryPart_NewSection (&section);
}

GSErrCode EndSection ()
{
    return ACAPI_LibraryPart_EndSection ();
}

GSErrCode AddSection (const API_LibPartSection& section, GSConstHandle sectionHdl, const GS::UniString* sectionStr)
{
    return ACAPI_LibraryPart_AddSection (&section, sectionHdl, sectionStr);
}

// length counts the bytes at data; the content is appended to the section that NewSection opened.
GSErrCode WriteSection (int length, GSConstPtr data)
{
    return ACAPI_LibraryPart_WriteSection (length, data);
}

GSErrCode UpdateSection (int libInd, const API_LibPartSection& section, GSConstHandle sectionHdl,
                         const GS::UniString* sectionStr, const GS::UniString* password)
{
    return ACAPI_LibraryPart_UpdateSection (libInd, &section, sectionHdl, sectionStr, password);
}

GSErrCode GetSectionParamDef (const API_LibPart& libPart, API_AddParType** addPars, double& a, double& b,
                              GSConstHandle sect2DDrawHdl, GSHandle sectHdl, GS::UniString* password)
{
    return ACAPI_LibraryPart_GetSect_ParamDef (&libPart, addPars, &a, &b, sect2DDrawHdl, sectHdl, password);
}

GSErrCode SetDetailsParamDef (const API_LibPart& libPart, GSHandle paramHdl, const API_LibPartDetails& details)
{
    return ACAPI_LibraryPart_SetDetails_ParamDef (&libPart, paramHdl, &details);
}

GSErrCode GetDetails (int libInd, API_LibPartDetails& details)
{
    return ACAPI_LibraryPart_GetDetails (libInd, &details);
}

// The outcome of the comparison comes only as the error code; there is no separate result.
GSErrCode CompareLibPartUnIds (const char* unId1, const char* unId2)
{
    return ACAPI_LibraryPart_CompareLibPartUnIds (unId1, unId2);
}

// A switch in the host, not an operation on one part: it stays as set for later saves, so turn it
// off again afterwards.
GSErrCode OverwriteLibPart (bool overwrite)
{
    return ACAPI_LibraryManagement_OverwriteLibPart (overwrite);
}

GSErrCode Create (const API_LibPart& libPart)
{
    return ACAPI_LibraryPart_Create (&libPart);
}

// The record is not const because the host writes the saved part's index into it.
GSErrCode Save (API_LibPart& libPart)
{
    return ACAPI_LibraryPart_Save (&libPart);
}

GSErrCode Register (API_LibPart& libPart)
{
    return ACAPI_LibraryPart_Register (&libPart);
}

GSErrCode RegisterBuiltInLibrary ()
{
    return ACAPI_AddOnIntegration_RegisterBuiltInLibrary ();
}

// No buffer size is passed, so unId must have room for a full unique id, API_UnIdLen characters.
GSErrCode GetBuiltInLibraryUnID (short templateFileResId, char* unId)
{
    return ACAPI_LibraryPart_GetBuiltInLibpartUnId (templateFileResId, unId);
}

} // namespace LibraryPart
} // namespace vemrox

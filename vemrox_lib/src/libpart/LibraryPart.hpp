// Operations on one library part: default parameters, parameter editing, sections,
// creation and registration. Each forwards to its host function and returns the
// host's error code unchanged.
#pragma once

#include "ACAPinc.h"

namespace vemrox {
namespace LibraryPart {

// The part's default sizes and a new copy of its default parameter list, which the
// caller frees with ACAPI_DisposeAddParHdl.
GSErrCode GetParameters (int libInd, double& a, double& b, int& addParNum, API_AddParType**& addPars);

GSErrCode OpenParameters (API_ParamOwnerType& paramOwner);
GSErrCode CloseParameters ();
GSErrCode GetActParameters (API_GetParamsType& getParams);
GSErrCode GetParameterValues (API_GetParamValuesType& getValues);
GSErrCode ChangeAParameter (API_ChangeParamType& changeParam);

GSErrCode GetSectionList (int libInd, int& nSection, API_LibPartSection**& sectList);
GSErrCode GetSection (int libInd, API_LibPartSection& section, GSHandle& sectionHdl, GS::UniString* sectionStr,
                      GS::UniString* password = nullptr);
GSErrCode NewSection (const API_LibPartSection& section);
GSErrCode EndSection ();
GSErrCode AddSection (const API_LibPartSection& section, GSConstHandle sectionHdl, const GS::UniString* sectionStr);
GSErrCode WriteSection (int length, GSConstPtr data);
GSErrCode UpdateSection (int libInd, const API_LibPartSection& section, GSConstHandle sectionHdl,
                         const GS::UniString* sectionStr, const GS::UniString* password = nullptr);
GSErrCode GetSectionParamDef (const API_LibPart& libPart, API_AddParType** addPars, double& a, double& b,
                              GSConstHandle sect2DDrawHdl, GSHandle sectHdl, GS::UniString* password = nullptr);
GSErrCode SetDetailsParamDef (const API_LibPart& libPart, GSHandle paramHdl, const API_LibPartDetails& details);
GSErrCode GetDetails (int libInd, API_LibPartDetails& details);

// The host's comparison answer: 0 for equal ids.
GSErrCode CompareLibPartUnIds (const char* unId1, const char* unId2);

GSErrCode OverwriteLibPart (bool overwrite);
GSErrCode Create (const API_LibPart& libPart);
GSErrCode Save (API_LibPart& libPart);
GSErrCode Register (API_LibPart& libPart);

GSErrCode RegisterBuiltInLibrary ();
GSErrCode GetBuiltInLibraryUnID (short templateFileResId, char* unId);

} // namespace LibraryPart
} // namespace vemrox

// Named parameters of library objects, in one parameter record or in the parameter
// list of an element memo: scalars (number, integer, boolean, text) and one- and
// two-dimensional arrays in three container forms.
//
// Every operation answers false and leaves its record, memo or out value as it was
// when it refuses. Names are matched byte for byte (case-sensitive); the first record
// of a name wins. Look-ups search at most `count` records and never more than the
// memo's handle holds. Standard strings are UTF-8 both ways; host strings are UTF-16.
#pragma once

#include <string>
#include <vector>

#include "ACAPinc.h"

namespace vemrox {
namespace MP {

// ---------------------------------------------------------------- one record
bool IsStringParam (const API_AddParType& param);    // type 12
bool IsNumericParam (const API_AddParType& param);   // 1 to 11, 13, 16, 17
bool IsIntegerParam (const API_AddParType& param);   // 1, 5, 7 to 11, 13, 16, 17
bool IsBooleanParam (const API_AddParType& param);   // 5, 13
bool IsArrayParam (const API_AddParType& param);     // both dimensions above 0

// The number of whole records the handle holds.
int GetParamsCount (API_AddParType** params);

// ---------------------------------------------------------------- lists
// Copies the first record of that name among the first `count` records (handles are
// shared with the memo, not duplicated).
bool GetParam (const API_ElementMemo& memo, API_AddParType& param, const char* name, int count);
// Overwrites the first record of that name with the given one; the memo's old handles
// are not freed (the record shares them, or holds the ones that replaced them).
bool SetParam (API_ElementMemo& memo, const API_AddParType& param, const char* name, int count);
// A deep copy of a parameter list (0, or APIERR_MEMFULL); a null source gives 0 and
// leaves `dest` alone.
GSErrCode CopyParams (API_AddParType** source, API_AddParType**& dest);

// ---------------------------------------------------------------- scalar setters
// Numbers: any non-string scalar. Texts: string scalars of at most 255 UTF-16 units.
bool SetDoubleParam (API_AddParType& param, double value);
bool SetIntegerParam (API_AddParType& param, int value);
bool SetBooleanParam (API_AddParType& param, bool value);
bool SetStringParam (API_AddParType& param, const std::string& value);
bool SetStringParam (API_AddParType& param, const GS::UniString& value);
// A literal is a standard (UTF-8) string.
bool SetStringParam (API_AddParType& param, const char* value);

// ---------------------------------------------------------------- array setters
// Arrays only (type modifier 2), strings for the string forms and non-strings for the
// others. A table sets rows x (length of the first row) and is refused when it has no
// rows, an empty first row, or a row of another length; a list sets n x 1. The new
// values go into a new handle, allocated before the old one is freed.
bool SetDoubleParamArray (API_AddParType& param, const std::vector<std::vector<double>>& values);
bool SetDoubleParamArray (API_AddParType& param, const GS::Array<double>& values);
bool SetDoubleParamArray (API_AddParType& param, const GS::Array<GS::Array<double>>& values);
bool SetIntegerParamArray (API_AddParType& param, const std::vector<std::vector<int>>& values);
bool SetIntegerParamArray (API_AddParType& param, const GS::Array<int>& values);
bool SetIntegerParamArray (API_AddParType& param, const GS::Array<GS::Array<int>>& values);
bool SetBooleanParamArray (API_AddParType& param, const std::vector<std::vector<bool>>& values);
bool SetBooleanParamArray (API_AddParType& param, const GS::Array<bool>& values);
bool SetBooleanParamArray (API_AddParType& param, const GS::Array<GS::Array<bool>>& values);
bool SetStringParamArray (API_AddParType& param, const std::vector<std::vector<std::string>>& values);
bool SetStringParamArray (API_AddParType& param, const GS::Array<GS::UniString>& values);
bool SetStringParamArray (API_AddParType& param, const GS::Array<GS::Array<GS::UniString>>& values);

// ---------------------------------------------------------------- scalar getters
// Never arrays. Integers are truncated toward zero (a value no int holds is refused);
// a boolean is true within 0.001 of 1.
bool GetDoubleParam (const API_AddParType& param, double& value);
bool GetIntegerParam (const API_AddParType& param, int& value);
bool GetBoolParam (const API_AddParType& param, bool& value);
bool GetStringParam (const API_AddParType& param, GS::UniString& value);
bool GetStringParam (const API_AddParType& param, std::string& value);

// ---------------------------------------------------------------- array getters
// Arrays of the matching kind only; they append to the out container. Tables give
// dim1 rows of dim2 values; lists the first dim1 values. Nothing is read beyond the
// array's handle: an array shorter than its dimensions is refused.
bool GetDoubleParamArray (const API_AddParType& param, std::vector<std::vector<double>>& values);
bool GetDoubleParamArray (const API_AddParType& param, GS::Array<double>& values);
bool GetDoubleParamArray (const API_AddParType& param, GS::Array<GS::Array<double>>& values);
bool GetIntegerParamArray (const API_AddParType& param, std::vector<std::vector<int>>& values);
bool GetIntegerParamArray (const API_AddParType& param, GS::Array<int>& values);
bool GetIntegerParamArray (const API_AddParType& param, GS::Array<GS::Array<int>>& values);
bool GetBooleanParamArray (const API_AddParType& param, std::vector<std::vector<bool>>& values);
bool GetBooleanParamArray (const API_AddParType& param, GS::Array<bool>& values);
bool GetBooleanParamArray (const API_AddParType& param, GS::Array<GS::Array<bool>>& values);
bool GetStringParamArray (const API_AddParType& param, std::vector<std::vector<std::string>>& values);
bool GetStringParamArray (const API_AddParType& param, GS::Array<GS::UniString>& values);
bool GetStringParamArray (const API_AddParType& param, GS::Array<GS::Array<GS::UniString>>& values);

// ---------------------------------------------------------------- memo forms
// Setters: GetParam, the record setter on the copy, SetParam; nothing is written back
// when a step fails. Getters: array forms clear their out container first.
bool SetDoubleParam (API_ElementMemo& memo, const char* name, int count, double value);
bool SetIntegerParam (API_ElementMemo& memo, const char* name, int count, int value);
bool SetBooleanParam (API_ElementMemo& memo, const char* name, int count, bool value);
bool SetStringParam (API_ElementMemo& memo, const char* name, int count, const std::string& value);
bool SetStringParam (API_ElementMemo& memo, const char* name, int count, const GS::UniString& value);
bool SetStringParam (API_ElementMemo& memo, const char* name, int count, const char* value);

bool SetDoubleParamArray (API_ElementMemo& memo, const char* name, int count, const std::vector<std::vector<double>>& values);
bool SetDoubleParamArray (API_ElementMemo& memo, const char* name, int count, const GS::Array<double>& values);
bool SetDoubleParamArray (API_ElementMemo& memo, const char* name, int count, const GS::Array<GS::Array<double>>& values);
bool SetIntegerParamArray (API_ElementMemo& memo, const char* name, int count, const std::vector<std::vector<int>>& values);
bool SetIntegerParamArray (API_ElementMemo& memo, const char* name, int count, const GS::Array<int>& values);
bool SetIntegerParamArray (API_ElementMemo& memo, const char* name, int count, const GS::Array<GS::Array<int>>& values);
bool SetBooleanParamArray (API_ElementMemo& memo, const char* name, int count, const std::vector<std::vector<bool>>& values);
bool SetBooleanParamArray (API_ElementMemo& memo, const char* name, int count, const GS::Array<bool>& values);
bool SetBooleanParamArray (API_ElementMemo& memo, const char* name, int count, const GS::Array<GS::Array<bool>>& values);
bool SetStringParamArray (API_ElementMemo& memo, const char* name, int count, const std::vector<std::vector<std::string>>& values);
bool SetStringParamArray (API_ElementMemo& memo, const char* name, int count, const GS::Array<GS::UniString>& values);
bool SetStringParamArray (API_ElementMemo& memo, const char* name, int count, const GS::Array<GS::Array<GS::UniString>>& values);

bool GetDoubleParam (const API_ElementMemo& memo, const char* name, int count, double& value);
bool GetIntegerParam (const API_ElementMemo& memo, const char* name, int count, int& value);
bool GetBoolParam (const API_ElementMemo& memo, const char* name, int count, bool& value);
bool GetStringParam (const API_ElementMemo& memo, const char* name, int count, GS::UniString& value);
bool GetStringParam (const API_ElementMemo& memo, const char* name, int count, std::string& value);

bool GetDoubleParamArray (const API_ElementMemo& memo, const char* name, int count, std::vector<std::vector<double>>& values);
bool GetDoubleParamArray (const API_ElementMemo& memo, const char* name, int count, GS::Array<double>& values);
bool GetDoubleParamArray (const API_ElementMemo& memo, const char* name, int count, GS::Array<GS::Array<double>>& values);
bool GetIntegerParamArray (const API_ElementMemo& memo, const char* name, int count, std::vector<std::vector<int>>& values);
bool GetIntegerParamArray (const API_ElementMemo& memo, const char* name, int count, GS::Array<int>& values);
bool GetIntegerParamArray (const API_ElementMemo& memo, const char* name, int count, GS::Array<GS::Array<int>>& values);
bool GetBooleanParamArray (const API_ElementMemo& memo, const char* name, int count, std::vector<std::vector<bool>>& values);
bool GetBooleanParamArray (const API_ElementMemo& memo, const char* name, int count, GS::Array<bool>& values);
bool GetBooleanParamArray (const API_ElementMemo& memo, const char* name, int count, GS::Array<GS::Array<bool>>& values);
bool GetStringParamArray (const API_ElementMemo& memo, const char* name, int count, std::vector<std::vector<std::string>>& values);
bool GetStringParamArray (const API_ElementMemo& memo, const char* name, int count, GS::Array<GS::UniString>& values);
bool GetStringParamArray (const API_ElementMemo& memo, const char* name, int count, GS::Array<GS::Array<GS::UniString>>& values);

// ---------------------------------------------------------------- other
// The sum over all texts of (length + 1): UTF-8 bytes for standard strings, UTF-16
// units for host strings.
size_t StringVectorLength (const std::vector<std::vector<std::string>>& values);
size_t StringVectorLength (const GS::Array<GS::UniString>& values);
size_t StringVectorLength (const GS::Array<GS::Array<GS::UniString>>& values);

} // namespace MP
} // namespace vemrox

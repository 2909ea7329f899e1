// Parameter lists of library parts and placed objects, apart from the handle layout
// the add-on sees: built into handles, read back from them (never past their end),
// copied, freed, and written as JSON for library files and project files.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "ACAPinc.h"

namespace host {

// One parameter. Scalars keep `number` or `text`; arrays keep dim1 rows of dim2 values,
// row-major, in `numbers` or `texts` (string type only).
struct LibParam {
    std::string                 name;          // 8-bit, at most API_NameLen - 1 bytes
    API_AddParID                type = APIParT_RealNum;
    bool                        isArray = false;
    Int32                       dim1 = 0;
    Int32                       dim2 = 0;
    UInt32                      flags = 0;
    std::u16string              description;   // at most API_NameLen - 1 units
    double                      number = 0.0;
    std::u16string              text;          // at most 255 units
    std::vector<double>         numbers;
    std::vector<std::u16string> texts;

    bool IsString () const { return type == APIParT_CString; }
    bool operator== (const LibParam& o) const;
};

using LibParamList = std::vector<LibParam>;

constexpr Int32 ParamRecordSize = static_cast<Int32> (sizeof (API_AddParType));
constexpr size_t MaxScalarTextUnits = 255;   // the record's text value holds 256 units with its zero
// Largest length (metres) a library may give a size or a Length value: a building model
// lives within a few hundred kilometres of its origin.
constexpr double MaxLibraryLength = 1e7;

// Whether a record's value is an array handle: the one rule for building, reading, copying
// and freeing records, whoever made them.
bool HoldsArrayHandle (const API_AddParType& record);

// The number of whole records a handle holds.
Int32 ParamRecordCount (API_AddParType** handle);

// A new handle of records for the list; APIERR_MEMFULL or APIERR_BADPARS (a value that
// does not fit its record) leave *handle null.
GSErrCode MakeParamHandle (const LibParamList& params, API_AddParType*** handle);
// Reads every record of the handle; APIERR_BADPARS with a reason when a record is
// malformed (unterminated name or text, array shorter than its dimensions).
GSErrCode ReadParamHandle (API_AddParType** handle, LibParamList& params, std::string& error);
// A deep copy: array and description handles are duplicated.
GSErrCode CopyParamHandle (API_AddParType** source, API_AddParType*** copy);
// The host's one disposer of parameter lists (ACAPI_DisposeAddParHdl, element memos):
// frees the records' array and description handles and the handle itself.
void FreeParamHandle (API_AddParType*** handle);

// Checks that a parameter fits the host's records (name, description, text sizes, dims).
bool CheckParam (const LibParam& param, std::string& error);
// What a library file may hold beyond that: names and descriptions without control
// characters, finite values, Length values within MaxLibraryLength, whole-number kinds
// (Integer, Boolean, pens, attribute indices ...) within Int32. The error names the field.
bool CheckLibraryParam (const LibParam& param, std::string& error);

// Control characters (C0, DEL, C1) in a name.
bool HasControlCharacter (const std::string& utf8);
bool HasControlCharacter (const std::u16string& text);

// JSON form: an array of {"name", "type", "value", "description", "flags"} objects.
// Reading refuses what CheckParam or CheckLibraryParam refuse.
bool ParamsFromJson (const rapidjson::Value& json, LibParamList& params, std::string& error);
void ParamsToJson (const LibParamList& params, rapidjson::Value& json, rapidjson::Document::AllocatorType& allocator);

// Type names of the JSON form ("Length", "String", ...); false for an unknown name.
const char* ParamTypeName (API_AddParID type);
bool ParamTypeFromName (const std::string& name, API_AddParID& type);

} // namespace host

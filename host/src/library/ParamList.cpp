// Parameter lists: records in handles, and their JSON form.
#include "library/ParamList.hpp"

#include <cmath>
#include <cstring>
#include <limits>

namespace host {

namespace {

// Converts parameter lists between three forms: LibParam values in memory, a handle of fixed-size
// API_AddParType records, and a JSON array. Incoming JSON passes ParamFromJson, CheckParam and
// CheckLibraryParam in that order, while MakeParamHandle needs CheckParam alone before FillRecord
// copies into the fixed fields without testing lengths. ReadRecord goes the other way and trusts
// no terminator or dimension it finds. Records can own further handles, so lists of them must be
// copied with CopyParamHandle and released with FreeParamHandle. The reading functions leave their
// list empty when one parameter fails.
struct TypeName {
    API_AddParID type;
    const char*  name;
};

// Searched in both directions, by ParamTypeName and ParamTypeFromName. The names are what the JSON
// form stores, so renaming one makes existing texts unreadable.
const TypeName TypeNames[] = {
    {APIParT_Integer, "Integer"},       {APIParT_Length, "Length"},         {APIParT_Angle, "Angle"},
    {APIParT_RealNum, "RealNum"},       {APIParT_LightSw, "LightSwitch"},   {APIParT_ColRGB, "RGBColor"},
    {APIParT_Intens, "Intensity"},      {APIParT_LineTyp, "LineType"},      {APIParT_Mater, "Material"},
    {APIParT_FillPat, "FillPattern"},   {APIParT_PenCol, "PenColor"},       {APIParT_CString, "String"},
    {APIParT_Boolean, "Boolean"},       {APIParT_Separator, "Separator"},   {APIParT_Title, "Title"},
    {APIParT_BuildingMaterial, "BuildingMaterial"}, {APIParT_Profile, "Profile"}};

bool HasValue (API_AddParID type)
{
    return type != APIParT_Separator && type != APIParT_Title;
}

bool HasControlByte (const std::string& name);

// Counts from 1 for the reader: index 2 with the name A gives parameter 3 ("A"). A name that is
// empty or holds control bytes is left out of the message.
std::string ParamLabel (size_t index, const std::string& name)
{
    std::string label = "parameter " + std::to_string (index + 1);
    if (!name.empty () && !HasControlByte (name))
        label += " (\"" + name + "\")";
    return label;
}

// A text of at most `units` units ending inside the given field.
bool ReadFieldText (const GS::uchar_t* field, size_t units, std::u16string& text)
{
    // Stops at the first zero unit. Without one in the field the result is false and text is left
    // as it was.
    for (size_t i = 0; i < units; ++i) {
        if (field[i] == 0) {
            text.assign (field, i);
            return true;
        }
    }
    return false;
}

// Requires a parameter that passed CheckParam: the memcpy calls below test no length, and a longer
// name or text would run over the neighbouring fields.
GSErrCode FillRecord (const LibParam& param, Int32 index, API_AddParType& record)
{
    // Also supplies the terminators, since the copies below bring only the characters and leave
    // the zeros behind them in place.
    std::memset (&record, 0, sizeof (record));
    record.typeID = param.type;
    record.typeMod = param.isArray ? API_ParArray : API_ParSimple;
    std::memcpy (record.name, param.name.data (), param.name.size ());
    std::memcpy (record.uDescname, param.description.data (), param.description.size () * sizeof (GS::uchar_t));
    record.flags = param.flags;
    record.index = index;
    if (!param.isArray) {
        if (param.IsString ())
            std::memcpy (record.value.uStr, param.text.data (), param.text.size () * sizeof (GS::uchar_t));
        else
            record.value.real = param.number;
        return NoError;
    }
    record.dim1 = param.dim1;
    record.dim2 = param.dim2;
    Int64 bytes = 0;
    if (param.IsString ()) {
        // Each string takes its units plus a terminating zero, two bytes per unit: "ab" and an
        // empty string need 3 + 1 units, that is 8 bytes.
        for (const std::u16string& t : param.texts)
            bytes += static_cast<Int64> (t.size () + 1) * 2;
    } else {
        bytes = static_cast<Int64> (param.numbers.size ()) * 8;
    }
    // Handle sizes are Int32, so the sum is kept in 64 bits and tested before it is narrowed.
    if (bytes > 0x7fffffff)
        return APIERR_MEMFULL;
    GSHandle array = BMAllocateHandle (static_cast<Int32> (bytes), ALLOCATE_CLEAR, 0);
    if (array == nullptr)
        return APIERR_MEMFULL;
    if (param.IsString ()) {
        auto* out = reinterpret_cast<GS::uchar_t*> (*array);
        for (const std::u16string& t : param.texts) {
            std::memcpy (out, t.data (), t.size () * sizeof (GS::uchar_t));
            // Skips the terminator, which is there already because the handle was allocated
            // cleared. An empty string thus advances by one unit.
            out += t.size () + 1;
        }
    } else if (!param.numbers.empty ()) {
        std::memcpy (*array, param.numbers.data (), param.numbers.size () * sizeof (double));
    }
    // From here on the record owns the array, and FreeParamHandle releases it.
    record.value.array = array;
    return NoError;
}

// The name is read first so that param.name is set when a later check fails, and ReadParamHandle
// can put it in the message.
bool ReadRecord (const API_AddParType& record, LibParam& param, std::string& error)
{
    param = LibParam ();
    // The search is limited to the field; a plain string read would run into the next fields if
    // the terminator were missing.
    const char* nameEnd = static_cast<const char*> (std::memchr (record.name, 0, sizeof (record.name)));
    if (nameEnd == nullptr) {
        error = "name not terminated";
        return false;
    }
    param.name.assign (record.name, nameEnd);
    if (!ReadFieldText (record.uDescname, API_NameLen, param.description)) {
        error = "description not terminated";
        return false;
    }
    param.type = record.typeID;
    param.flags = record.flags;
    param.isArray = HoldsArrayHandle (record);
    if (!param.isArray) {
        if (param.IsString ()) {
            if (!ReadFieldText (record.value.uStr, 256, param.text)) {
                error = "text not terminated";
                return false;
            }
        } else {
            param.number = record.value.real;
        }
        return true;
    }
    // Refused before the dimensions are multiplied, so the count below is at least 1.
    if (record.dim1 <= 0 || record.dim2 <= 0) {
        error = "array without rows or columns";
        return false;
    }
    param.dim1 = record.dim1;
    param.dim2 = record.dim2;
    // Widened before multiplying: 50000 x 50000 is 2500000000, which does not fit an Int32.
    const Int64 count = static_cast<Int64> (record.dim1) * record.dim2;
    GSHandle array = record.value.array;
    const Int64 size = BMGetHandleSize (array);
    if (param.IsString ()) {
        const auto* units = array == nullptr ? nullptr : reinterpret_cast<const GS::uchar_t*> (*array);
        const Int64 unitCount = size / 2;
        Int64 at = 0;
        // Strings lie one after another, each ended by a zero. For three cells in the units a b 0
        // 0 c 0, the starts are 0, 3 and 4, and the cells become "ab", "" and "c".
        for (Int64 i = 0; i < count; ++i) {
            Int64 end = at;
            while (end < unitCount && units[end] != 0)
                ++end;
            // Reaching the end of the handle means that this cell has no terminator or that no
            // units are left for it.
            if (end >= unitCount) {
                error = "string array shorter than its dimensions";
                return false;
            }
            param.texts.emplace_back (units + at, static_cast<size_t> (end - at));
            at = end + 1;
        }
    } else {
        // Tested before the resize, so wrong dimensions alone cannot cause a huge allocation. A 2
        // x 3 array needs 48 bytes; a larger handle is accepted and its rest ignored.
        if (size < count * 8) {
            error = "array shorter than its dimensions";
            return false;
        }
        param.numbers.resize (static_cast<size_t> (count));
        std::memcpy (param.numbers.data (), *array, static_cast<size_t> (count) * sizeof (double));
    }
    return true;
}

// ---------------------------------------------------------------- JSON values

// JSON has no NaN or infinities. Library values are finite; these texts are only written
// for a value that is not (no list the host reads holds one), and refused on reading.
const char* const NaNText = "NaN";
const char* const InfinityText = "Infinity";
const char* const MinusInfinityText = "-Infinity";

// NotFinite is kept apart from NotANumber so that the error can say which of the two was met.
enum class NumberRead { Number, NotFinite, NotANumber };

NumberRead NumberFromJson (const rapidjson::Value& v, double& number)
{
    if (v.IsString ()) {
        const std::string text (v.GetString (), v.GetStringLength ());
        return text == NaNText || text == InfinityText || text == MinusInfinityText ? NumberRead::NotFinite
                                                                                     : NumberRead::NotANumber;
    }
    // Taken for every numeric type, not just Boolean: true read for a Length becomes 1.
    if (v.IsBool ()) {
        number = v.GetBool () ? 1.0 : 0.0;
        return NumberRead::Number;
    }
    if (v.IsNumber ()) {
        number = v.GetDouble ();
        return std::isfinite (number) ? NumberRead::Number : NumberRead::NotFinite;
    }
    return NumberRead::NotANumber;
}

bool TextFromJson (const rapidjson::Value& v, std::u16string& text)
{
    if (!v.IsString ())
        return false;
    // The length is passed along so that a zero inside the text is not cut off here but reaches
    // CheckParam, which refuses it.
    text = UTF8ToUTF16 (std::string (v.GetString (), v.GetStringLength ()));
    return true;
}

// Picks the plainest JSON form: 3.0 becomes 3, 2.5 stays 2.5, and a Boolean 1 becomes true, while
// a Boolean holding any value other than 0 or 1 is written as a number.
rapidjson::Value NumberToJson (double number, API_AddParID type)
{
    // StringRef stores the pointer without copying, which is fine for a constant that lives as
    // long as the program.
    if (std::isnan (number))
        return rapidjson::Value (rapidjson::StringRef (NaNText));
    if (std::isinf (number))
        return rapidjson::Value (rapidjson::StringRef (number > 0 ? InfinityText : MinusInfinityText));
    if (type == APIParT_Boolean && (number == 0.0 || number == 1.0))
        return rapidjson::Value (number == 1.0);
    // Below 1e15 a double holds every whole number exactly, so the cast loses nothing. Larger
    // values are written as doubles.
    if (std::isfinite (number) && std::floor (number) == number && std::fabs (number) < 1e15)
        return rapidjson::Value (static_cast<int64_t> (number));
    return rapidjson::Value (number);
}

rapidjson::Value TextToJson (const std::u16string& text, rapidjson::Document::AllocatorType& allocator)
{
    std::string utf8 = UTF16ToUTF8 (text);
    // Passing the allocator makes the value copy the characters; the local string is gone when the
    // function returns.
    return rapidjson::Value (utf8.c_str (), static_cast<rapidjson::SizeType> (utf8.size ()), allocator);
}

// Flattens the rows one after another: [[1,2],[3,4],[5,6]] gives dim1 3, dim2 2 and the numbers 1
// to 6. The type must be set already, since it decides whether cells are read as texts or numbers,
// and the caller has made sure that rows is an array.
bool ArrayFromJson (const rapidjson::Value& rows, LibParam& param, std::string& error)
{
    if (rows.Empty ()) {
        error = "an array needs at least one row";
        return false;
    }
    param.isArray = true;
    param.dim1 = static_cast<Int32> (rows.Size ());
    param.dim2 = 0;
    for (rapidjson::SizeType r = 0; r < rows.Size (); ++r) {
        const rapidjson::Value& row = rows[r];
        if (!row.IsArray () || row.Empty ()) {
            error = "row " + std::to_string (r + 1) + " is not a non-empty array";
            return false;
        }
        // The first row fixes the number of columns. The other rows must match it, or the flat
        // list could not be split up again.
        if (r == 0)
            param.dim2 = static_cast<Int32> (row.Size ());
        else if (static_cast<Int32> (row.Size ()) != param.dim2) {
            error = "row " + std::to_string (r + 1) + " is not as long as the first";
            return false;
        }
        for (const rapidjson::Value& cell : row.GetArray ()) {
            if (param.IsString ()) {
                std::u16string text;
                if (!TextFromJson (cell, text)) {
                    error = "row " + std::to_string (r + 1) + ": a text was expected";
                    return false;
                }
                param.texts.push_back (text);
            } else {
                double number = 0.0;
                const NumberRead read = NumberFromJson (cell, number);
                if (read != NumberRead::Number) {
                    error = "row " + std::to_string (r + 1) +
                            (read == NumberRead::NotFinite ? ": not a finite number" : ": a number was expected");
                    return false;
                }
                param.numbers.push_back (number);
            }
        }
    }
    return true;
}

// The name comes first so that errors can show it, and the type before the value because it
// decides how the value is read. On failure param may be partly filled; ParamsFromJson discards
// it.
bool ParamFromJson (const rapidjson::Value& json, LibParam& param, std::string& error)
{
    if (!json.IsObject ()) {
        error = "not an object";
        return false;
    }
    auto name = json.FindMember ("name");
    if (name == json.MemberEnd () || !name->value.IsString () || name->value.GetStringLength () == 0) {
        error = "\"name\" missing or not a text";
        return false;
    }
    param.name.assign (name->value.GetString (), name->value.GetStringLength ());
    auto type = json.FindMember ("type");
    if (type == json.MemberEnd ()) {
        error = "\"type\" missing";
        return false;
    }
    // The type may be given by name or by number; a number must lie between APIParT_Integer and
    // APIParT_Profile.
    if (type->value.IsString ()) {
        if (!ParamTypeFromName (type->value.GetString (), param.type)) {
            error = "unknown \"type\" \"" + std::string (type->value.GetString ()) + "\"";
            return false;
        }
    } else if (type->value.IsInt () && type->value.GetInt () >= APIParT_Integer && type->value.GetInt () <= APIParT_Profile) {
        param.type = static_cast<API_AddParID> (type->value.GetInt ());
    } else {
        error = "\"type\" is neither a type name nor a type number";
        return false;
    }
    auto description = json.FindMember ("description");
    if (description != json.MemberEnd () && !TextFromJson (description->value, param.description)) {
        error = "\"description\" is not a text";
        return false;
    }
    auto flags = json.FindMember ("flags");
    if (flags != json.MemberEnd ()) {
        if (!flags->value.IsUint ()) {
            error = "\"flags\" is not an unsigned number";
            return false;
        }
        param.flags = flags->value.GetUint ();
    }
    auto value = json.FindMember ("value");
    // Only a separator or a title may come without a value.
    if (value == json.MemberEnd ()) {
        if (HasValue (param.type)) {
            error = "\"value\" missing";
            return false;
        }
        return true;
    }
    if (!HasValue (param.type))
        return true;    // a separator or title carries no value
    // An array value is always a list of rows, also when there is just one: [[1,2]] is read, while
    // [1,2] fails because its first row is no array.
    if (value->value.IsArray ())
        return ArrayFromJson (value->value, param, error);
    if (param.IsString ()) {
        if (!TextFromJson (value->value, param.text)) {
            error = "\"value\" is not a text";
            return false;
        }
        return true;
    }
    const NumberRead read = NumberFromJson (value->value, param.number);
    if (read != NumberRead::Number) {
        error = read == NumberRead::NotFinite ? "\"value\" is not a finite number" : "\"value\" is not a number";
        return false;
    }
    return true;
}

// Kinds whose values the add-on takes as whole numbers (counts, flags, pens, indices).
bool IsWholeNumberKind (API_AddParID type)
{
    switch (type) {
        case APIParT_Integer: case APIParT_LightSw: case APIParT_LineTyp: case APIParT_Mater:
        case APIParT_FillPat: case APIParT_PenCol: case APIParT_Boolean: case APIParT_BuildingMaterial:
        case APIParT_Profile:
            return true;
        default:
            return false;
    }
}

// The error is worded to follow either "value" is or a row number, as CheckLibraryParam puts it
// together.
bool CheckNumber (API_AddParID type, double number, std::string& error)
{
    // Has to come first: every comparison with NaN is false, so NaN would pass both range tests
    // below.
    if (!std::isfinite (number)) {
        error = "not a finite number";
        return false;
    }
    if (type == APIParT_Length && std::fabs (number) > MaxLibraryLength) {
        error = "a length beyond " + std::to_string (static_cast<long long> (MaxLibraryLength)) + " m";
        return false;
    }
    // Keeps such values inside an Int32: 3000000000 for a PenColor is refused because the range
    // ends at 2147483647.
    if (IsWholeNumberKind (type) && (number < std::numeric_limits<Int32>::min () || number > std::numeric_limits<Int32>::max ())) {
        error = std::string ("beyond the range of ") + ParamTypeName (type) + " values";
        return false;
    }
    return true;
}

bool IsControlUnit (char32_t unit)
{
    // Covers the two control ranges of Unicode and the delete character between them.
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

// A name as it may stand in a message: no control bytes, whatever its encoding.
bool HasControlByte (const std::string& name)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
    // control bytes, although UTF-8 uses them for ordinary letters.
    for (char c : name)
        if (static_cast<unsigned char> (c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

} // namespace

// Two NaN values count as equal here, unlike with plain ==, so a list always equals its own copy.
bool LibParam::operator== (const LibParam& o) const
{
    auto sameNumber = [] (double a, double b) { return a == b || (std::isnan (a) && std::isnan (b)); };
    if (name != o.name || type != o.type || isArray != o.isArray || dim1 != o.dim1 || dim2 != o.dim2 ||
        flags != o.flags || description != o.description || text != o.text || texts != o.texts ||
        numbers.size () != o.numbers.size () || !sameNumber (number, o.number))
        return false;
    // The sizes were compared above, so the same index is valid in both vectors.
    for (size_t i = 0; i < numbers.size (); ++i)
        if (!sameNumber (numbers[i], o.numbers[i]))
            return false;
    return true;
}

bool HoldsArrayHandle (const API_AddParType& record)
{
    // The number, the text and the array handle share the storage of value; typeMod tells which
    // reading holds. Using array on a simple record would take part of a number or text for a
    // handle.
    return record.typeMod == API_ParArray;
}

Int32 ParamRecordCount (API_AddParType** handle)
{
    // The division drops an incomplete record at the end of the handle.
    return BMGetHandleSize (reinterpret_cast<GSConstHandle> (handle)) / ParamRecordSize;
}

// Guards what FillRecord and the record layout need: texts that fit their fields with a
// terminator, no zeros inside them, and as many values as the dimensions promise. Whether numbers
// are finite or in range is left to CheckLibraryParam.
bool CheckParam (const LibParam& param, std::string& error)
{
    if (param.name.empty () || param.name.size () >= static_cast<size_t> (API_NameLen)) {
        error = "name empty or longer than " + std::to_string (API_NameLen - 1) + " bytes";
        return false;
    }
    // Records end the name at its first zero, so whatever followed one would be lost when the
    // record is read back.
    if (param.name.find ('\0') != std::string::npos) {
        error = "name holds a zero byte";
        return false;
    }
    if (param.type < APIParT_Integer || param.type > APIParT_Profile) {
        error = "type " + std::to_string (param.type) + " unknown";
        return false;
    }
    if (param.description.size () >= static_cast<size_t> (API_NameLen)) {
        error = "description longer than " + std::to_string (API_NameLen - 1) + " units";
        return false;
    }
    if (!param.isArray) {
        if (param.text.size () > MaxScalarTextUnits) {
            error = "text longer than " + std::to_string (MaxScalarTextUnits) + " units";
            return false;
        }
        if (param.text.find (u'\0') != std::u16string::npos) {
            error = "text holds a zero unit";
            return false;
        }
        return true;
    }
    if (param.dim1 <= 0 || param.dim2 <= 0) {
        error = "array without rows or columns";
        return false;
    }
    // Both dimensions are known to be positive here, so the casts to an unsigned type keep their
    // values.
    const size_t cells = static_cast<size_t> (param.dim1) * static_cast<size_t> (param.dim2);
    // The vector of the other kind must be empty: a 2 x 3 string array needs six texts and no
    // numbers.
    if (param.IsString () ? param.texts.size () != cells || !param.numbers.empty ()
                          : param.numbers.size () != cells || !param.texts.empty ()) {
        error = "array values do not match its dimensions";
        return false;
    }
    // In the packed array a zero ends a cell, so one inside a text would shift every cell after
    // it.
    for (const std::u16string& t : param.texts) {
        if (t.find (u'\0') != std::u16string::npos) {
            error = "text holds a zero unit";
            return false;
        }
    }
    return true;
}

bool HasControlCharacter (const std::string& utf8)
{
    // Decoded first because a control character from 0x80 to 0x9F takes two bytes in UTF-8 and
    // shows up as a single unit only in UTF-16.
    return HasControlCharacter (UTF8ToUTF16 (utf8));
}

bool HasControlCharacter (const std::u16string& text)
{
    for (char16_t unit : text)
        if (IsControlUnit (unit))
            return true;
    return false;
}

// Adds the rules for library content to those of CheckParam. Control characters are refused in
// name and description, whereas a text value may hold them, a line break for instance.
bool CheckLibraryParam (const LibParam& param, std::string& error)
{
    if (HasControlCharacter (param.name)) {
        error = "\"name\" holds a control character";
        return false;
    }
    if (HasControlCharacter (param.description)) {
        error = "\"description\" holds a control character";
        return false;
    }
    if (!HasValue (param.type) || param.IsString ())
        return true;
    std::string reason;
    if (!param.isArray) {
        if (!CheckNumber (param.type, param.number, reason)) {
            error = "\"value\" is " + reason;
            return false;
        }
        return true;
    }
    for (size_t i = 0; i < param.numbers.size (); ++i) {
        if (!CheckNumber (param.type, param.numbers[i], reason)) {
            // Turns the flat position back into a row: with 3 columns, cell 4 gives 4 / 3 + 1, row
            // 2. The fallback to 1 avoids a division by zero when dim2 is not positive.
            const size_t columns = param.dim2 > 0 ? static_cast<size_t> (param.dim2) : 1;
            error = "\"value\": row " + std::to_string (i / columns + 1) + ": " + reason;
            return false;
        }
    }
    return true;
}

// The result is set to null first and assigned only at the end, so the caller gets either a
// complete list or null. All parameters are checked before anything is allocated.
GSErrCode MakeParamHandle (const LibParamList& params, API_AddParType*** handle)
{
    if (handle == nullptr)
        return APIERR_BADPARS;
    *handle = nullptr;
    std::string error;
    for (const LibParam& p : params)
        if (!CheckParam (p, error))
            return APIERR_BADPARS;
    const Int64 bytes = static_cast<Int64> (params.size ()) * ParamRecordSize;
    if (bytes > 0x7fffffff)
        return APIERR_MEMFULL;
    // Cleared so that, if FillRecord fails midway, FreeParamHandle finds no stray pointers in the
    // records not filled yet.
    auto** list = reinterpret_cast<API_AddParType**> (BMAllocateHandle (static_cast<Int32> (bytes), ALLOCATE_CLEAR, 0));
    if (list == nullptr)
        return APIERR_MEMFULL;
    for (size_t i = 0; i < params.size (); ++i) {
        GSErrCode err = FillRecord (params[i], static_cast<Int32> (i), (*list)[i]);
        if (err != NoError) {
            FreeParamHandle (&list);
            return err;
        }
    }
    *handle = list;
    return NoError;
}

GSErrCode ReadParamHandle (API_AddParType** handle, LibParamList& params, std::string& error)
{
    params.clear ();
    const Int32 count = ParamRecordCount (handle);
    for (Int32 i = 0; i < count; ++i) {
        LibParam param;
        std::string reason;
        if (!ReadRecord ((*handle)[i], param, reason)) {
            // Uses whatever name ReadRecord got before it failed; without one the label is just
            // the number.
            error = ParamLabel (static_cast<size_t> (i), param.name) + ": " + reason;
            params.clear ();
            return APIERR_BADPARS;
        }
        params.push_back (std::move (param));
    }
    return NoError;
}

// Makes a deep copy: each record's description handle and array are duplicated, so both lists can
// be freed independently. A null source counts as success and gives a null copy.
GSErrCode CopyParamHandle (API_AddParType** source, API_AddParType*** copy)
{
    if (copy == nullptr)
        return APIERR_BADPARS;
    *copy = nullptr;
    if (source == nullptr)
        return NoError;
    const Int32 size = BMGetHandleSize (reinterpret_cast<GSConstHandle> (source));
    auto** list = reinterpret_cast<API_AddParType**> (BMAllocateHandle (size, ALLOCATE_CLEAR, 0));
    if (list == nullptr)
        return APIERR_MEMFULL;
    const Int32 count = size / ParamRecordSize;
    for (Int32 i = 0; i < count; ++i) {
        const API_AddParType& from = (*source)[i];
        API_AddParType& to = (*list)[i];
        // Copies the source's handles too, so they are cleared at once. Otherwise FreeParamHandle
        // would release the source's memory after a failure. In a simple record value.array
        // overlaps the value itself and must be left alone.
        to = from;
        to.valueDescription = nullptr;
        if (HoldsArrayHandle (from))
            to.value.array = nullptr;
        GSHandle description = nullptr, array = nullptr;
        bool ok = (from.valueDescription == nullptr || BMHandleToHandle (from.valueDescription, &description) == NoError);
        if (ok && HoldsArrayHandle (from) && from.value.array != nullptr)
            ok = BMHandleToHandle (from.value.array, &array) == NoError;
        // The description is still held in a local variable here, so it is released separately;
        // the list owns only what was stored in its records.
        if (!ok) {
            BMKillHandle (&description);
            FreeParamHandle (&list);
            return APIERR_MEMFULL;
        }
        to.valueDescription = description;
        if (HoldsArrayHandle (from))
            to.value.array = array;
    }
    *copy = list;
    return NoError;
}

// Frees what the records own before the list itself, since the records cannot be reached
// afterwards. The caller's pointer ends up null, so a second call does nothing.
void FreeParamHandle (API_AddParType*** handle)
{
    if (handle == nullptr || *handle == nullptr)
        return;
    const Int32 count = ParamRecordCount (*handle);
    for (Int32 i = 0; i < count; ++i) {
        API_AddParType& record = (**handle)[i];
        BMKillHandle (&record.valueDescription);
        if (HoldsArrayHandle (record))
            BMKillHandle (&record.value.array);
    }
    // BMKillHandle gets the address of this local copy, so the caller's own pointer has to be
    // cleared in a step of its own.
    GSHandle raw = reinterpret_cast<GSHandle> (*handle);
    BMKillHandle (&raw);
    *handle = nullptr;
}

bool ParamsFromJson (const rapidjson::Value& json, LibParamList& params, std::string& error)
{
    params.clear ();
    if (!json.IsArray ()) {
        error = "the parameters are not an array";
        return false;
    }
    for (rapidjson::SizeType i = 0; i < json.Size (); ++i) {
        LibParam param;
        std::string reason;
        // The order matters: CheckLibraryParam runs only on a parameter whose dimensions and
        // values CheckParam found to match, and the first failure supplies the reason.
        if (!ParamFromJson (json[i], param, reason) || !CheckParam (param, reason) || !CheckLibraryParam (param, reason)) {
            error = ParamLabel (i, param.name) + ": " + reason;
            params.clear ();
            return false;
        }
        params.push_back (std::move (param));
    }
    return true;
}

void ParamsToJson (const LibParamList& params, rapidjson::Value& json, rapidjson::Document::AllocatorType& allocator)
{
    json.SetArray ();
    for (const LibParam& p : params) {
        rapidjson::Value item (rapidjson::kObjectType);
        // Name and texts are copied into the document, so the JSON can outlive the list.
        item.AddMember ("name", rapidjson::Value (p.name.c_str (), static_cast<rapidjson::SizeType> (p.name.size ()), allocator), allocator);
        // No copy is needed because ParamTypeName returns string literals.
        item.AddMember ("type", rapidjson::StringRef (ParamTypeName (p.type)), allocator);
        if (p.isArray) {
            rapidjson::Value rows (rapidjson::kArrayType);
            for (Int32 r = 0; r < p.dim1; ++r) {
                rapidjson::Value row (rapidjson::kArrayType);
                for (Int32 c = 0; c < p.dim2; ++c) {
                    // Cells are stored row by row: in a 2 x 3 array, row 1, column 2 counted from
                    // 0 is cell 5. Should the vector be shorter than the dimensions, an empty text
                    // or 0 fills the gap.
                    const size_t at = static_cast<size_t> (r) * static_cast<size_t> (p.dim2) + static_cast<size_t> (c);
                    if (p.IsString ())
                        row.PushBack (TextToJson (at < p.texts.size () ? p.texts[at] : std::u16string (), allocator), allocator);
                    else
                        row.PushBack (NumberToJson (at < p.numbers.size () ? p.numbers[at] : 0.0, p.type), allocator);
                }
                // PushBack and AddMember move the value out of their argument, so rows and items
                // are built anew on each round.
                rows.PushBack (row, allocator);
            }
            item.AddMember ("value", rows, allocator);
        } else if (p.IsString ()) {
            item.AddMember ("value", TextToJson (p.text, allocator), allocator);
        } else if (HasValue (p.type)) {
            item.AddMember ("value", NumberToJson (p.number, p.type), allocator);
        }
        // An empty description and zero flags are left out; ParamFromJson accepts a parameter
        // without either.
        if (!p.description.empty ())
            item.AddMember ("description", TextToJson (p.description, allocator), allocator);
        if (p.flags != 0)
            item.AddMember ("flags", p.flags, allocator);
        json.PushBack (item, allocator);
    }
}

const char* ParamTypeName (API_AddParID type)
{
    for (const TypeName& t : TypeNames)
        if (t.type == type)
            return t.name;
    // ParamTypeFromName does not know this word, so a type missing from the table cannot be read
    // back by name.
    return "Unknown";
}

// The match is exact, including upper and lower case, and type keeps its value when nothing
// matches.
bool ParamTypeFromName (const std::string& name, API_AddParID& type)
{
    for (const TypeName& t : TypeNames) {
        if (name == t.name) {
            type = t.type;
            return true;
        }
    }
    return false;
}

} // namespace host

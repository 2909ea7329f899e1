/*
 * Reads and writes parameter values in API_AddParType records, either one record or the record
 * found by name in a memo's parameter list. Numbers, integers and booleans all travel as doubles,
 * and texts as UTF-16, so small conversion functions passed to shared templates cover the
 * container forms. A setter checks the record's kind, flattens its input to row-major cells,
 * builds a new handle and only then swaps it in; a getter runs the other way and fills its out
 * value once all cells are read. The memo forms wrap this in a look-up: copy the record out, work
 * on the copy and, for setters, write it back. That copy shares its handles with the memo, so
 * after an array has been replaced the write-back must follow.
 */
#include "libpart/MemoParams.hpp"
#include "utils/Utf8Text.hpp"

#include <climits>
#include <cmath>
#include <cstring>

namespace vemrox {
namespace MP {

namespace {

constexpr Int32 RecordSize = static_cast<Int32> (sizeof (API_AddParType));
constexpr size_t TextUnits = sizeof (API_AddParType::value.uStr) / sizeof (GS::uchar_t);   // with the zero
// The comparison in ToBool is strict: 0.9995 counts as true, while 0.99, 0 and 2 count as false.
constexpr double BoolTolerance = 0.001;

// ---------------------------------------------------------------- conversions
bool ToDouble (double v, double& out)
{
    out = v;
    return true;
}

// Truncates before the range test, so 2147483647.9 still passes as 2147483647 and -2.7 gives -2.
// Leaves out untouched when it refuses.
bool ToInt (double v, int& out)
{
    const double t = std::trunc (v);
    // Written as a negated "inside the range" test so that NaN, which fails both comparisons, is
    // refused too. Casting a value outside int's range would be undefined behaviour, so this test
    // must stay ahead of the cast.
    if (!(t >= static_cast<double> (INT_MIN) && t <= static_cast<double> (INT_MAX)))
        return false;
    out = static_cast<int> (t);
    return true;
}

// Has no failing case; the bool result is there so that it fits the same conversion slot as ToInt
// in NumberCells.
bool ToBool (double v, bool& out)
{
    out = std::fabs (v - 1.0) < BoolTolerance;
    return true;
}

double FromBool (bool v) { return v ? 1.0 : 0.0; }
double FromInt (int v) { return static_cast<double> (v); }
double FromDouble (double v) { return v; }

std::u16string FromUtf8 (const std::string& v) { return UTF8ToUTF16 (v); }
std::u16string FromUni (const GS::UniString& v) { return v.Units (); }

// These two overloads let the flattening templates ask standard vectors and host arrays for their
// size in the same way.
template <typename C>
size_t Size (const std::vector<C>& c) { return c.size (); }
template <typename C>
size_t Size (const GS::Array<C>& c) { return c.GetSize (); }

// ---------------------------------------------------------------- record checks
bool IsScalar (const API_AddParType& p)
{
    // Both the type modifier and the dimensions must speak against an array. A record marked as an
    // array but with a zero dimension is therefore neither scalar here nor readable in
    // IsReadableArray, and the scalar and array getters both refuse it.
    return p.typeMod != API_ParArray && !IsArrayParam (p);
}

// An array whose value is a handle.
bool IsReadableArray (const API_AddParType& p)
{
    return p.typeMod == API_ParArray && IsArrayParam (p);
}

// Does not look at the dimensions, unlike IsReadableArray: a setter gives the record new ones, so
// an array that is still 0 x 0 can be filled.
bool AcceptsNumberArray (const API_AddParType& p)
{
    return p.typeMod == API_ParArray && p.typeID != APIParT_CString;
}

bool AcceptsTextArray (const API_AddParType& p)
{
    return p.typeMod == API_ParArray && p.typeID == APIParT_CString;
}

// Any type but string passes, which is wider than the type tests of the getters: a value may be
// stored as an integer in a record that GetIntegerParam would refuse to read.
bool AcceptsNumberScalar (const API_AddParType& p)
{
    return p.typeMod == API_ParSimple && p.typeID != APIParT_CString;
}

bool AcceptsTextScalar (const API_AddParType& p)
{
    return p.typeMod == API_ParSimple && p.typeID == APIParT_CString;
}

bool NameEquals (const API_AddParType& p, const char* name)
{
    // Both up to their terminating zero, never past the record's field.
    for (size_t i = 0; i < sizeof (p.name); ++i) {
        // The mismatch test comes before the end test, so a zero reached below means that both
        // names end at the same place. With "AB" against "ABC" the loop stops at index 2, where
        // zero differs from C, and it never reads past the end of the shorter name.
        if (p.name[i] != name[i])
            return false;
        if (name[i] == '\0')
            return true;
    }
    return false;
}

// The position of the first record of that name among the first `count` records that
// the list really holds; -1 when none.
int FindParam (API_AddParType** params, const char* name, int count)
{
    if (name == nullptr)
        return -1;
    // Clamps the caller's count to the list: 50 asked of a list of 12 records searches 12. A zero
    // or negative count searches nothing and gives -1.
    const int n = std::min (count, GetParamsCount (params));
    for (int i = 0; i < n; ++i)
        if (NameEquals ((*params)[i], name))
            return i;
    return -1;
}

// ---------------------------------------------------------------- tables in
// Rows to row-major cells; refuses no rows, an empty first row and rows of other lengths.
template <typename Rows, typename Cell, typename Conv>
bool Flatten (const Rows& rows, Int32& nRows, Int32& nCols, std::vector<Cell>& cells, Conv conv)
{
    if (Size (rows) == 0 || Size (rows) > static_cast<size_t> (INT32_MAX))
        return false;
    // The first row sets the width for the whole table. Taking it is valid only because the empty
    // case has already returned.
    const size_t cols = Size (*rows.begin ());
    if (cols == 0 || cols > static_cast<size_t> (INT32_MAX))
        return false;
    // {{1, 2}, {3, 4}} becomes the cells 1, 2, 3, 4 with 2 rows and 2 columns; {{1, 2}, {3}} is
    // refused at its second row. By then cells holds the first row, so a caller must drop it after
    // a failure, as the setters do with their local vectors.
    for (const auto& row : rows) {
        if (Size (row) != cols)
            return false;
        for (const auto& v : row)
            cells.push_back (conv (v));
    }
    nRows = static_cast<Int32> (Size (rows));
    nCols = static_cast<Int32> (cols);
    return true;
}

// Lays a plain list out as one column: three values give 3 rows of 1 cell. An empty list is
// refused, as an empty table is.
template <typename List, typename Cell, typename Conv>
bool FlattenList (const List& list, Int32& nRows, Int32& nCols, std::vector<Cell>& cells, Conv conv)
{
    if (Size (list) == 0 || Size (list) > static_cast<size_t> (INT32_MAX))
        return false;
    for (const auto& v : list)
        cells.push_back (conv (v));
    nRows = static_cast<Int32> (Size (list));
    nCols = 1;
    return true;
}

// The new array replaces the old one only once it exists.
bool Replace (API_AddParType& p, GSHandle array, Int32 rows, Int32 cols)
{
    // Frees the array that the record points to, so another copy of the record sharing that handle
    // must not be used until it gets the new one. For memo records SetInMemo takes care of this by
    // writing the copy back. Callers allocate and fill the new handle first, so a failed
    // allocation leaves the old array in place.
    BMKillHandle (&p.value.array);
    p.value.array = array;
    p.dim1 = rows;
    p.dim2 = cols;
    return true;
}

bool StoreNumbers (API_AddParType& p, Int32 rows, Int32 cols, const std::vector<double>& cells)
{
    // Computed in 64 bits because handle sizes are Int32: 268435455 doubles take 2147483640 bytes
    // and fit, one more gives 2147483648 and is refused.
    const Int64 bytes = static_cast<Int64> (cells.size ()) * static_cast<Int64> (sizeof (double));
    if (bytes > INT32_MAX)
        return false;
    GSHandle array = BMAllocateHandle (static_cast<Int32> (bytes), ALLOCATE_CLEAR, 0);
    if (array == nullptr)
        return false;
    std::memcpy (*array, cells.data (), static_cast<size_t> (bytes));
    return Replace (p, array, rows, cols);
}

// Texts packed one after another, each with its zero, in a handle of `room` units
// (at least what they need).
bool StoreTexts (API_AddParType& p, Int32 rows, Int32 cols, const std::vector<std::u16string>& cells, size_t room)
{
    size_t needed = 0;
    for (const std::u16string& t : cells)
        needed += t.size () + 1;
    // The caller's room may exceed the need, since for standard strings it counts UTF-8 bytes: "é"
    // counts 3 with its zero but needs only 2 UTF-16 units. Taking the larger value keeps the copy
    // loop inside the handle even if room were too small.
    room = std::max (room, needed);
    // Divides the limit instead of multiplying room, so the test itself cannot overflow.
    if (room > static_cast<size_t> (INT32_MAX) / sizeof (GS::uchar_t))
        return false;
    GSHandle array = BMAllocateHandle (static_cast<Int32> (room * sizeof (GS::uchar_t)), ALLOCATE_CLEAR, 0);
    if (array == nullptr)
        return false;
    auto* out = reinterpret_cast<GS::uchar_t*> (*array);
    // Only the characters are copied; the terminating zeros come from ALLOCATE_CLEAR, and stepping
    // one unit further leaves each in place. "AB" and "C" end up as A, B, 0, C, 0. Without the
    // cleared memory, ReadTexts could not find where a text ends.
    for (const std::u16string& t : cells) {
        std::memcpy (out, t.data (), t.size () * sizeof (GS::uchar_t));
        out += t.size () + 1;
    }
    return Replace (p, array, rows, cols);
}

// The three steps run in order and stop at the first refusal. The record changes only at the very
// end of the last one, in Replace, so any earlier failure leaves it whole. The other three
// templates below work the same way.
template <typename Rows, typename Conv>
bool SetNumberTable (API_AddParType& p, const Rows& rows, Conv conv)
{
    Int32 nRows = 0, nCols = 0;
    std::vector<double> cells;
    return AcceptsNumberArray (p) && Flatten (rows, nRows, nCols, cells, conv) && StoreNumbers (p, nRows, nCols, cells);
}

template <typename List, typename Conv>
bool SetNumberList (API_AddParType& p, const List& list, Conv conv)
{
    Int32 nRows = 0, nCols = 0;
    std::vector<double> cells;
    return AcceptsNumberArray (p) && FlattenList (list, nRows, nCols, cells, conv) && StoreNumbers (p, nRows, nCols, cells);
}

template <typename Rows, typename Conv>
bool SetTextTable (API_AddParType& p, const Rows& rows, Conv conv, size_t room)
{
    Int32 nRows = 0, nCols = 0;
    std::vector<std::u16string> cells;
    return AcceptsTextArray (p) && Flatten (rows, nRows, nCols, cells, conv) && StoreTexts (p, nRows, nCols, cells, room);
}

template <typename List, typename Conv>
bool SetTextList (API_AddParType& p, const List& list, Conv conv, size_t room)
{
    Int32 nRows = 0, nCols = 0;
    std::vector<std::u16string> cells;
    return AcceptsTextArray (p) && FlattenList (list, nRows, nCols, cells, conv) && StoreTexts (p, nRows, nCols, cells, room);
}

// ---------------------------------------------------------------- tables out
// The first `needed` numbers of the array; false when its handle holds fewer.
bool ReadNumbers (const API_AddParType& p, Int64 needed, std::vector<double>& cells)
{
    // Counts whole doubles only; a trailing fragment of fewer than 8 bytes is not read. Checking
    // against this before the resize also keeps oversized dimensions from causing a huge
    // allocation.
    const Int64 held = BMGetHandleSize (p.value.array) / static_cast<Int64> (sizeof (double));
    if (needed > held)
        return false;
    cells.resize (static_cast<size_t> (needed));
    if (needed > 0)
        std::memcpy (cells.data (), *p.value.array, static_cast<size_t> (needed) * sizeof (double));
    return true;
}

// The first `needed` texts of the array, each up to its zero; false when the handle
// ends first.
bool ReadTexts (const API_AddParType& p, Int64 needed, std::vector<std::u16string>& cells)
{
    const Int64 units = BMGetHandleSize (p.value.array) / static_cast<Int64> (sizeof (GS::uchar_t));
    // Each text takes at least one unit, its zero, so more texts than units can never fit. This
    // refuses absurd dimensions before the loop starts.
    if (needed > units)
        return false;
    // With no units the handle is not dereferenced. The loop does not run then either, because
    // needed cannot be above 0 after the test before this.
    const auto* text = units > 0 ? reinterpret_cast<const GS::uchar_t*> (*p.value.array) : nullptr;
    Int64 at = 0;
    // For the units A, B, 0, C, 0 and two texts, the first runs from 0 to 2 and the second from 3
    // to 4. A third would start at 5, the end of the handle, and be refused. A zero right at the
    // start gives an empty text, and spare units after the last wanted text are ignored.
    for (Int64 i = 0; i < needed; ++i) {
        Int64 end = at;
        while (end < units && text[end] != 0)
            ++end;
        if (end >= units)
            return false;
        cells.emplace_back (text + at, static_cast<size_t> (end - at));
        at = end + 1;
    }
    return true;
}

// Widens before multiplying, since two Int32 dimensions can exceed Int32: 65536 x 65536 is
// 4294967296.
Int64 CellCount (const API_AddParType& p)
{
    return static_cast<Int64> (p.dim1) * static_cast<Int64> (p.dim2);
}

// The array as dim1 rows of dim2 cells (or as its first dim1 cells for a list).
template <typename T, typename Conv>
bool NumberCells (const API_AddParType& p, bool (*accepts) (const API_AddParType&), bool wholeTable, Conv conv,
                  std::vector<T>& out)
{
    // The accepts test picks the types a getter may read, and the array test guarantees that both
    // dimensions are above 0, which Rows relies on when it divides by dim2.
    if (!IsReadableArray (p) || !accepts (p))
        return false;
    std::vector<double> cells;
    // A list takes dim1 cells whatever dim2 is. For a 2 x 3 array that means the first two cells
    // of the first row, not the first column.
    if (!ReadNumbers (p, wholeTable ? CellCount (p) : p.dim1, cells))
        return false;
    for (double v : cells) {
        T t {};
        // One value that does not convert, such as 3e10 for an int, refuses the whole array. The
        // cells pushed before it sit in the calling getter's local vector and are dropped there.
        if (!conv (v, t))
            return false;
        out.push_back (t);
    }
    return true;
}

bool TextCells (const API_AddParType& p, bool wholeTable, std::vector<std::u16string>& out)
{
    if (!IsReadableArray (p) || !IsStringParam (p))
        return false;
    return ReadTexts (p, wholeTable ? CellCount (p) : p.dim1, out);
}

// Cuts row-major cells back into rows by integer division: with dim2 = 3, cell 4 goes to row 4 / 3
// = 1. It needs dim2 above 0 and no more than dim1 x dim2 cells, or the row index would run past
// the end; NumberCells and TextCells ensure both for whole tables.
template <typename T>
std::vector<std::vector<T>> Rows (const API_AddParType& p, const std::vector<T>& cells)
{
    std::vector<std::vector<T>> rows (static_cast<size_t> (p.dim1));
    for (size_t i = 0; i < cells.size (); ++i)
        rows[i / static_cast<size_t> (p.dim2)].push_back (cells[i]);
    return rows;
}

template <typename T>
void AppendRows (const std::vector<std::vector<T>>& rows, std::vector<std::vector<T>>& out)
{
    out.insert (out.end (), rows.begin (), rows.end ());
}

// Builds host arrays row by row and converts each cell explicitly, which also turns UTF-16
// standard strings into GS::UniString.
template <typename T, typename U>
void AppendRows (const std::vector<std::vector<T>>& rows, GS::Array<GS::Array<U>>& out)
{
    for (const std::vector<T>& row : rows) {
        GS::Array<U> r;
        for (const T& v : row)
            r.Push (U (v));
        out.Push (r);
    }
}

template <typename T, typename U>
void AppendList (const std::vector<T>& cells, GS::Array<U>& out)
{
    for (const T& v : cells)
        out.Push (U (v));
}

// Collects into a local vector and appends only after full success, so out keeps its old content
// on a refusal. T is the cell type read and has to be named by the caller, as it cannot be
// deduced.
template <typename T, typename Conv, typename Out>
bool GetNumberTable (const API_AddParType& p, bool (*accepts) (const API_AddParType&), Conv conv, Out& out)
{
    std::vector<T> cells;
    if (!NumberCells (p, accepts, true, conv, cells))
        return false;
    AppendRows (Rows (p, cells), out);
    return true;
}

template <typename T, typename Conv>
bool GetNumberList (const API_AddParType& p, bool (*accepts) (const API_AddParType&), Conv conv, GS::Array<T>& out)
{
    std::vector<T> cells;
    if (!NumberCells (p, accepts, false, conv, cells))
        return false;
    AppendList (cells, out);
    return true;
}

std::vector<std::string> ToUtf8 (const std::vector<std::u16string>& cells)
{
    std::vector<std::string> texts;
    for (const std::u16string& t : cells)
        texts.push_back (UTF16ToUTF8 (t));
    return texts;
}

// ---------------------------------------------------------------- memo forms
template <typename Value, typename Setter>
bool SetInMemo (API_ElementMemo& memo, const char* name, int count, const Value& value, Setter setter)
{
    API_AddParType param;
    // The copy is bitwise, so param and the memo's record now point to the same handles. Neither
    // may be disposed here.
    if (!GetParam (memo, param, name, count))
        return false;
    if (!setter (param, value))
        return false;
    // An array setter has just freed the handle the memo's record still points to, so nothing may
    // come between that step and this one. The same name and count find the same record again, so
    // the new handle reaches the memo.
    return SetParam (memo, param, name, count);
}

// The copied record only borrows the memo's handles, so it is left without any disposal.
template <typename Value, typename Getter>
bool GetFromMemo (const API_ElementMemo& memo, const char* name, int count, Value& value, Getter getter)
{
    API_AddParType param;
    return GetParam (memo, param, name, count) && getter (param, value);
}

template <typename T>
void ClearContainer (GS::Array<T>& c) { c.Clear (); }
template <typename T>
void ClearContainer (std::vector<T>& c) { c.clear (); }

// Clears before the look-up, so a missing name or a refused read leaves an empty container rather
// than old values. The clearing is needed because the record getters append.
template <typename Container, typename Getter>
bool GetArrayFromMemo (const API_ElementMemo& memo, const char* name, int count, Container& values, Getter getter)
{
    ClearContainer (values);
    return GetFromMemo (memo, name, count, values, getter);
}

} // namespace

// ---------------------------------------------------------------- one record

bool IsStringParam (const API_AddParType& param)
{
    return param.typeID == APIParT_CString;
}

bool IsNumericParam (const API_AddParType& param)
{
    const Int32 t = param.typeID;
    // Passes over 12, the string type, as well as 14 and 15.
    return (t >= 1 && t <= 11) || t == 13 || t == 16 || t == 17;
}

bool IsIntegerParam (const API_AddParType& param)
{
    const Int32 t = param.typeID;
    // A subset of the numeric types: 2, 3, 4 and 6 can be read as double but not as int.
    return t == 1 || t == 5 || (t >= 7 && t <= 11) || t == 13 || t == 16 || t == 17;
}

bool IsBooleanParam (const API_AddParType& param)
{
    // Both types are in the integer and numeric sets too, so a boolean can also be read as int or
    // double.
    return param.typeID == 5 || param.typeID == 13;
}

bool IsArrayParam (const API_AddParType& param)
{
    // Looks at the dimensions alone and not at the type modifier, which is why the record checks
    // above test both.
    return param.dim1 > 0 && param.dim2 > 0;
}

int GetParamsCount (API_AddParType** params)
{
    return BMGetHandleSize (reinterpret_cast<GSConstHandle> (params)) / RecordSize;
}

// ---------------------------------------------------------------- lists

bool GetParam (const API_ElementMemo& memo, API_AddParType& param, const char* name, int count)
{
    const int at = FindParam (memo.params, name, count);
    if (at < 0)
        return false;
    std::memcpy (static_cast<void*> (&param), &(*memo.params)[at], sizeof (API_AddParType));
    return true;
}

bool SetParam (API_ElementMemo& memo, const API_AddParType& param, const char* name, int count)
{
    const int at = FindParam (memo.params, name, count);
    if (at < 0)
        return false;
    // Replaces the whole record, its name included: a param that carries another name than the one
    // searched for renames the entry.
    std::memcpy (static_cast<void*> (&(*memo.params)[at]), &param, sizeof (API_AddParType));
    return true;
}

GSErrCode CopyParams (API_AddParType** source, API_AddParType**& dest)
{
    if (source == nullptr)
        return NoError;
    const Int32 size = BMGetHandleSize (reinterpret_cast<GSConstHandle> (source));
    // Cleared memory matters for the failure path: records not reached yet hold null handles, so
    // disposing of a half-made list does not touch handles of the source.
    auto** copy = reinterpret_cast<API_AddParType**> (BMAllocateHandle (size, ALLOCATE_CLEAR, 0));
    if (copy == nullptr)
        return APIERR_MEMFULL;
    const int count = size / RecordSize;
    for (int i = 0; i < count; ++i) {
        const API_AddParType& from = (*source)[i];
        API_AddParType& to = (*copy)[i];
        std::memcpy (static_cast<void*> (&to), &from, sizeof (API_AddParType));
        // The copy must not share a handle with the source, also while it is half made.
        const bool hasArray = from.typeMod == API_ParArray || (from.dim1 != 0 && from.dim2 != 0);
        to.valueDescription = nullptr;
        // Done for arrays only, because value.array shares its storage with value.real and
        // value.uStr; clearing it in a scalar would destroy the number or text just copied.
        if (hasArray)
            to.value.array = nullptr;
        // The second duplication is skipped once the first has failed, and a null handle in the
        // source stays null in the copy.
        bool ok = from.valueDescription == nullptr || BMHandleToHandle (from.valueDescription, &to.valueDescription) == NoError;
        if (ok && hasArray && from.value.array != nullptr)
            ok = BMHandleToHandle (from.value.array, &to.value.array) == NoError;
        if (!ok) {
            ACAPI_DisposeAddParHdl (&copy);
            return APIERR_MEMFULL;
        }
    }
    // Set only on full success. A list that dest held before is overwritten and not freed, so the
    // caller has to release it beforehand.
    dest = copy;
    return NoError;
}

// ---------------------------------------------------------------- scalar setters

bool SetDoubleParam (API_AddParType& param, double value)
{
    if (!AcceptsNumberScalar (param))
        return false;
    param.value.real = value;
    return true;
}

// Stored as a double like other numbers: 3 becomes 3.0, and a boolean below becomes 1.0 or 0.0.
bool SetIntegerParam (API_AddParType& param, int value)
{
    return SetDoubleParam (param, FromInt (value));
}

bool SetBooleanParam (API_AddParType& param, bool value)
{
    return SetDoubleParam (param, FromBool (value));
}

bool SetStringParam (API_AddParType& param, const GS::UniString& value)
{
    // A text that does not fit the record is refused rather than cut.
    if (!AcceptsTextScalar (param) || value.GetLength () >= TextUnits)
        return false;
    // Clears the full field first, which both ends the new text and removes the tail of a longer
    // old one.
    std::memset (param.value.uStr, 0, sizeof (param.value.uStr));
    std::memcpy (param.value.uStr, value.ToUStr (), value.GetLength () * sizeof (GS::uchar_t));
    return true;
}

bool SetStringParam (API_AddParType& param, const std::string& value)
{
    // Converts first, so the length limit is applied to UTF-16 units and not to UTF-8 bytes.
    return SetStringParam (param, vemrox::FromUTF8 (value));
}

bool SetStringParam (API_AddParType& param, const char* value)
{
    // The null test must come first, since building a std::string from a null pointer is
    // undefined.
    return value != nullptr && SetStringParam (param, std::string (value));
}

// ---------------------------------------------------------------- array setters

bool SetDoubleParamArray (API_AddParType& param, const std::vector<std::vector<double>>& values)
{
    return SetNumberTable (param, values, FromDouble);
}

bool SetDoubleParamArray (API_AddParType& param, const GS::Array<double>& values)
{
    return SetNumberList (param, values, FromDouble);
}

bool SetDoubleParamArray (API_AddParType& param, const GS::Array<GS::Array<double>>& values)
{
    return SetNumberTable (param, values, FromDouble);
}

bool SetIntegerParamArray (API_AddParType& param, const std::vector<std::vector<int>>& values)
{
    return SetNumberTable (param, values, FromInt);
}

bool SetIntegerParamArray (API_AddParType& param, const GS::Array<int>& values)
{
    return SetNumberList (param, values, FromInt);
}

bool SetIntegerParamArray (API_AddParType& param, const GS::Array<GS::Array<int>>& values)
{
    return SetNumberTable (param, values, FromInt);
}

bool SetBooleanParamArray (API_AddParType& param, const std::vector<std::vector<bool>>& values)
{
    return SetNumberTable (param, values, FromBool);
}

bool SetBooleanParamArray (API_AddParType& param, const GS::Array<bool>& values)
{
    return SetNumberList (param, values, FromBool);
}

bool SetBooleanParamArray (API_AddParType& param, const GS::Array<GS::Array<bool>>& values)
{
    return SetNumberTable (param, values, FromBool);
}

bool SetStringParamArray (API_AddParType& param, const std::vector<std::vector<std::string>>& values)
{
    // The length passed as room is in UTF-8 bytes, while StoreTexts allocates that many UTF-16
    // units; no UTF-8 text has fewer bytes than its UTF-16 form has units. The host string forms
    // below pass the exact need.
    return SetTextTable (param, values, FromUtf8, StringVectorLength (values));
}

bool SetStringParamArray (API_AddParType& param, const GS::Array<GS::UniString>& values)
{
    return SetTextList (param, values, FromUni, StringVectorLength (values));
}

bool SetStringParamArray (API_AddParType& param, const GS::Array<GS::Array<GS::UniString>>& values)
{
    return SetTextTable (param, values, FromUni, StringVectorLength (values));
}

// ---------------------------------------------------------------- scalar getters

bool GetDoubleParam (const API_AddParType& param, double& value)
{
    if (!IsScalar (param) || !IsNumericParam (param))
        return false;
    value = param.value.real;
    return true;
}

bool GetIntegerParam (const API_AddParType& param, int& value)
{
    if (!IsScalar (param) || !IsIntegerParam (param))
        return false;
    // The stored double may have a fraction: 3.9 reads as 3.
    return ToInt (param.value.real, value);
}

bool GetBoolParam (const API_AddParType& param, bool& value)
{
    if (!IsScalar (param) || !IsBooleanParam (param))
        return false;
    return ToBool (param.value.real, value);
}

bool GetStringParam (const API_AddParType& param, GS::UniString& value)
{
    if (!IsScalar (param) || !IsStringParam (param))
        return false;
    size_t length = 0;
    // Bounded by the field as well as by the zero, so a text that fills the whole field without a
    // terminator is still read in full and no further.
    while (length < TextUnits && param.value.uStr[length] != 0)
        ++length;
    value = GS::UniString (param.value.uStr, static_cast<GS::USize> (length));
    return true;
}

bool GetStringParam (const API_AddParType& param, std::string& value)
{
    // Read into a local first, so value stays as it was when the record is refused.
    GS::UniString text;
    if (!GetStringParam (param, text))
        return false;
    value = text.ToUTF8 ();
    return true;
}

// ---------------------------------------------------------------- array getters

bool GetDoubleParamArray (const API_AddParType& param, std::vector<std::vector<double>>& values)
{
    return GetNumberTable<double> (param, IsNumericParam, ToDouble, values);
}

bool GetDoubleParamArray (const API_AddParType& param, GS::Array<double>& values)
{
    return GetNumberList<double> (param, IsNumericParam, ToDouble, values);
}

bool GetDoubleParamArray (const API_AddParType& param, GS::Array<GS::Array<double>>& values)
{
    return GetNumberTable<double> (param, IsNumericParam, ToDouble, values);
}

bool GetIntegerParamArray (const API_AddParType& param, std::vector<std::vector<int>>& values)
{
    return GetNumberTable<int> (param, IsIntegerParam, ToInt, values);
}

bool GetIntegerParamArray (const API_AddParType& param, GS::Array<int>& values)
{
    return GetNumberList<int> (param, IsIntegerParam, ToInt, values);
}

bool GetIntegerParamArray (const API_AddParType& param, GS::Array<GS::Array<int>>& values)
{
    return GetNumberTable<int> (param, IsIntegerParam, ToInt, values);
}

bool GetBooleanParamArray (const API_AddParType& param, std::vector<std::vector<bool>>& values)
{
    return GetNumberTable<bool> (param, IsBooleanParam, ToBool, values);
}

bool GetBooleanParamArray (const API_AddParType& param, GS::Array<bool>& values)
{
    return GetNumberList<bool> (param, IsBooleanParam, ToBool, values);
}

bool GetBooleanParamArray (const API_AddParType& param, GS::Array<GS::Array<bool>>& values)
{
    return GetNumberTable<bool> (param, IsBooleanParam, ToBool, values);
}

bool GetStringParamArray (const API_AddParType& param, std::vector<std::vector<std::string>>& values)
{
    std::vector<std::u16string> cells;
    if (!TextCells (param, true, cells))
        return false;
    // Conversion to UTF-8 keeps the number and order of the cells, so the record's dimensions
    // still fit when they are cut into rows.
    AppendRows (Rows (param, ToUtf8 (cells)), values);
    return true;
}

bool GetStringParamArray (const API_AddParType& param, GS::Array<GS::UniString>& values)
{
    std::vector<std::u16string> cells;
    if (!TextCells (param, false, cells))
        return false;
    AppendList (cells, values);
    return true;
}

bool GetStringParamArray (const API_AddParType& param, GS::Array<GS::Array<GS::UniString>>& values)
{
    std::vector<std::u16string> cells;
    if (!TextCells (param, true, cells))
        return false;
    AppendRows (Rows (param, cells), values);
    return true;
}

// ---------------------------------------------------------------- memo forms

#define VX_MEMO_SETTER(Name, Type)                                                                        \
    bool Name (API_ElementMemo& memo, const char* name, int count, Type value)                           \
    {                                                                                                     \
        return SetInMemo (memo, name, count, value,                                                       \
                          [] (API_AddParType& p, Type v) { return Name (p, v); });                        \
    }

// The lambda is needed because Name stands for a set of overloads, which cannot be passed as a
// template argument by itself. Calling it with a record as first argument selects the record form,
// and Type selects the container form.
#define VX_MEMO_GETTER(Name, Type)                                                                        \
    bool Name (const API_ElementMemo& memo, const char* name, int count, Type& value)                    \
    {                                                                                                     \
        return GetFromMemo (memo, name, count, value,                                                     \
                            [] (const API_AddParType& p, Type& v) { return Name (p, v); });               \
    }

// Differs from the scalar getter only in going through GetArrayFromMemo, which empties the
// container first. A new array type belongs here; with the plain getter, repeated calls would pile
// up values.
#define VX_MEMO_ARRAY_GETTER(Name, Type)                                                                  \
    bool Name (const API_ElementMemo& memo, const char* name, int count, Type& values)                   \
    {                                                                                                     \
        return GetArrayFromMemo (memo, name, count, values,                                            \
                                    [] (const API_AddParType& p, Type& v) { return Name (p, v); });       \
    }

// Each line expands to one function definition, so its type must match the header's declaration
// exactly, or a different overload is defined and the declared one stays without a body.
VX_MEMO_SETTER (SetDoubleParam, double)
VX_MEMO_SETTER (SetIntegerParam, int)
VX_MEMO_SETTER (SetBooleanParam, bool)
VX_MEMO_SETTER (SetStringParam, const std::string&)
VX_MEMO_SETTER (SetStringParam, const GS::UniString&)
VX_MEMO_SETTER (SetStringParam, const char*)
VX_MEMO_SETTER (SetDoubleParamArray, const std::vector<std::vector<double>>&)
VX_MEMO_SETTER (SetDoubleParamArray, const GS::Array<double>&)
VX_MEMO_SETTER (SetDoubleParamArray, const GS::Array<GS::Array<double>>&)
VX_MEMO_SETTER (SetIntegerParamArray, const std::vector<std::vector<int>>&)
VX_MEMO_SETTER (SetIntegerParamArray, const GS::Array<int>&)
VX_MEMO_SETTER (SetIntegerParamArray, const GS::Array<GS::Array<int>>&)
VX_MEMO_SETTER (SetBooleanParamArray, const std::vector<std::vector<bool>>&)
VX_MEMO_SETTER (SetBooleanParamArray, const GS::Array<bool>&)
VX_MEMO_SETTER (SetBooleanParamArray, const GS::Array<GS::Array<bool>>&)
VX_MEMO_SETTER (SetStringParamArray, const std::vector<std::vector<std::string>>&)
VX_MEMO_SETTER (SetStringParamArray, const GS::Array<GS::UniString>&)
VX_MEMO_SETTER (SetStringParamArray, const GS::Array<GS::Array<GS::UniString>>&)

VX_MEMO_GETTER (GetDoubleParam, double)
VX_MEMO_GETTER (GetIntegerParam, int)
VX_MEMO_GETTER (GetBoolParam, bool)
VX_MEMO_GETTER (GetStringParam, GS::UniString)
VX_MEMO_GETTER (GetStringParam, std::string)

VX_MEMO_ARRAY_GETTER (GetDoubleParamArray, std::vector<std::vector<double>>)
VX_MEMO_ARRAY_GETTER (GetDoubleParamArray, GS::Array<double>)
VX_MEMO_ARRAY_GETTER (GetDoubleParamArray, GS::Array<GS::Array<double>>)
VX_MEMO_ARRAY_GETTER (GetIntegerParamArray, std::vector<std::vector<int>>)
VX_MEMO_ARRAY_GETTER (GetIntegerParamArray, GS::Array<int>)
VX_MEMO_ARRAY_GETTER (GetIntegerParamArray, GS::Array<GS::Array<int>>)
VX_MEMO_ARRAY_GETTER (GetBooleanParamArray, std::vector<std::vector<bool>>)
VX_MEMO_ARRAY_GETTER (GetBooleanParamArray, GS::Array<bool>)
VX_MEMO_ARRAY_GETTER (GetBooleanParamArray, GS::Array<GS::Array<bool>>)
VX_MEMO_ARRAY_GETTER (GetStringParamArray, std::vector<std::vector<std::string>>)
VX_MEMO_ARRAY_GETTER (GetStringParamArray, GS::Array<GS::UniString>)
VX_MEMO_ARRAY_GETTER (GetStringParamArray, GS::Array<GS::Array<GS::UniString>>)

#undef VX_MEMO_SETTER
#undef VX_MEMO_GETTER
#undef VX_MEMO_ARRAY_GETTER

// ---------------------------------------------------------------- other

size_t StringVectorLength (const std::vector<std::vector<std::string>>& values)
{
    // {"A", "BC"} gives 2 + 3 = 5. An empty text still counts 1 for its zero, while an empty table
    // gives 0.
    size_t length = 0;
    for (const auto& row : values)
        for (const std::string& t : row)
            length += t.size () + 1;
    return length;
}

size_t StringVectorLength (const GS::Array<GS::UniString>& values)
{
    size_t length = 0;
    for (const GS::UniString& t : values)
        length += t.GetLength () + 1;
    return length;
}

// Adds up the list form row by row, so both host string forms count in the same unit.
size_t StringVectorLength (const GS::Array<GS::Array<GS::UniString>>& values)
{
    size_t length = 0;
    for (const auto& row : values)
        length += StringVectorLength (row);
    return length;
}

} // namespace MP
} // namespace vemrox

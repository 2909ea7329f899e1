// Named parameters read and written in an object's memo: the list the host gives for a
// library part's defaults, as objects carry it.
#include <cmath>

#include "LibTestSupport.hpp"
#include "libpart/MemoParams.hpp"

namespace {

using namespace libtest;
namespace MP = vemrox::MP;

// The tests lean on the order as well as the values. Counted from zero, "flag" is record 2, "nums"
// 7, the two "dup" records 11 and 12, and "Case" the last at 13, and the first three are scalars.
// A parameter put in anywhere but at the end shifts those indexes and breaks the tests that use
// them.
const char* const ParamsLibrary = R"({
    "parts": [{
        "unId": "{5A4D6E0F-0000-4000-8000-000000000001}-{00000000-0000-0000-0000-000000000000}",
        "name": "Params",
        "parameters": [
            {"name": "len",   "type": "Length",   "value": 2.5},
            {"name": "int",   "type": "Integer",  "value": 3},
            {"name": "flag",  "type": "Boolean",  "value": true},
            {"name": "light", "type": "LightSwitch", "value": 1},
            {"name": "text",  "type": "String",   "value": "Győr"},
            {"name": "bm",    "type": "BuildingMaterial", "value": 7},
            {"name": "title", "type": "Title"},
            {"name": "nums",  "type": "RealNum",  "value": [[1, 2, 3], [4, 5, 6]]},
            {"name": "ints",  "type": "Integer",  "value": [[1], [2], [3]]},
            {"name": "flags", "type": "Boolean",  "value": [[1, 0]]},
            {"name": "texts", "type": "String",   "value": [["a", "b"], ["c", "d"]]},
            {"name": "dup",   "type": "RealNum",  "value": 1},
            {"name": "dup",   "type": "RealNum",  "value": 2},
            {"name": "Case",  "type": "RealNum",  "value": 5}
        ]
    }]
})";
// Has to equal the number of entries in ParamsLibrary; SetUp checks it against the count the host
// reports.
constexpr int ParamsCount = 14;

// Gives each test a new memo built from ParamsLibrary, so what one test writes does not reach the
// next.
class MemoParams : public LibraryTest {
protected:
    void SetUp () override
    {
        // The base class goes first here and last in TearDown, so the part is made and released
        // while the base set-up is in force.
        LibraryTest::SetUp ();
        const std::string path = dir.Write ("params.lib", ParamsLibrary);
        // A failed assertion here leaves SetUp at once and skips the test body. TearDown still
        // runs, possibly with a null part, which reset accepts.
        ASSERT_EQ (host::Libraries ().Add (IO::Location (path.c_str ())), NoError) << host::Libraries ().LastError ();
        part = std::make_unique<PartMemo> (1);
        ASSERT_EQ (part->result, NoError);
        ASSERT_EQ (part->count, ParamsCount);
    }
    void TearDown () override
    {
        part.reset ();
        LibraryTest::TearDown ();
    }

    // Returns a reference, so the setters change the part's own memo and later reads in the same
    // test see it.
    API_ElementMemo& Memo () { return part->memo; }
    // Gives a flat copy of the record. For an array parameter, value.array is still the memo's
    // handle, so the caller must not free it. A name that is not found fails the test but does not
    // stop it, as ASSERT cannot be used in a function that returns a value.
    API_AddParType Record (const char* name)
    {
        API_AddParType record;
        EXPECT_TRUE (MP::GetParam (Memo (), record, name, ParamsCount)) << name;
        return record;
    }
    // Reads any numeric array as doubles, Integer and Boolean ones included, so tests can check
    // "flags" through it as well as "nums".
    std::vector<std::vector<double>> Numbers (const char* name)
    {
        std::vector<std::vector<double>> rows;
        EXPECT_TRUE (MP::GetDoubleParamArray (Memo (), name, ParamsCount, rows)) << name;
        return rows;
    }

    TempDir dir;
    std::unique_ptr<PartMemo> part;
};

// Each row pairs a parameter with a getter and says if the read must work. An Integer parameter
// can be read as a double, but a Length is refused as an integer, and an Integer is refused as a
// flag. Title suits neither the number nor the text getter, and arrays are refused by the scalar
// getters tried on them.
TEST_F (MemoParams, ScalarReadsAcceptTheirTypeSets)
{
    enum Getter { Double, Integer, Bool, Text };
    const struct {
        const char* name;
        Getter getter;
        bool ok;
        // Compared only when ok is true and the getter is not Text; in the other rows the 0 is a
        // filler.
        double value;
    } cases[] = {
        {"len", Double, true, 2.5},   {"len", Integer, false, 0}, {"len", Bool, false, 0},   {"len", Text, false, 0},
        {"int", Double, true, 3},     {"int", Integer, true, 3},  {"int", Bool, false, 0},
        {"flag", Double, true, 1},    {"flag", Integer, true, 1}, {"flag", Bool, true, 1},
        {"light", Bool, true, 1},     {"light", Integer, true, 1},
        {"bm", Double, true, 7},      {"bm", Integer, true, 7},
        {"text", Double, false, 0},   {"text", Text, true, 0},
        {"title", Double, false, 0},  {"title", Text, false, 0},
        {"nums", Double, false, 0},   {"ints", Integer, false, 0}, {"flags", Bool, false, 0}, {"texts", Text, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (std::string (c.name) + " getter " + std::to_string (c.getter));
        // Starting values that no row expects, so a getter that writes its output and then fails
        // is noticed.
        double d = -99.0;
        int i = -99;
        bool b = false;
        std::string s = "untouched";
        bool ok = false;
        switch (c.getter) {
            case Double:  ok = MP::GetDoubleParam (Memo (), c.name, ParamsCount, d); break;
            // Integer and flag results are carried over into d, so one comparison below serves all
            // three numeric getters. This overwrites the -99.0 even on failure, which is why the
            // untouched check is limited to Double; integers get theirs in the next test.
            case Integer: ok = MP::GetIntegerParam (Memo (), c.name, ParamsCount, i); d = i; break;
            case Bool:    ok = MP::GetBoolParam (Memo (), c.name, ParamsCount, b); d = b ? 1.0 : 0.0; break;
            case Text:    ok = MP::GetStringParam (Memo (), c.name, ParamsCount, s); break;
        }
        EXPECT_EQ (ok, c.ok);
        if (c.ok && c.getter != Text) {
            EXPECT_EQ (d, c.value);
        }
        if (!c.ok && c.getter == Double) {
            EXPECT_EQ (d, -99.0);
        }
        if (!c.ok && c.getter == Text) {
            EXPECT_EQ (s, "untouched");
        }
    }
}

// Uses "flag" because a Boolean parameter takes any double and can be read back both as an integer
// and as a flag. Integers are cut toward zero, so -2.9 gives -2 and not -3. A flag is true only
// close to one: 0.9995 and 1.0009 pass, 0.998 and 1.0011 do not. Hence 0.9995 reads as integer 0
// and yet as true.
TEST_F (MemoParams, IntegersTruncateAndFlagsNeedToBeNearOne)
{
    const struct {
        double stored;
        bool intOk;
        int asInt;
        bool asBool;
    } cases[] = {
        {2.9, true, 2, false},     {-2.9, true, -2, false},  {0.9995, true, 0, true}, {1.0009, true, 1, true},
        {0.998, true, 0, false},   {1.0011, true, 1, false}, {0.0, true, 0, false},   {3e9, false, 0, false},
        {std::nan (""), false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.stored);
        ASSERT_TRUE (MP::SetDoubleParam (Memo (), "flag", ParamsCount, c.stored));
        int i = 42;
        // Starts as the opposite of the expected flag, so a getter that reports success without
        // writing fails the test.
        bool b = !c.asBool;
        EXPECT_EQ (MP::GetIntegerParam (Memo (), "flag", ParamsCount, i), c.intOk);
        // On a refused read the output has to keep its 42.
        EXPECT_EQ (i, c.intOk ? c.asInt : 42);
        EXPECT_TRUE (MP::GetBoolParam (Memo (), "flag", ParamsCount, b));
        EXPECT_EQ (b, c.asBool);
    }
}

// Whatever setter is used, the number lands in value.real as a double; false is stored as 0.0.
TEST_F (MemoParams, ScalarWritesOfEveryKind)
{
    EXPECT_TRUE (MP::SetIntegerParam (Memo (), "int", ParamsCount, -7));
    EXPECT_TRUE (MP::SetBooleanParam (Memo (), "flag", ParamsCount, false));
    EXPECT_TRUE (MP::SetDoubleParam (Memo (), "bm", ParamsCount, 12.0));
    // Numbers are accepted by any non-string scalar, whatever its type.
    EXPECT_TRUE (MP::SetDoubleParam (Memo (), "title", ParamsCount, 0.5));
    EXPECT_EQ (Record ("int").value.real, -7.0);
    EXPECT_EQ (Record ("flag").value.real, 0.0);
    EXPECT_EQ (Record ("bm").value.real, 12.0);
    // Checked in the raw record because GetDoubleParam refuses a Title, even though SetDoubleParam
    // accepts it.
    EXPECT_EQ (Record ("title").value.real, 0.5);
}

// Tries each mismatch of text against number and scalar against array, plus a name that does not
// exist. A refused write must return false and leave the records as they were.
TEST_F (MemoParams, WritesOfTheWrongKindLeaveTheMemoAlone)
{
    // The order must match names[] below, since the two are compared by index.
    const API_AddParType before[] = {Record ("text"), Record ("nums"), Record ("len"), Record ("texts")};
    EXPECT_FALSE (MP::SetDoubleParam (Memo (), "text", ParamsCount, 1.0));
    EXPECT_FALSE (MP::SetBooleanParam (Memo (), "nums", ParamsCount, true));
    EXPECT_FALSE (MP::SetStringParam (Memo (), "len", ParamsCount, std::string ("x")));
    EXPECT_FALSE (MP::SetStringParam (Memo (), "texts", ParamsCount, GS::UniString ("x")));
    EXPECT_FALSE (MP::SetDoubleParamArray (Memo (), "len", ParamsCount, GS::Array<double> {1.0}));
    EXPECT_FALSE (MP::SetDoubleParamArray (Memo (), "texts", ParamsCount, GS::Array<double> {1.0}));
    EXPECT_FALSE (MP::SetStringParamArray (Memo (), "nums", ParamsCount, GS::Array<GS::UniString> {GS::UniString ("x")}));
    EXPECT_FALSE (MP::SetStringParamArray (Memo (), "text", ParamsCount, GS::Array<GS::UniString> {GS::UniString ("x")}));
    EXPECT_FALSE (MP::SetDoubleParam (Memo (), "missing", ParamsCount, 1.0));
    const char* names[] = {"text", "nums", "len", "texts"};
    for (int i = 0; i < 4; ++i) {
        const API_AddParType after = Record (names[i]);
        // Compares the whole record, including type, dimensions and the array handle itself. The
        // values behind a handle are not compared here, only that the handle is the same one.
        EXPECT_EQ (std::memcmp (&after, &before[i], sizeof (API_AddParType)), 0) << names[i];
    }
}

// The std::string and char pointer forms carry UTF-8, while UniString holds UTF-16 units. The
// letter ő is a good probe as it is not in Latin-1 and would be lost in a conversion through that
// set.
TEST_F (MemoParams, TextsRoundTripAsUtf8)
{
    std::string text;
    ASSERT_TRUE (MP::GetStringParam (Memo (), "text", ParamsCount, text));
    EXPECT_EQ (text, "Győr");
    // Read and written back unchanged, the text keeps its letters.
    ASSERT_TRUE (MP::SetStringParam (Memo (), "text", ParamsCount, text));
    GS::UniString units;
    ASSERT_TRUE (MP::GetStringParam (Memo (), "text", ParamsCount, units));
    EXPECT_EQ (units.Units (), u"Győr");

    // Each sample goes through all three setter forms. The empty string is among them because it
    // is a valid value to store, not a failure.
    for (const char* sample : {"Ærø – ñ", "€ 5", "", "日本"}) {
        ASSERT_TRUE (MP::SetStringParam (Memo (), "text", ParamsCount, sample));
        ASSERT_TRUE (MP::GetStringParam (Memo (), "text", ParamsCount, text));
        EXPECT_EQ (text, sample);
        ASSERT_TRUE (MP::SetStringParam (Memo (), "text", ParamsCount, std::string (sample)));
        ASSERT_TRUE (MP::GetStringParam (Memo (), "text", ParamsCount, text));
        EXPECT_EQ (text, sample);
        ASSERT_TRUE (MP::SetStringParam (Memo (), "text", ParamsCount, GS::UniString::FromUTF8 (sample)));
        ASSERT_TRUE (MP::GetStringParam (Memo (), "text", ParamsCount, units));
        EXPECT_EQ (units, GS::UniString::FromUTF8 (sample));
    }
}

// The limit lies between 255 and 256 characters. A longer text is refused as a whole and not cut,
// so the 255 letters written first must still be there at the end.
TEST_F (MemoParams, TextsThatDoNotFitTheRecordAreRefused)
{
    const std::string fits (255, 'f');
    ASSERT_TRUE (MP::SetStringParam (Memo (), "text", ParamsCount, fits));
    EXPECT_FALSE (MP::SetStringParam (Memo (), "text", ParamsCount, std::string (256, 'x')));
    EXPECT_FALSE (MP::SetStringParam (Memo (), "text", ParamsCount, GS::UniString (std::u16string (300, u'é'))));
    std::string text;
    ASSERT_TRUE (MP::GetStringParam (Memo (), "text", ParamsCount, text));
    EXPECT_EQ (text, fits);
}

// The outer list gives dim1 and the inner one dim2, and a write may change the shape: "nums"
// starts as 2 x 3 and becomes 3 x 2, then 4 x 1, then 1 x 2.
TEST_F (MemoParams, TablesSetBothDimensions)
{
    ASSERT_TRUE (MP::SetDoubleParamArray (Memo (), "nums", ParamsCount, std::vector<std::vector<double>> {{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ (Record ("nums").dim1, 3);
    EXPECT_EQ (Record ("nums").dim2, 2);
    EXPECT_EQ (Numbers ("nums"), (std::vector<std::vector<double>> {{1, 2}, {3, 4}, {5, 6}}));

    // A flat list of n values is stored as n rows of one, so four numbers give dim1 4 and dim2 1.
    ASSERT_TRUE (MP::SetDoubleParamArray (Memo (), "nums", ParamsCount, GS::Array<double> {7, 8, 9, 10}));
    EXPECT_EQ (Record ("nums").dim1, 4);
    EXPECT_EQ (Record ("nums").dim2, 1);
    EXPECT_EQ (Numbers ("nums"), (std::vector<std::vector<double>> {{7}, {8}, {9}, {10}}));

    ASSERT_TRUE (MP::SetDoubleParamArray (Memo (), "nums", ParamsCount, GS::Array<GS::Array<double>> {{1.5, 2.5}}));
    GS::Array<GS::Array<double>> rows;
    ASSERT_TRUE (MP::GetDoubleParamArray (Memo (), "nums", ParamsCount, rows));
    EXPECT_EQ (rows, (GS::Array<GS::Array<double>> {{1.5, 2.5}}));
}

// A table must have at least one row, a first row that is not empty, and rows of equal length. A
// refused table must leave dimensions and values alone, so the check has to come before anything
// in the record is changed.
TEST_F (MemoParams, BadTablesAreRefusedAndTheOldArrayStays)
{
    const std::vector<std::vector<std::vector<double>>> bad = {
        {{1, 2, 3}, {4, 5, 6}, {7, 8}},   // rows of 3, 3 and 2
        {{}, {}},                         // an empty first row would stop it being an array
        {{}, {1}},
        {},
    };
    // Taken once, before the loop, so damage done by any one of the bad tables shows up in every
    // later comparison.
    const std::vector<std::vector<double>> before = Numbers ("nums");
    for (const auto& table : bad) {
        EXPECT_FALSE (MP::SetDoubleParamArray (Memo (), "nums", ParamsCount, table));
        EXPECT_EQ (Record ("nums").dim1, 2);
        EXPECT_EQ (Record ("nums").dim2, 3);
        EXPECT_EQ (Numbers ("nums"), before);
    }
    // The same rules are tried on the other overloads: flat lists, GS::Array tables, integers and
    // strings.
    EXPECT_FALSE (MP::SetDoubleParamArray (Memo (), "nums", ParamsCount, GS::Array<double> ()));
    EXPECT_FALSE (MP::SetDoubleParamArray (Memo (), "nums", ParamsCount, GS::Array<GS::Array<double>> {{}, {1}}));
    EXPECT_FALSE (MP::SetIntegerParamArray (Memo (), "ints", ParamsCount, std::vector<std::vector<int>> {{1}, {2, 3}}));
    EXPECT_FALSE (MP::SetStringParamArray (Memo (), "texts", ParamsCount, std::vector<std::vector<std::string>> {{}, {"a"}}));
    EXPECT_FALSE (MP::SetStringParamArray (Memo (), "texts", ParamsCount, std::vector<std::vector<std::string>> {{"a", "b"}, {"c"}}));
    EXPECT_EQ (Numbers ("nums"), before);
    EXPECT_EQ (Record ("texts").dim1, 2);
    EXPECT_EQ (Record ("texts").dim2, 2);
}

// Integer and flag arrays go by the same conversions as the scalars, but the array getters are
// strict about the type of the parameter they read.
TEST_F (MemoParams, IntegerAndBooleanArrays)
{
    ASSERT_TRUE (MP::SetIntegerParamArray (Memo (), "ints", ParamsCount, GS::Array<int> {4, -5, 6}));
    GS::Array<int> ints;
    ASSERT_TRUE (MP::GetIntegerParamArray (Memo (), "ints", ParamsCount, ints));
    EXPECT_EQ (ints, (GS::Array<int> {4, -5, 6}));

    // A double write into an Integer array is accepted; read as integers, 2.9 and -2.9 come back
    // as 2 and -2.
    ASSERT_TRUE (MP::SetDoubleParamArray (Memo (), "ints", ParamsCount, std::vector<std::vector<double>> {{2.9, -2.9}}));
    std::vector<std::vector<int>> truncated;
    ASSERT_TRUE (MP::GetIntegerParamArray (Memo (), "ints", ParamsCount, truncated));
    EXPECT_EQ (truncated, (std::vector<std::vector<int>> {{2, -2}}));
    EXPECT_FALSE (MP::GetIntegerParamArray (Memo (), "nums", ParamsCount, truncated));   // real numbers

    ASSERT_TRUE (MP::SetBooleanParamArray (Memo (), "flags", ParamsCount, std::vector<std::vector<bool>> {{true, false, true}}));
    EXPECT_EQ (Numbers ("flags"), (std::vector<std::vector<double>> {{1, 0, 1}}));
    // The tolerance around one holds for array elements too: 0.9995 is true and 0.998 is false.
    ASSERT_TRUE (MP::SetDoubleParamArray (Memo (), "flags", ParamsCount, GS::Array<GS::Array<double>> {{0.9995}, {0.998}}));
    GS::Array<GS::Array<bool>> flags;
    ASSERT_TRUE (MP::GetBooleanParamArray (Memo (), "flags", ParamsCount, flags));
    EXPECT_EQ (flags, (GS::Array<GS::Array<bool>> {{true}, {false}}));
    EXPECT_FALSE (MP::GetBooleanParamArray (Memo (), "ints", ParamsCount, flags));

    // A list of a table gives the first dim1 values of its flat list.
    GS::Array<double> list;
    ASSERT_TRUE (MP::GetDoubleParamArray (Memo (), "nums", ParamsCount, list));
    // With "nums" at 2 x 3, dim1 is 2, so the result is 1 and 2 from the first row. It is not the
    // first column, which would be 1 and 4.
    EXPECT_EQ (list, (GS::Array<double> {1, 2}));
}

// Texts lie row after row in one handle as UTF-16, each closed by a zero.
TEST_F (MemoParams, StringArraysPackTheirTexts)
{
    ASSERT_TRUE (MP::SetStringParamArray (Memo (), "texts", ParamsCount, std::vector<std::vector<std::string>> {{"ab"}, {"é"}}));
    const API_AddParType record = Record ("texts");
    EXPECT_EQ (record.dim1, 2);
    EXPECT_EQ (record.dim2, 1);
    // Two letters, a zero, one letter and a zero make five units of two bytes, so ten bytes. The
    // handle may be larger, so only the lower bound is checked, and it has to hold before the
    // units are read below.
    ASSERT_GE (BMGetHandleSize (record.value.array), 10);
    const auto* units = reinterpret_cast<const char16_t*> (*record.value.array);
    EXPECT_EQ (std::u16string (units, 5), (std::u16string {u'a', u'b', 0, u'é', 0}));

    std::vector<std::vector<std::string>> texts;
    ASSERT_TRUE (MP::GetStringParamArray (Memo (), "texts", ParamsCount, texts));
    EXPECT_EQ (texts, (std::vector<std::vector<std::string>> {{"ab"}, {"é"}}));

    // An empty text sits in the middle on purpose: it is packed as a lone zero, and dropping it
    // would move "zz" into the wrong cell.
    const GS::Array<GS::Array<GS::UniString>> table {{GS::UniString ("x"), GS::UniString::FromUTF8 ("ő")},
                                                     {GS::UniString (""), GS::UniString ("zz")}};
    ASSERT_TRUE (MP::SetStringParamArray (Memo (), "texts", ParamsCount, table));
    GS::Array<GS::Array<GS::UniString>> back;
    ASSERT_TRUE (MP::GetStringParamArray (Memo (), "texts", ParamsCount, back));
    EXPECT_EQ (back, table);
    GS::Array<GS::UniString> column;
    ASSERT_TRUE (MP::GetStringParamArray (Memo (), "texts", ParamsCount, column));
    // Despite the variable's name this is the first row: a list read takes the first dim1 texts in
    // packed order, here two.
    EXPECT_EQ (column, (GS::Array<GS::UniString> {GS::UniString ("x"), GS::UniString::FromUTF8 ("ő")}));
    ASSERT_TRUE (MP::SetStringParamArray (Memo (), "texts", ParamsCount, GS::Array<GS::UniString> {GS::UniString ("one")}));
    EXPECT_EQ (Record ("texts").dim1, 1);
    EXPECT_EQ (Record ("texts").dim2, 1);
}

// A record whose array handle is shorter than its dimensions say.
struct ShortArray {
    // Keeps the type and dimensions of the given record but swaps in a new handle holding just
    // these units, two bytes each. The handle in the memo is not touched.
    ShortArray (const API_AddParType& from, const std::vector<char16_t>& units) : record (from)
    {
        record.value.array = BMAllocateHandle (static_cast<Int32> (units.size () * 2), ALLOCATE_CLEAR, 0);
        std::memcpy (*record.value.array, units.data (), units.size () * 2);
    }
    // Frees only the handle made in the constructor. Keep such an object as a local and do not
    // copy it, since the handle has one owner.
    ~ShortArray () { BMKillHandle (&record.value.array); }
    API_AddParType record;
};

// The dimensions in a record are not taken on trust: a read has to fail when the handle ends
// before the promised values do. The record overloads are called directly, as these records are
// not part of a memo.
TEST_F (MemoParams, ArrayReadsStopAtTheEndOfTheHandle)
{
    // 2 x 2 texts, but the handle holds three, the last without its zero.
    ShortArray texts (Record ("texts"), {u'a', 0, u'b', 0, u'c'});
    std::vector<std::vector<std::string>> rows {{"kept"}};
    EXPECT_FALSE (MP::GetStringParamArray (texts.record, rows));
    // A failed read of a record leaves what the caller already had in the output.
    EXPECT_EQ (rows, (std::vector<std::vector<std::string>> {{"kept"}}));
    GS::Array<GS::UniString> firstColumn;
    // Two texts are needed and both "a" and "b" have their zero, so the unfinished third one does
    // not matter.
    EXPECT_TRUE (MP::GetStringParamArray (texts.record, firstColumn));   // needs only dim1 texts
    EXPECT_EQ (firstColumn.GetSize (), 2u);

    ShortArray noZero (Record ("texts"), {u'a', u'b'});
    // Without any zero not even the first text is complete, so the list read fails as well.
    EXPECT_FALSE (MP::GetStringParamArray (noZero.record, firstColumn));

    // 2 x 3 numbers in room for two.
    ShortArray numbers (Record ("nums"), std::vector<char16_t> (8, 0));
    std::vector<std::vector<double>> values;
    EXPECT_FALSE (MP::GetDoubleParamArray (numbers.record, values));
    EXPECT_TRUE (values.empty ());
}

// Reads and writes must settle on the same record when a name occurs twice, which is the one with
// the lower index.
TEST_F (MemoParams, TheFirstOfTwoNamesWins)
{
    double value = 0.0;
    ASSERT_TRUE (MP::GetDoubleParam (Memo (), "dup", ParamsCount, value));
    EXPECT_EQ (value, 1.0);
    ASSERT_TRUE (MP::SetDoubleParam (Memo (), "dup", ParamsCount, 9.0));
    EXPECT_EQ (part->Record (11).value.real, 9.0);
    // The second "dup" must keep the 2 it got from the library.
    EXPECT_EQ (part->Record (12).value.real, 2.0);
}

TEST_F (MemoParams, NamesAreMatchedExactly)
{
    double value = 0.0;
    EXPECT_TRUE (MP::GetDoubleParam (Memo (), "Case", ParamsCount, value));
    // Covers other letter case, a shorter prefix, a trailing space, and a long name that begins
    // with "Case" and must not match by being cut short.
    for (const char* other : {"case", "CASE", "Cas", "Case ", "Case-and-a-much-longer-name-than-fits"}) {
        EXPECT_FALSE (MP::GetDoubleParam (Memo (), other, ParamsCount, value)) << other;
        EXPECT_FALSE (MP::SetDoubleParam (Memo (), other, ParamsCount, 1.0)) << other;
    }
    // A null name is answered with false, like a name that is not found.
    EXPECT_FALSE (MP::GetDoubleParam (Memo (), nullptr, ParamsCount, value));
}

// The count is an upper bound on the records looked at. Zero and negative counts find nothing, and
// a count above the real number is harmless, as the search also ends with the memo's own records.
TEST_F (MemoParams, CountLimitsTheSearch)
{
    API_AddParType record;
    EXPECT_FALSE (MP::GetParam (Memo (), record, "len", 0));
    EXPECT_FALSE (MP::GetParam (Memo (), record, "len", -3));
    EXPECT_TRUE (MP::GetParam (Memo (), record, "len", 1));
    EXPECT_FALSE (MP::GetParam (Memo (), record, "flag", 2));   // the third record
    EXPECT_TRUE (MP::GetParam (Memo (), record, "Case", 1000));
    EXPECT_EQ (MP::GetParamsCount (Memo ().params), ParamsCount);
}

// The tests pass the part's count of 14 while the memo holds three records, so the search has to
// be bounded by the size of the params handle as well.
TEST_F (MemoParams, AMemoShorterThanThePartsListIsNeverReadPast)
{
    // An object whose memo holds only the first three of the part's records.
    API_ElementMemo shortMemo;
    // Zeroing the memo leaves its other handles null, so only params is set up and only params has
    // to be disposed of.
    std::memset (static_cast<void*> (&shortMemo), 0, sizeof (shortMemo));
    shortMemo.params = reinterpret_cast<API_AddParType**> (BMAllocateHandle (3 * sizeof (API_AddParType), ALLOCATE_CLEAR, 0));
    std::memcpy (*shortMemo.params, *Memo ().params, 3 * sizeof (API_AddParType));   // scalars: no handles shared

    double value = 0.0;
    EXPECT_TRUE (MP::GetDoubleParam (shortMemo, "int", ParamsCount, value));
    EXPECT_EQ (value, 3.0);
    // "bm" is the sixth record of the part, within the count passed in but beyond the three in
    // this memo.
    EXPECT_FALSE (MP::GetDoubleParam (shortMemo, "bm", ParamsCount, value));
    EXPECT_FALSE (MP::SetDoubleParam (shortMemo, "Case", ParamsCount, 1.0));
    std::vector<std::vector<double>> rows {{1.0}};
    EXPECT_FALSE (MP::GetDoubleParamArray (shortMemo, "nums", ParamsCount, rows));
    // The memo overload empties its output before it looks for the name, so the earlier 1.0 is
    // gone although the read failed.
    EXPECT_TRUE (rows.empty ());
    EXPECT_TRUE (MP::SetBooleanParam (shortMemo, "flag", ParamsCount, false));

    // A memo with a null params handle must give false.
    API_ElementMemo noParams;
    std::memset (static_cast<void*> (&noParams), 0, sizeof (noParams));
    EXPECT_FALSE (MP::GetDoubleParam (noParams, "int", ParamsCount, value));
    ACAPI_DisposeAddParHdl (&shortMemo.params);
}

// The overloads treat the output differently. Given a memo they clear it first, given a record
// they add to it, so code that reuses a container across record reads has to clear it itself.
TEST_F (MemoParams, MemoReadsStartEmptyRecordReadsAppend)
{
    std::vector<std::vector<double>> rows {{9.0}};
    ASSERT_TRUE (MP::GetDoubleParamArray (Memo (), "ints", ParamsCount, rows));
    EXPECT_EQ (rows, (std::vector<std::vector<double>> {{1}, {2}, {3}}));
    ASSERT_TRUE (MP::GetDoubleParamArray (Record ("ints"), rows));
    // Three rows from the memo read plus the same three appended from the record.
    EXPECT_EQ (rows.size (), 6u);
    GS::Array<GS::UniString> texts {GS::UniString ("old")};
    EXPECT_FALSE (MP::GetStringParamArray (Memo (), "nums", ParamsCount, texts));
    // The wrong type makes the read fail, yet the old text is gone because the clearing comes
    // first.
    EXPECT_TRUE (texts.IsEmpty ());
}

// A copied list needs its own array handles. If they were shared, a write to the copy would change
// the original and disposing of both would free the same handle twice.
TEST_F (MemoParams, CopiedListsShareNoHandle)
{
    API_AddParType** copy = nullptr;
    ASSERT_EQ (MP::CopyParams (Memo ().params, copy), NoError);
    ASSERT_EQ (MP::GetParamsCount (copy), ParamsCount);
    API_ElementMemo copyMemo;
    std::memset (static_cast<void*> (&copyMemo), 0, sizeof (copyMemo));
    // Only borrows the list so that the memo functions can be used on it; the list is freed
    // through copy below.
    copyMemo.params = copy;
    // Record 7 is "nums", an array, so its value is a handle.
    EXPECT_NE ((*copy)[7].value.array, (*Memo ().params)[7].value.array);
    ASSERT_TRUE (MP::SetDoubleParamArray (copyMemo, "nums", ParamsCount, GS::Array<double> {0.0}));
    std::string text;
    ASSERT_TRUE (MP::GetStringParam (copyMemo, "text", ParamsCount, text));
    EXPECT_EQ (text, "Győr");
    // The copy now holds a single 0.0, while the original must still be 2 x 3.
    EXPECT_EQ (Numbers ("nums"), (std::vector<std::vector<double>> {{1, 2, 3}, {4, 5, 6}}));
    ACAPI_DisposeAddParHdl (&copy);

    // A marker address that is only compared and not followed. With a null source, CopyParams
    // reports NoError and does not set the output, so a caller should start with a null pointer.
    API_AddParType** untouched = reinterpret_cast<API_AddParType**> (0x1);
    EXPECT_EQ (MP::CopyParams (nullptr, untouched), NoError);
    EXPECT_EQ (untouched, reinterpret_cast<API_AddParType**> (0x1));
}

// The unit counted depends on the string type. A std::string counts UTF-8 bytes, so "é" is two
// plus its zero, 3; a UniString counts UTF-16 units, so the same letter gives 2.
TEST (StringVectorLength, CountsEveryTextWithItsZero)
{
    EXPECT_EQ (vemrox::MP::StringVectorLength (std::vector<std::vector<std::string>> {}), 0u);
    EXPECT_EQ (vemrox::MP::StringVectorLength (std::vector<std::vector<std::string>> {{"ab"}, {"é", ""}}), 3u + 3u + 1u);
    EXPECT_EQ (vemrox::MP::StringVectorLength (GS::Array<GS::UniString> {GS::UniString::FromUTF8 ("é"), GS::UniString ("ab")}), 2u + 3u);
    // An empty row adds nothing, unlike an empty text, which still counts one for its zero.
    EXPECT_EQ (vemrox::MP::StringVectorLength (GS::Array<GS::Array<GS::UniString>> {{}, {GS::UniString ("xyz")}}), 4u);
}

} // namespace

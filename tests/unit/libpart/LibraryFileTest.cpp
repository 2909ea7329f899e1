// The object library of the bundle and the library file format.
#include <cmath>
#include <filesystem>

#include "LibTestSupport.hpp"

namespace {

using namespace libtest;

// Number is checked by exclusion: the value is no array and no text. Flag has to pass the same two
// checks and must also have the Boolean type, so a yes/no parameter belongs under Flag to have its
// type compared.
enum class Kind { Number, Flag, Text, NumberArray, TextArray };

// One expected parameter of a library part. For arrays, columns is compared with dim2, the length
// of a row; the number of rows is not part of the expectation. Single values carry a 0 here that
// is not looked at.
struct ExpectedParam {
    const char* name;
    Kind kind;
    Int32 columns;     // arrays only
};

// The parameters the tile, ridge and review objects are read and written by.
const ExpectedParam TileParams[] = {
    {"nodes", Kind::NumberArray, 2}, {"stat", Kind::NumberArray, 1}, {"num", Kind::Number, 0},
    {"alpha", Kind::Number, 0}, {"surf", Kind::Number, 0}, {"ratart", Kind::Number, 0}, {"tszaru", Kind::Number, 0},
    {"vveszt", Kind::Number, 0}, {"vveszt_auto", Kind::Flag, 0}, {"num_acc", Kind::Number, 0},
    {"acces", Kind::NumberArray, 6}, {"cod_acc", Kind::TextArray, 1}, {"mat_acc", Kind::TextArray, 1},
    {"pen1", Kind::Number, 0}, {"modByAPI", Kind::Flag, 0}, {"illegal_foil", Kind::Flag, 0},
    {"bSolarTile", Kind::Flag, 0}, {"pan", Kind::Flag, 0}, {"auto_acc", Kind::Number, 0},
    {"hofogastip", Kind::Text, 0}, {"foliatip", Kind::Text, 0}, {"fam", Kind::Text, 0}, {"typ", Kind::Text, 0},
    {"color", Kind::Text, 0}, {"fhf_col", Kind::Text, 0}, {"mat_pan", Kind::Text, 0}, {"mat_pan2", Kind::Text, 0},
    {"mat_kfsz", Kind::Text, 0}, {"tile_x", Kind::Number, 0}, {"tile_y", Kind::Number, 0}, {"coating", Kind::Text, 0},
    {"tilerowid", Kind::Number, 0}, {"tond_tile3d", Kind::Text, 0}};

// Has to name the whole parameter set of the ridge part, 18 entries, because ExpectParams compares
// the count before the names. A parameter added to the part needs a row here as well. The order of
// the rows is free.
const ExpectedParam RidgeParams[] = {
    {"stat1", Kind::Number, 0}, {"stat2", Kind::Number, 0}, {"alpha", Kind::Number, 0}, {"A", Kind::Number, 0},
    {"ZZYZX", Kind::Number, 0}, {"coating", Kind::Text, 0}, {"ratart", Kind::Number, 0}, {"pen1", Kind::Number, 0},
    {"tile_x", Kind::Number, 0}, {"tile_y", Kind::Number, 0}, {"fam", Kind::Text, 0}, {"typ", Kind::Text, 0},
    {"gcolor", Kind::Text, 0}, {"gzcol", Kind::Text, 0}, {"gcstyp", Kind::Text, 0}, {"folia", Kind::Text, 0},
    {"hofogas", Kind::Text, 0}, {"tond_tile3d", Kind::Text, 0}};

// An array of one column is stored as rows of a single value each, so it is still an array of two
// dimensions, with dim2 equal to 1. edgeCoords has six numbers to a row.
const ExpectedParam ReviewParams[] = {
    {"nEdge", Kind::Number, 0}, {"edgeCoords", Kind::NumberArray, 6}, {"iEdgeStatus", Kind::NumberArray, 1},
    {"iApiStatus", Kind::NumberArray, 1}, {"edgeHotspotsX", Kind::NumberArray, 1},
    {"edgeHotspotsY", Kind::NumberArray, 1}, {"edgeHotspotsY2", Kind::NumberArray, 1}, {"dummyIndex", Kind::Number, 0}};

// Compares a part's parameters with a table, by name and not by position. N is deduced from the
// array reference, so the expected count follows the table. With equal counts and distinct names
// in the table, finding each name also proves that the part has no parameter beyond them. The
// function returns void because the ASSERT macros need it; a fatal failure leaves this function
// but not the calling test.
template <size_t N>
void ExpectParams (const host::LibPartData& part, const ExpectedParam (&expected)[N])
{
    // Prints the full listing on a mismatch, which shows the parameter that was added or dropped.
    ASSERT_EQ (part.params.size (), N) << host::LibraryPartsText (true);
    for (const ExpectedParam& e : expected) {
        SCOPED_TRACE (e.name);
        const host::LibParam* p = nullptr;
        for (const host::LibParam& candidate : part.params)
            if (candidate.name == e.name)
                p = &candidate;
        // Fatal, as the checks below dereference p.
        ASSERT_NE (p, nullptr);
        const bool array = e.kind == Kind::NumberArray || e.kind == Kind::TextArray;
        EXPECT_EQ (p->isArray, array);
        EXPECT_EQ (p->IsString (), e.kind == Kind::Text || e.kind == Kind::TextArray);
        // A Boolean is neither array nor text, so it would pass the checks above as a plain
        // number; its type settles the matter.
        if (e.kind == Kind::Flag) {
            EXPECT_TRUE (p->type == APIParT_Boolean) << p->type;
        }
        if (array) {
            EXPECT_EQ (p->dim2, e.columns);
        }
    }
}

class ArdenoLibrary : public LibraryTest {};

// Finds the parts by their unique ids, so the outcome doesn't depend on their order in the
// library. A missing part ends the test at ASSERT_NE inside the loop, before the lines after the
// loop dereference the same lookups.
TEST_F (ArdenoLibrary, HoldsTheTileRidgeAndReviewParts)
{
    AddArdenoLibrary ();
    for (const char* unId : {TileGuid, RidgeGuid, ReviewGuid}) {
        SCOPED_TRACE (unId);
        const host::LibPart* part = host::Libraries ().FindByUnId (unId);
        ASSERT_NE (part, nullptr);
        EXPECT_EQ (part->data.type, APILib_ObjectID);
        EXPECT_EQ (part->data.a, 1.0);
        EXPECT_EQ (part->data.b, 1.0);
    }
    // Object parts are read and written by parameter name, so a renamed parameter, or one that
    // changed between single value and array, shows up here.
    ExpectParams (host::Libraries ().FindByUnId (TileGuid)->data, TileParams);
    ExpectParams (host::Libraries ().FindByUnId (RidgeGuid)->data, RidgeParams);
    ExpectParams (host::Libraries ().FindByUnId (ReviewGuid)->data, ReviewParams);
}

// Checks that the counters among the tile's defaults agree with the arrays they count. Code that
// walks nodes and stat by num relies on this from the first placed tile on.
TEST_F (ArdenoLibrary, TileDefaultsAreAConsistentPlane)
{
    AddArdenoLibrary ();
    const host::LibPartData& tile = host::Libraries ().FindByUnId (TileGuid)->data;
    // Returns a copy, or a default-made LibParam when the name is not there, so the expectations
    // can read its fields without a null check.
    auto find = [&] (const char* name) {
        for (const host::LibParam& p : tile.params)
            if (p.name == name)
                return p;
        return host::LibParam ();
    };
    // "num" agrees with the rows of "nodes" and "stat", "num_acc" with the accessory rows.
    EXPECT_EQ (find ("num").number, find ("nodes").dim1);
    // One row of stat belongs to each row of nodes. With the default 4 x 2 nodes, num is 4 and
    // stat has 4 rows too.
    EXPECT_EQ (find ("num").number, find ("stat").dim1);
    EXPECT_EQ (find ("num_acc").number, 0.0);
    EXPECT_EQ (find ("vveszt").number, 2.0);
    EXPECT_EQ (find ("vveszt_auto").number, 1.0);
    EXPECT_EQ (find ("pan").number, 1.0);
    EXPECT_EQ (find ("modByAPI").number, 0.0);
    // One row stays in place although num_acc is 0: the file format refuses an array without rows,
    // so a list of no accessories still carries a filler row, and num_acc tells how many rows
    // count.
    EXPECT_EQ (find ("cod_acc").texts, std::vector<std::u16string> {u"auto"});
}

// Compares fragments of the listing instead of the whole text, down to the spacing inside a line.
// SetUp has cleared the host, so the counts of one library and three parts are exact.
TEST_F (ArdenoLibrary, ListingShowsLibrariesAndParts)
{
    AddArdenoLibrary ();
    const std::string text = host::LibraryPartsText (true);
    EXPECT_NE (text.find ("Libraries (1):"), std::string::npos) << text;
    EXPECT_NE (text.find (BundleLibraryPath ()), std::string::npos) << text;
    EXPECT_NE (text.find ("Library parts (3):"), std::string::npos) << text;
    EXPECT_NE (text.find (std::string ("  1  ") + TileGuid + "  \"Ardeno Tile\"  Object  a 1  b 1  33 parameters"),
               std::string::npos) << text;
    // The array holds 4 x 2 = 8 numbers; the listing prints the first six, row after row, and puts
    // dots for the last two.
    EXPECT_NE (text.find ("      nodes  Length  [4 x 2] 0 0 5 0 5 4 ..."), std::string::npos) << text;
}

// ---------------------------------------------------------------- the file format

std::string OnePart (const std::string& partMembers)
{
    // Builds a library of one valid part around the members under test. partMembers is put right
    // behind the name, so it has to start with a comma, or be empty. The text before it is 115
    // characters long and on one line, and the column numbers expected further down depend on that
    // length.
    return "{\"parts\": [{\"unId\": \"{11111111-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000000}\", "
           "\"name\": \"Test\"" + partMembers + "}]}";
}

// param is the raw JSON of one parameter object, or of several with commas between them, as it
// lands between the brackets unchanged.
std::string OneParam (const std::string& param)
{
    return OnePart (", \"parameters\": [" + param + "]");
}

class LibraryFile : public LibraryTest {};

// Loads one bad file after another and expects each to be refused with its reason and path,
// leaving the host empty. Most cases break a single rule, so the reason shows which check
// answered.
TEST_F (LibraryFile, RefusesWhatDoesNotFitTheHostsRecords)
{
    // One byte more than the 31 a parameter name may have.
    const std::string longName (32, 'n');
    // One unit more than the 255 a text value may have.
    const std::string longText (256, 'x');
    // A proper id is 38 + 1 + 38 = 77 bytes long; with 60 more it has 137, beyond the limit of
    // 127. Its form is wrong as well, yet the length is the reason expected.
    const std::string longId = "{11111111-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000000}" + std::string (60, '0');
    const struct {
        std::string text;
        // A fragment looked for within the error, so the position in front of it can change
        // without touching the table. Rows are counted from 1.
        const char* reason;
    } cases[] = {
        {OneParam ("{\"name\": \"t\", \"type\": \"RealNum\", \"value\": [[1, 2, 3], [4, 5, 6], [7, 8]]}"), "row 3 is not as long as the first"},
        {OneParam ("{\"name\": \"t\", \"type\": \"RealNum\", \"value\": [[], [1]]}"), "row 1 is not a non-empty array"},
        {OneParam ("{\"name\": \"t\", \"type\": \"RealNum\", \"value\": []}"), "at least one row"},
        {OneParam ("{\"name\": \"t\", \"type\": \"String\", \"value\": [[\"a\", 1]]}"), "a text was expected"},
        {OneParam ("{\"name\": \"" + longName + "\", \"type\": \"RealNum\", \"value\": 1}"), "name empty or longer than 31 bytes"},
        {OneParam ("{\"name\": \"t\", \"type\": \"String\", \"value\": \"" + longText + "\"}"), "text longer than 255 units"},
        {OneParam ("{\"name\": \"t\", \"type\": \"Real\", \"value\": 1}"), "unknown \"type\" \"Real\""},
        {OneParam ("{\"name\": \"t\", \"type\": \"RealNum\"}"), "\"value\" missing"},
        {OneParam ("{\"name\": \"t\", \"type\": \"RealNum\", \"value\": \"1\"}"), "\"value\" is not a number"},
        {"{\"parts\": [{\"unId\": \"" + longId + "\", \"name\": \"Test\"}]}", "\"unId\" longer than 127 bytes"},
        {"{\"parts\": [{\"unId\": \"{11111111-2222-3333-4444-555555555555}\", \"name\": \"Test\"}]}", "\"unId\" is not {GUID}-{GUID}"},
        {"{\"parts\": [{\"unId\": \"{11111111-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000000}\", \"name\": \"\"}]}",
         "\"name\" missing"},
        {OnePart (", \"type\": \"Furniture\""), "\"type\" is not a library part type"},
        {"{\"parts\": [" + std::string ("{\"unId\": \"{11111111-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000000}\", \"name\": \"A\"},") +
             "{\"unId\": \"{11111111-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000000}\", \"name\": \"B\"}]}",
         "is used twice"},
        {"{\"parts\": [}", "line 1"},
    };
    TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        // Some texts are several hundred characters long; the start is enough to tell the cases
        // apart.
        SCOPED_TRACE (c.text.substr (0, 200));
        // Each case gets a file name of its own, so the path found in the error cannot be left
        // over from the case before.
        const std::string path = dir.Write ("bad" + std::to_string (++n) + ".lib", c.text);
        // A file that was read but refused gives APIERR_GENERAL; a location that yields no file to
        // read gives APIERR_BADPARS.
        EXPECT_EQ (host::Libraries ().Add (IO::Location (path.c_str ())), APIERR_GENERAL);
        EXPECT_NE (host::Libraries ().LastError ().find (c.reason), std::string::npos) << host::Libraries ().LastError ();
        EXPECT_NE (host::Libraries ().LastError ().find (path), std::string::npos);
        // Loading is all or nothing: neither the part nor the library may remain.
        EXPECT_TRUE (host::Libraries ().Parts ().empty ());
        EXPECT_TRUE (host::Libraries ().LoadedLibraries ().empty ());
    }
}

// What the geometry and the host's fixed fields cannot take stops the loading with the
// file, the part, the parameter and the field; nothing of the file is added.
TEST_F (LibraryFile, RefusesValuesAndNamesTheHostCannotTake)
{
    // 300 nested arrays around a single number, more than the 256 levels allowed for the whole
    // document.
    const std::string deep = std::string (300, '[') + "1" + std::string (300, ']');
    // Sizes run from 0 to 10000000, while a Length parameter is bounded on both sides: -2e7 is
    // refused as well as 1e8. The texts "NaN" and "-Infinity" are answered as numbers that are not
    // finite, unlike the text "1", which is no number at all. 3e9 would still fit 32 bits without
    // a sign, but not an Integer value.
    const struct {
        // A doubled backslash puts the escape itself into the JSON, so the control character
        // appears once the parser has decoded the string, and the check has to look at the decoded
        // text. The \xff and \xc0\xaf cases instead put raw bytes into the file that are not valid
        // UTF-8.
        std::string text;
        // Compared in full, so columns matter. For 1e400, OnePart's 115 characters and the 7 of
        // the member name in front of the value make the number start at column 123. In the
        // nesting case the brackets start at column 175, already five levels deep, so bracket 252,
        // at column 426, opens level 257.
        const char* message;     // after "FILE: "
    } cases[] = {
        {OnePart (", \"a\": -1"), "part 1 (\"Test\"): \"a\" is not a size from 0 to 10000000 m"},
        {OnePart (", \"b\": 1e8"), "part 1 (\"Test\"): \"b\" is not a size from 0 to 10000000 m"},
        {OnePart (", \"a\": \"NaN\""), "part 1 (\"Test\"): \"a\" is not a finite number"},
        {OnePart (", \"a\": 1e400"), "line 1, column 123: Number too big to be stored in double."},
        {OneParam ("{\"name\": \"t\", \"type\": \"Length\", \"value\": 1e8}"),
         "part 1 (\"Test\"): parameter 1 (\"t\"): \"value\" is a length beyond 10000000 m"},
        {OneParam ("{\"name\": \"t\", \"type\": \"Length\", \"value\": [[0, 0], [-2e7, 0]]}"),
         "part 1 (\"Test\"): parameter 1 (\"t\"): \"value\": row 2: a length beyond 10000000 m"},
        {OneParam ("{\"name\": \"t\", \"type\": \"RealNum\", \"value\": \"NaN\"}"),
         "part 1 (\"Test\"): parameter 1 (\"t\"): \"value\" is not a finite number"},
        {OneParam ("{\"name\": \"t\", \"type\": \"Angle\", \"value\": [[1], [\"-Infinity\"]]}"),
         "part 1 (\"Test\"): parameter 1 (\"t\"): row 2: not a finite number"},
        {OneParam ("{\"name\": \"t\", \"type\": \"Integer\", \"value\": 3e9}"),
         "part 1 (\"Test\"): parameter 1 (\"t\"): \"value\" is beyond the range of Integer values"},
        {OneParam ("{\"name\": \"t\", \"type\": \"PenColor\", \"value\": [[1, -1e10]]}"),
         "part 1 (\"Test\"): parameter 1 (\"t\"): \"value\": row 1: beyond the range of PenColor values"},
        {"{\"parts\": [{\"unId\": \"{11111111-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000000}\", "
         "\"name\": \"Ti\\u0001le\"}]}",
         "part 1: \"name\" holds a control character"},
        {OnePart (", \"fileName\": \"x\\u007f.gsm\""), "part 1 (\"Test\"): \"fileName\" holds a control character"},
        {OnePart (", \"fileName\": \"../x.gsm\""), "part 1 (\"Test\"): \"fileName\" holds a '/': it names a file inside the library"},
        {OneParam ("{\"name\": \"t\\n\", \"type\": \"RealNum\", \"value\": 1}"),
         "part 1 (\"Test\"): parameter 1: \"name\" holds a control character"},
        {OneParam ("{\"name\": \"t\", \"type\": \"RealNum\", \"value\": 1, \"description\": \"a\\u0085b\"}"),
         "part 1 (\"Test\"): parameter 1 (\"t\"): \"description\" holds a control character"},
        {"{\"name\": \"\\u0000abc\", \"parts\": []}", "\"name\" holds a control character"},
        {"{\"name\": \"Lib\xff\", \"parts\": []}", "line 1, column 14: Invalid encoding in string."},
        {"{\"name\": \"\xc0\xaf\", \"parts\": []}", "line 1, column 11: Invalid encoding in string."},
        {"{\"name\": \"\\ud800\", \"parts\": []}", "line 1, column 11: The surrogate pair in string is invalid."},
        {"{\"name\": \"\\udeae\", \"parts\": []}", "line 1, column 18: The surrogate pair in string is invalid."},
        {OneParam ("{\"name\": \"t\", \"type\": \"RealNum\", \"value\": " + deep + "}"),
         "line 1, column 426: arrays and objects are nested deeper than 256 levels"},
    };
    TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE (c.text.substr (0, 200));
        const std::string path = dir.Write ("bad" + std::to_string (++n) + ".lib", c.text);
        EXPECT_EQ (host::Libraries ().Add (IO::Location (path.c_str ())), APIERR_GENERAL);
        // Equality instead of a search: the message has to be the path, a colon and the text of
        // the table, with nothing added.
        EXPECT_EQ (host::Libraries ().LastError (), path + ": " + c.message);
        EXPECT_TRUE (host::Libraries ().Parts ().empty ());
        EXPECT_TRUE (host::Libraries ().LoadedLibraries ().empty ());
    }
}

// Only regular files of a bounded size are read: a device that never ends, a folder or an
// oversized file is refused unread, as a location without a library file.
TEST_F (LibraryFile, ReadsOnlyRegularFilesOfBoundedSize)
{
    TempDir dir;
    // The folder carries the library extension, so the refusal has to come from the kind of file
    // and not from the name.
    const std::string folder = dir.File ("folder.lib");
    std::filesystem::create_directory (folder);
    const std::string huge = dir.Write ("huge.lib", "");
    // 256 << 20 is 268435456 bytes; one more is the smallest size that must be refused.
    std::filesystem::resize_file (huge, (std::uintmax_t (256) << 20) + 1);   // sparse: nothing is written
    // The messages begin with the path as it was given. The last one carries the system's own text
    // for a missing file.
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {"/dev/zero", "/dev/zero: not a regular file"},
        {folder, folder + ": not a regular file"},
        {huge, huge + ": the file is larger than 256 MB"},
        {dir.File ("none.lib"), dir.File ("none.lib") + ": cannot read the file (No such file or directory)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (host::Libraries ().Add (IO::Location (c.path.c_str ())), APIERR_BADPARS);
        EXPECT_EQ (host::Libraries ().LastError (), c.message);
        // Setting the whole list goes through the same check as adding a single library and gives
        // the same code.
        EXPECT_EQ (host::Libraries ().SetLibraries ({IO::Location (c.path.c_str ())}), APIERR_BADPARS);
        EXPECT_TRUE (host::Libraries ().LoadedLibraries ().empty ());
    }
}

// The first parameter is valid, so the number 2 in the message proves that parameters are counted
// from 1 in file order. Row 2 is the one blamed, as the first row sets the length: one value
// against two.
TEST_F (LibraryFile, ErrorsNameThePartAndTheParameter)
{
    TempDir dir;
    const std::string path = dir.Write ("bad.lib", OneParam ("{\"name\": \"ok\", \"type\": \"Integer\", \"value\": 1},"
                                                             "{\"name\": \"nodes\", \"type\": \"Length\", \"value\": [[1], [2, 3]]}"));
    EXPECT_EQ (host::Libraries ().Add (IO::Location (path.c_str ())), APIERR_GENERAL);
    EXPECT_EQ (host::Libraries ().LastError (),
               path + ": part 1 (\"Test\"): parameter 2 (\"nodes\"): row 2 is not as long as the first");
}

TEST_F (LibraryFile, MissingFileIsABadLocation)
{
    TempDir dir;
    EXPECT_EQ (host::Libraries ().Add (IO::Location (dir.File ("none.lib").c_str ())), APIERR_BADPARS);
    // An empty location is refused with the same code as a path without a file.
    EXPECT_EQ (host::Libraries ().Add (IO::Location ()), APIERR_BADPARS);
}

// Reads a text, writes it and reads the result again. Comparing the second reading with the first
// alone would miss a field lost in the first parse, so most fields are compared with the literal
// values of the text.
TEST_F (LibraryFile, WritesWhatItReadsBack)
{
    const std::string text = OnePart (
        ", \"fileName\": \"T.gsm\", \"type\": \"Lamp\", \"a\": 0.25, \"b\": 2, \"placeable\": false,"
        " \"details\": {\"fixSize\": true}, \"comment\": \"Über\", \"scripts\": {\"3D\": \"BLOCK 1, 1, 1\"},"
        " \"parameters\": ["
        "  {\"name\": \"len\", \"type\": \"Length\", \"value\": 2.5, \"description\": \"Länge\", \"flags\": 3},"
        "  {\"name\": \"t\", \"type\": \"String\", \"value\": \"Győr – ñ\"},"
        "  {\"name\": \"b\", \"type\": \"Boolean\", \"value\": true},"
        "  {\"name\": \"sep\", \"type\": \"Separator\"},"
        "  {\"name\": \"odd\", \"type\": 4, \"value\": [[-1e300, 5e-324, 0.1]]},"
        "  {\"name\": \"tt\", \"type\": \"String\", \"value\": [[\"a\"], [\"\"], [\"é\"]]}"
        " ]");
    host::LibraryFileData first, second;
    std::string error;
    ASSERT_TRUE (host::ParseLibraryText (text, first, error)) << error;
    // On failure the written text is printed too, since the fault may lie in the writer.
    ASSERT_TRUE (host::ParseLibraryText (host::LibraryText (first), second, error)) << error << host::LibraryText (first);
    ASSERT_EQ (second.parts.size (), 1u);
    const host::LibPartData& a = first.parts[0];
    const host::LibPartData& b = second.parts[0];
    EXPECT_EQ (b.unId, a.unId);
    EXPECT_EQ (b.fileName, u"T.gsm");
    EXPECT_EQ (b.type, APILib_LampID);
    EXPECT_EQ (b.a, 0.25);
    EXPECT_FALSE (b.placeable);
    EXPECT_TRUE (b.fixSize);
    // The comment and the 3D script are the two; the parameters are kept in params and not counted
    // here.
    EXPECT_EQ (b.sections.size (), 2u);
    EXPECT_EQ (b.params, a.params);
    EXPECT_EQ (b.params[1].text, u"Győr – ñ");
    // The extremes need a writer that keeps full precision: 5e-324 is the smallest positive
    // double, and 0.1 has no exact binary form. The type of this parameter is given as a number
    // instead of a name.
    EXPECT_EQ (b.params[4].numbers, (std::vector<double> {-1e300, 5e-324, 0.1}));
    // An empty text within an array is a value like the others and must not be dropped, or the
    // rows after it would move up.
    EXPECT_EQ (b.params[5].texts[1], u"");
    // Writing is stable: a second round changes nothing more in the text.
    EXPECT_EQ (host::LibraryText (second), host::LibraryText (first));
}

} // namespace

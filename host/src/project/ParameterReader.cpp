// Reading the parameters of objects in a project file.
#include "project/ProjectReading.hpp"

#include <cstring>

#include "project/ProjectValues.hpp"

namespace host {

namespace {

using Value = rapidjson::Value;

// A value into a parameter: a number, a boolean, a text, or a list (of rows) of them.
void ParamValue (Fields& f, const Value& v, const std::string& path, ObjectParam& p, bool typed)
{
    // With typed set, p.type is already given and the value must fit it; otherwise the type is
    // taken from the value itself.
    auto isText = [&] () { return p.type == TextParam; };
    if (!v.IsArray ()) {
        if (typed) {
            // Numbers and booleans pass for every type but text, so a typed boolean may be given
            // as 1 or as true; null and objects fail.
            if (isText () != v.IsString () || (!v.IsString () && !v.IsNumber () && !v.IsBool ()))
                f.Fail (path, isText () ? "expected a text" : "expected a number");
        } else {
            if (v.IsString ())
                p.type = TextParam;
            else if (v.IsBool ())
                p.type = BooleanParam;
            else if (v.IsNumber ())
                p.type = RealParam;
            else
                f.Fail (path, "expected a number, true or false, a text, or a list of them");
        }
        if (v.IsString ())
            p.text = UTF8ToUTF16 (std::string (v.GetString (), v.GetStringLength ()));
        else
            p.real = v.IsBool () ? (v.GetBool () ? 1.0 : 0.0) : v.GetDouble ();
        // Counted in UTF-16 units, so a character above U+FFFF counts as two.
        if (p.text.size () > 255)
            f.Fail (path, "the text is longer than 255 characters");
        return;
    }
    // Arrays: a flat list is one column; a list of lists gives the rows.
    p.typeMod = ArrayMod;
    std::vector<const Value*> cells;
    Int32 rows = static_cast<Int32> (v.Size ()), cols = 1;
    // The first item decides the shape: [1, 2, 3] is 3 rows by 1 column, [[1, 2], [3, 4], [5, 6]]
    // is 3 by 2. A list turning up later in a flat list is refused below, being neither text nor
    // number.
    bool nested = v.Size () > 0 && v[0].IsArray ();
    for (rapidjson::SizeType i = 0; i < v.Size (); ++i) {
        std::string rowPath = path + "[" + std::to_string (i) + "]";
        if (nested) {
            if (!v[i].IsArray ())
                f.Fail (rowPath, "expected a row (a list)");
            if (i == 0)
                cols = static_cast<Int32> (v[0].Size ());
            // A list holding an empty row is refused here, while a wholly empty list passes and
            // becomes a 0 by 0 array.
            if (static_cast<Int32> (v[i].Size ()) != cols || cols == 0)
                f.Fail (rowPath, "every row needs the same number of values, at least one");
            for (rapidjson::SizeType k = 0; k < v[i].Size (); ++k)
                cells.push_back (&v[i][k]);
        } else {
            cells.push_back (&v[i]);
        }
    }
    // The first cell settles texts or numbers for the whole list, and the loop below refuses a
    // cell of the other kind. An empty list fits any given type and, without one, becomes real.
    bool texts = !cells.empty () && cells[0]->IsString ();
    if (typed && !cells.empty () && texts != isText ())
        f.Fail (path, isText () ? "expected texts" : "expected numbers");
    if (!typed)
        p.type = texts ? TextParam : (!cells.empty () && cells[0]->IsBool () ? BooleanParam : RealParam);
    p.dim1 = cells.empty () ? 0 : rows;
    p.dim2 = cells.empty () ? 0 : cols;
    std::u16string packed;
    std::vector<double> numbers;
    for (size_t i = 0; i < cells.size (); ++i) {
        const Value& c = *cells[i];
        if (texts) {
            if (!c.IsString ())
                f.Fail (path, "expected texts only");
            // Each text is closed by a zero unit: ["a", "bc"] packs into 5 units, 10 bytes.
            // StringOf refuses U+0000, which would otherwise split one text into two.
            packed += UTF8ToUTF16 (f.StringOf (c, path));
            packed += u'\0';
        } else {
            if (!c.IsNumber () && !c.IsBool ())
                f.Fail (path, "expected numbers only");
            numbers.push_back (c.IsBool () ? (c.GetBool () ? 1.0 : 0.0) : c.GetDouble ());
        }
    }
    // The array takes the raw bytes of the cells, row after row: at 8 bytes a number, 3 rows of 2
    // numbers fill 48.
    if (texts)
        p.array.assign (reinterpret_cast<const char*> (packed.data ()), reinterpret_cast<const char*> (packed.data () + packed.size ()));
    else
        p.array.assign (reinterpret_cast<const char*> (numbers.data ()), reinterpret_cast<const char*> (numbers.data () + numbers.size ()));
}

// Takes a long or a short type name, or a number. The search by name starts at 1, so type 0 can be
// given only as a number.
Int32 ParamType (Fields& f, const char* name)
{
    const Value& v = f.Need (name);
    if (v.IsString ()) {
        for (Int32 t = 1; t < ParamTypeCount; ++t)
            if (std::strcmp (paramTypeNames[t], v.GetString ()) == 0 || std::strcmp (paramTypeShortNames[t], v.GetString ()) == 0)
                return t;
        f.Fail (name, std::string ("unknown parameter type '") + v.GetString () + "'");
    }
    return f.IntegerOf (v, name, 0, 0x7FFFFFFF);
}

} // namespace

// {"name": value, ...}: the short form, completed from the library part's defaults;
// [{"name": ..., "type": ..., "value": ...}, ...]: the full form, as the file is saved.
void ReadParameters (Fields& f, const Value& v, ObjectData& o)
{
    if (v.IsObject ()) {
        o.paramsFromPart = true;
        for (auto it = v.MemberBegin (); it != v.MemberEnd (); ++it) {
            ObjectParam p;
            p.name.assign (it->name.GetString (), it->name.GetStringLength ());
            // The name is still unchecked here, so it goes through Printable to keep the message
            // of a failure on one line.
            std::string path = "parameters." + Printable (p.name);
            if (p.name.empty () || p.name.size () >= 32)
                f.Fail (path, "a parameter name has 1 to 31 characters");
            f.CheckName (path, p.name);
            // No type is given in this form, so the value sets it: 0.9 makes a real parameter,
            // true a boolean one.
            ParamValue (f, it->value, path, p, false);
            o.params.push_back (std::move (p));
        }
        return;
    }
    if (!v.IsArray ())
        f.Fail ("parameters", "expected an object of values by name, or a list of parameters");
    for (rapidjson::SizeType i = 0; i < v.Size (); ++i) {
        std::string path = "parameters[" + std::to_string (i) + "]";
        // SubOf puts the path in front of the field names, so a failure also tells which entry it
        // was, as in parameters[2].type.
        Fields pf = f.SubOf (v[i], path);
        ObjectParam p;
        p.name = pf.Name ("name");
        if (p.name.empty () || p.name.size () >= 32)
            pf.Fail ("name", "a parameter name has 1 to 31 characters");
        // Must be read before the value, which ParamValue checks against it.
        p.type = ParamType (pf, "type");
        p.description = UTF8ToUTF16 (pf.Name ("description", ""));
        if (p.description.size () >= 32)
            pf.Fail ("description", "the description is longer than 31 characters");
        p.flags = pf.Unsigned ("flags", 0);
        p.index = pf.Integer ("index", 0, -0x7FFFFFFF, 0x7FFFFFFF);
        // Separators and titles carry no value of their own.
        if (pf.Has ("value") || (p.type != SeparatorParam && p.type != TitleParam))
            ParamValue (pf, pf.Need ("value"), "value", p, true);
        // Comes after all the reads, since Done refuses every field that no read has asked for.
        pf.Done ();
        o.params.push_back (std::move (p));
    }
}

} // namespace host

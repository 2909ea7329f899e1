/*
 * Moves the accessories of a tile object between the parameters in an element memo and the flat
 * KiegRes record. Reading clears the tile data and the accessory part, fills them from the
 * parameters, then lowers the count until each counted accessory has six numbers, a code and a
 * colour. Writing goes the other way and unpacks the texts into rows of one text. Both directions
 * rely on the same packing: zero-ended texts, one directly after another.
 */
#include "Services/AccessoryRecord.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "SettingsRecords.hpp"
#include "libpart/MemoParams.hpp"

KiegRes dlgkiegres {};

namespace {

// Every text of a text array, row after row, at most MaxAccessories of them.
std::vector<std::string> TextsOf (const API_ElementMemo& memo, const char* name, int count)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> texts;
    if (!vemrox::MP::GetStringParamArray (memo, name, count, rows))
        return texts;
    for (const std::vector<std::string>& row : rows)
        for (const std::string& text : row)
            if (texts.size () < static_cast<size_t> (MaxAccessories))
                texts.push_back (text);
    return texts;
}

// "num_acc" as a count: truncated, 0 to MaxAccessories, 0 when it is not a number.
int64_t CountOf (double value)
{
    // The range is settled before the cast, because converting a double that does not fit into
    // int64_t is undefined. So 3.9 gives 3, -1.0 gives 0 and 1e30 gives 20.
    if (std::isnan (value) || value < 0.0)
        return 0;
    if (value >= static_cast<double> (MaxAccessories))
        return MaxAccessories;
    return static_cast<int64_t> (value);
}

} // namespace

std::vector<std::string> PackedTexts (const char (&area)[PackedAreaSize], int64_t n)
{
    std::vector<std::string> texts;
    size_t at = 0;
    while (n > 0 && static_cast<int64_t> (texts.size ()) < n && at < PackedAreaSize) {
        // The search is bounded by what is left of the area, so a last text without its zero byte
        // ends the loop and is left out.
        const void* end = std::memchr (area + at, '\0', PackedAreaSize - at);
        if (end == nullptr)
            break;
        const size_t length = static_cast<size_t> (static_cast<const char*> (end) - (area + at));
        texts.emplace_back (area + at, length);
        // Steps over the zero byte as well: after "AB" at 0 the next text starts at 3.
        at += length + 1;
    }
    return texts;
}

void PackTexts (char (&area)[PackedAreaSize], const std::vector<std::string>& texts)
{
    std::memset (area, 0, sizeof area);
    size_t at = 0;
    for (size_t i = 0; i < texts.size () && i < static_cast<size_t> (MaxAccessories); ++i) {
        // A text takes at most 31 bytes and its zero, so 20 full ones fill exactly 640. Shorter
        // ones take less, since the next starts right behind the zero byte and not at a multiple
        // of 32.
        CopyText (area + at, PackedTextBytes + 1, texts[i].c_str ());
        at += std::strlen (area + at) + 1;
    }
}

void ReadAccessories (const API_ElementMemo& memo, int count, KiegRes& res)
{
    // Cleared first, so a parameter that cannot be read does not leave the previous object's value
    // behind.
    std::memset (res.fam, 0, sizeof res.fam);
    std::memset (res.color, 0, sizeof res.color);
    res.tile_x = res.tile_y = res.surf = 0.0;
    std::memset (res.acces, 0, sizeof res.acces);

    std::string text;
    if (vemrox::MP::GetStringParam (memo, "fam", count, text))
        CopyText (res.fam, text);
    text.clear ();
    if (vemrox::MP::GetStringParam (memo, "color", count, text))
        CopyText (res.color, text);
    vemrox::MP::GetDoubleParam (memo, "tile_x", count, res.tile_x);
    vemrox::MP::GetDoubleParam (memo, "tile_y", count, res.tile_y);
    vemrox::MP::GetDoubleParam (memo, "surf", count, res.surf);

    double num = 0.0;
    vemrox::MP::GetDoubleParam (memo, "num_acc", count, num);
    int64_t n = CountOf (num);

    std::vector<std::vector<double>> rows;
    size_t values = 0;
    // Numbers are taken in reading order whatever the row lengths are, and those past 120 are
    // dropped.
    if (vemrox::MP::GetDoubleParamArray (memo, "acces", count, rows))
        for (const std::vector<double>& row : rows)
            for (double v : row)
                if (values < static_cast<size_t> (MaxAccessories * AccessoryValues))
                    res.acces[values++] = v;
    // An incomplete last accessory is not counted: 14 values make 2 whole ones, even when
    // "num_acc" says 3.
    n = std::min<int64_t> (n, static_cast<int64_t> (values / AccessoryValues));

    const std::vector<std::string> codes = TextsOf (memo, "cod_acc", count);
    const std::vector<std::string> colours = TextsOf (memo, "mat_acc", count);
    // A text array that could not be read is empty here and brings the count to 0.
    n = std::min<int64_t> (n, static_cast<int64_t> (std::min (codes.size (), colours.size ())));
    PackTexts (res.cod_acc, codes);
    PackTexts (res.mat_acc, colours);
    res.num_acc = n;
}

bool WriteAccessories (API_ElementMemo& memo, int count, const KiegRes& res)
{
    const int64_t n = std::max<int64_t> (0, std::min<int64_t> (res.num_acc, MaxAccessories));
    std::vector<std::vector<std::string>> codes;
    std::vector<std::vector<std::string>> colours;
    std::vector<std::vector<double>> rows;
    if (n == 0) {
        codes.push_back ({""});
        colours.push_back ({""});
        rows.push_back (std::vector<double> (AccessoryValues, 0.0));
    } else {
        // Each text becomes a row of its own, so that row i of all three arrays describes the same
        // accessory.
        for (const std::string& code : PackedTexts (res.cod_acc, n))
            codes.push_back ({code});
        for (const std::string& colour : PackedTexts (res.mat_acc, n))
            colours.push_back ({colour});
        for (int64_t i = 0; i < n; ++i)
            rows.emplace_back (res.acces + i * AccessoryValues, res.acces + (i + 1) * AccessoryValues);
        // The packed areas always hold n texts when the record was filled here.
        if (static_cast<int64_t> (codes.size ()) != n || static_cast<int64_t> (colours.size ()) != n)
            return false;
    }
    return vemrox::MP::SetDoubleParam (memo, "num_acc", count, static_cast<double> (n)) &&
           vemrox::MP::SetStringParamArray (memo, "cod_acc", count, codes) &&
           vemrox::MP::SetStringParamArray (memo, "mat_acc", count, colours) &&
           vemrox::MP::SetDoubleParamArray (memo, "acces", count, rows);
}

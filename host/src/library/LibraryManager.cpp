// The host's libraries and the listing that ardeno-host prints.
#include "library/LibraryManager.hpp"

#include <cstdio>
#include <sstream>
#include <unordered_map>

#include "files/InputFile.hpp"

namespace host {

namespace {

// Keeps libraries and parts in two lists that only grow until Clear, a part naming its library by
// position and being named by a 1-based index. Add, AddRead and SetLibraries put file contents in
// through Load, which merges them with what the lists already hold; SetLibraries takes a library
// out by clearing loaded flags, so positions and indices stay valid. The Find methods scan the
// parts and return loaded ones only. Whoever changes the parts calls PartsLoaded once the lists
// are complete, because the listener may look parts up at once. The listing at the end is built
// from the public queries alone.
const char16_t EmbeddedLibraryName[] = u"Embedded Library";

// %g keeps six significant digits, so 0.1234567 prints as 0.123457 and 1000000 as 1e+06; the text
// is for display, not for reading back.
std::string NumberText (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", value);
    return text;
}

// An array prints its dimensions and then at most six cells in stored order: eight numbers in 2
// rows give "[2 x 4] 1 2 3 4 5 6 ...".
std::string ValueText (const LibParam& p)
{
    if (p.type == APIParT_Separator || p.type == APIParT_Title)
        return "";
    if (!p.isArray)
        return p.IsString () ? "\"" + UTF16ToUTF8 (p.text) + "\"" : NumberText (p.number);
    std::string text = "[" + std::to_string (p.dim1) + " x " + std::to_string (p.dim2) + "]";
    // Counted from the stored values rather than from dim1 * dim2, so the loop stays inside the
    // vector whatever the dimensions say.
    const size_t cells = p.IsString () ? p.texts.size () : p.numbers.size ();
    for (size_t i = 0; i < cells && i < 6; ++i)
        text += " " + (p.IsString () ? "\"" + UTF16ToUTF8 (p.texts[i]) + "\"" : NumberText (p.numbers[i]));
    if (cells > 6)
        text += " ...";
    return text;
}

// APIERR_BADPARS when there is no file to read (missing, not a regular file, too large),
// APIERR_GENERAL when it is no library.
GSErrCode ReadLibrary (const IO::Location& location, LibraryFileData& file, std::string& error)
{
    const std::string path = location.ToStdPath ();
    if (path.empty ()) {
        error = "a library needs a location";
        return APIERR_BADPARS;
    }
    std::string text;
    if (!ReadInputFile (path, text, error))
        return APIERR_BADPARS;
    if (!ParseLibraryText (text, file, error)) {
        // The parser is given only the text, so the path is put in front here to say which file
        // failed.
        error = path + ": " + error;
        return APIERR_GENERAL;
    }
    return NoError;
}

} // namespace

// Also finds libraries that were removed, so callers must test loaded themselves. The embedded
// library is skipped because it has no location of its own and must not answer for an empty one.
Int32 LibraryManager::FindLibrary (const IO::Location& location) const
{
    for (size_t i = 0; i < libraries.size (); ++i)
        if (libraries[i].type != API_EmbeddedLibrary && libraries[i].location == location)
            return static_cast<Int32> (i);
    return -1;
}

// Does not call the listener; the caller does that once all its loading is done.
GSErrCode LibraryManager::Load (const IO::Location& location, const LibraryFileData& file)
{
    Int32 at = FindLibrary (location);
    if (at < 0) {
        Library library;
        library.location = location;
        libraries.push_back (library);
        at = static_cast<Int32> (libraries.size ()) - 1;
    }
    // Taken only after the push_back above, which may move the vector's elements and would leave
    // an earlier reference dangling.
    Library& library = libraries[static_cast<size_t> (at)];
    library.loaded = true;
    library.name = file.name;
    // A file without a name of its own is called after the last part of its location.
    if (library.name.empty ()) {
        IO::Name last;
        if (location.GetLastLocalName (&last) == NoError)
            library.name = last.ToString ().Units ();
    }
    // Parts this library had before, the removed ones included, by unique id. A part found here
    // keeps its index when the library comes back. The pointers survive the push_back calls below
    // because a deque does not move its elements when it grows at the end.
    std::unordered_map<std::string, LibPart*> known;
    for (LibPart& part : parts)
        if (part.library == at)
            known[part.data.unId] = &part;
    for (const LibPartData& data : file.parts) {
        auto found = known.find (data.unId);
        LibPart* existing = found != known.end () ? found->second : nullptr;
        if (existing == nullptr) {
            LibPart part;
            // Must be computed before the push_back: with three parts stored, the new one gets
            // index 4 and lands in parts[3].
            part.index = static_cast<Int32> (parts.size ()) + 1;
            part.library = at;
            parts.push_back (part);
            existing = &parts.back ();
        }
        existing->data = data;
        existing->loaded = true;
    }
    lastError.clear ();
    return NoError;
}

GSErrCode LibraryManager::Add (const IO::Location& location)
{
    const Int32 at = FindLibrary (location);
    if (at >= 0 && libraries[static_cast<size_t> (at)].loaded)
        return NoError;
    LibraryFileData file;
    GSErrCode err = ReadLibrary (location, file, lastError);
    // The listener runs only after both reading and loading succeeded; a failed read leaves the
    // lists as they were.
    if (err == NoError && (err = Load (location, file)) == NoError)
        PartsLoaded ();
    return err;
}

void LibraryManager::AddRead (const IO::Location& location, const LibraryFileData& file)
{
    // Load would overwrite the data of a loaded library, including parts changed since by PutPart,
    // so it is not reached for one.
    if (IsLoaded (location))
        return;
    Load (location, file);
    PartsLoaded ();
}

bool LibraryManager::IsLoaded (const IO::Location& location) const
{
    const Int32 at = FindLibrary (location);
    return at >= 0 && libraries[static_cast<size_t> (at)].loaded;
}

// Works in three passes: read all new files, mark the dropped libraries as removed, then load the
// new ones. Reading comes first because it is the step that can fail, and a failure there returns
// before any library or part is touched.
GSErrCode LibraryManager::SetLibraries (const std::vector<IO::Location>& locations)
{
    // Runs parallel to locations. The slot of a library that is loaded already stays empty, and
    // the last pass does not use it.
    std::vector<LibraryFileData> files (locations.size ());
    for (size_t i = 0; i < locations.size (); ++i) {
        const Int32 at = FindLibrary (locations[i]);
        if (at >= 0 && libraries[static_cast<size_t> (at)].loaded)
            continue;
        const GSErrCode err = ReadLibrary (locations[i], files[i], lastError);
        if (err != NoError)
            return err;
    }
    for (size_t i = 0; i < libraries.size (); ++i) {
        Library& library = libraries[i];
        if (library.type == API_EmbeddedLibrary || !library.loaded)
            continue;
        bool kept = false;
        for (const IO::Location& l : locations)
            kept = kept || l == library.location;
        if (kept)
            continue;
        // Library and parts stay in their lists, only hidden, so that Load can revive them under
        // the same indices.
        library.loaded = false;
        for (LibPart& part : parts)
            if (part.library == static_cast<Int32> (i))
                part.loaded = false;
    }
    for (size_t i = 0; i < locations.size (); ++i) {
        // Looked up afresh on each round: a location given twice is loaded the first time and
        // skipped the second.
        const Int32 at = FindLibrary (locations[i]);
        if (at < 0 || !libraries[static_cast<size_t> (at)].loaded)
            Load (locations[i], files[i]);
    }
    lastError.clear ();
    PartsLoaded ();
    return NoError;
}

void LibraryManager::Clear ()
{
    // Moved aside because assigning a fresh manager resets every member, the listener among them.
    std::function<void ()> listener = std::move (loadListener);
    *this = LibraryManager ();
    loadListener = std::move (listener);
}

void LibraryManager::PartsLoaded () const
{
    // Calling an empty std::function throws, so having no listener must be tested.
    if (loadListener)
        loadListener ();
}

const LibPart* LibraryManager::FindByUnId (const std::string& unId) const
{
    for (const LibPart& part : parts)
        if (part.loaded && part.data.unId == unId)
            return &part;
    return nullptr;
}

const LibPart* LibraryManager::FindByName (const std::u16string& documentName) const
{
    for (const LibPart& part : parts)
        if (part.loaded && part.data.name == documentName)
            return &part;
    return nullptr;
}

const LibPart* LibraryManager::FindByFileName (const std::u16string& fileName) const
{
    for (const LibPart& part : parts)
        if (part.loaded && part.data.FileName () == fileName)
            return &part;
    return nullptr;
}

const LibPart* LibraryManager::FindByIndex (Int32 index) const
{
    if (!IsKnownIndex (index))
        return nullptr;
    // Index 1 is parts[0]. The range was tested above, so the subtraction cannot go below zero.
    const LibPart& part = parts[static_cast<size_t> (index - 1)];
    return part.loaded ? &part : nullptr;
}

LibPart* LibraryManager::FindByIndex (Int32 index)
{
    // Shares the const lookup; casting const away is valid because this object is not const here.
    return const_cast<LibPart*> (static_cast<const LibraryManager*> (this)->FindByIndex (index));
}

bool LibraryManager::IsKnownIndex (Int32 index) const
{
    return index >= 1 && index <= IndexCount ();
}

std::vector<const LibPart*> LibraryManager::Parts () const
{
    std::vector<const LibPart*> loaded;
    for (const LibPart& part : parts)
        if (part.loaded)
            loaded.push_back (&part);
    return loaded;
}

std::vector<const Library*> LibraryManager::LoadedLibraries () const
{
    // These point into a vector, so they hold only until the next library is added.
    std::vector<const Library*> loaded;
    for (const Library& library : libraries)
        if (library.loaded)
            loaded.push_back (&library);
    return loaded;
}

IO::Location LibraryManager::PartLocation (const LibPart& part) const
{
    IO::Location location = LibraryOf (part).location;
    location.AppendToLocal (IO::Name (GS::UniString (part.data.FileName ())));
    return location;
}

const LibPart& LibraryManager::PutPart (const LibPartData& data)
{
    // The match may lie in any loaded library. Its data is replaced in place, so the part keeps
    // its index and its library.
    for (LibPart& part : parts) {
        if (part.loaded && part.data.unId == data.unId) {
            part.data = data;
            PartsLoaded ();
            return part;
        }
    }
    Int32 embedded = -1;
    for (size_t i = 0; i < libraries.size (); ++i)
        if (libraries[i].type == API_EmbeddedLibrary)
            embedded = static_cast<Int32> (i);
    // The embedded library is created when the first part needs it and reused afterwards.
    if (embedded < 0) {
        Library library;
        library.name = EmbeddedLibraryName;
        library.type = API_EmbeddedLibrary;
        libraries.push_back (library);
        embedded = static_cast<Int32> (libraries.size ()) - 1;
    }
    LibPart part;
    part.index = static_cast<Int32> (parts.size ()) + 1;
    part.library = embedded;
    part.data = data;
    parts.push_back (part);
    PartsLoaded ();
    // Stays valid when more parts are added, since the deque grows without moving its elements;
    // Clear ends it.
    return parts.back ();
}

LibraryManager::ObjectSettingsAnswer LibraryManager::NextObjectSettingsAnswer ()
{
    // Counts every showing, also those that find no queued answer and are accepted by default.
    ++objectSettingsShown;
    if (objectSettingsAnswers.empty ())
        return ObjectSettingsAnswer ();
    const ObjectSettingsAnswer answer = objectSettingsAnswers.front ();
    objectSettingsAnswers.pop_front ();
    return answer;
}

LibraryManager& Libraries ()
{
    static LibraryManager manager;
    return manager;
}

std::string LibraryPartsText (bool withParameters)
{
    const LibraryManager& libs = Libraries ();
    std::ostringstream out;
    const std::vector<const Library*> libraries = libs.LoadedLibraries ();
    const std::vector<const LibPart*> parts = libs.Parts ();
    out << "Libraries (" << libraries.size () << "):\n";
    for (const Library* library : libraries) {
        size_t count = 0;
        // Comparing addresses works because LibraryOf and LoadedLibraries both refer to elements
        // of the same vector, which does not change during the listing.
        for (const LibPart* part : parts)
            count += &libs.LibraryOf (*part) == library ? 1 : 0;
        out << "  \"" << UTF16ToUTF8 (library->name) << "\"  "
            << (library->type == API_EmbeddedLibrary ? std::string ("(embedded)") : library->location.ToStdPath ())
            << "  " << count << (count == 1 ? " part" : " parts") << "\n";
    }
    out << "Library parts (" << parts.size () << "):\n";
    for (const LibPart* part : parts) {
        const LibPartData& d = part->data;
        out << "  " << part->index << "  " << d.unId << "  \"" << UTF16ToUTF8 (d.name) << "\"  " << LibTypeName (d.type)
            << "  a " << NumberText (d.a) << "  b " << NumberText (d.b) << "  " << d.params.size ()
            << (d.params.size () == 1 ? " parameter" : " parameters") << "\n";
        if (!withParameters)
            continue;
        for (const LibParam& p : d.params)
            out << "      " << p.name << "  " << ParamTypeName (p.type) << "  " << ValueText (p) << "\n";
    }
    return out.str ();
}

void PrintLibraryParts (bool withParameters)
{
    // Written with fputs because names may contain a percent sign, which printf would take as a
    // format.
    std::fputs (LibraryPartsText (withParameters).c_str (), stdout);
}

} // namespace host

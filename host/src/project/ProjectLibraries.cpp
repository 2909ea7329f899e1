/*
 * Turns the library list of a project file into loaded data, and the libraries in use back into
 * such a list. ReadLibraryRefs checks each entry as text; ReadProjectLibraries then resolves links
 * on both the base folder and the library, and reads a file only if it still lies below that
 * folder. ProjectLibraryRefs goes the other way, from the parts placed in a project to paths below
 * the same two folders. Both directions share PathFault, so a path that is saved passes the same
 * check when read again.
 */
#include "project/ProjectLibraries.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include "files/InputFile.hpp"
#include "library/LibraryManager.hpp"

namespace host {

namespace {

// Long enough for any library a person keeps beside a project; a bound on what is resolved.
constexpr size_t kMaxLibraryPathBytes = 1024;

// Works on the text alone: "a/b.json" gives "a", "/b.json" gives "/", and a bare "b.json" gives
// ".", the working folder.
std::string FolderOf (const std::string& file)
{
    const size_t slash = file.find_last_of ('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : file.substr (0, slash);
}

// The path with every link followed, or empty with errno set.
std::string RealPath (const std::string& path)
{
    // With a null buffer realpath allocates the result itself, so it has to be freed here once
    // copied.
    char* real = realpath (path.c_str (), nullptr);
    if (real == nullptr)
        return std::string ();
    std::string result (real);
    std::free (real);
    return result;
}

// The part of path below folder (both real paths), or empty when it lies elsewhere.
std::string Below (const std::string& path, const std::string& folder)
{
    if (folder.empty () || path.size () <= folder.size () + 1)
        return std::string ();
    // The closing slash keeps "/work/plan2/x" from counting as below "/work/plan"; the root
    // already ends in one.
    const std::string prefix = folder == "/" ? folder : folder + "/";
    return path.compare (0, prefix.size (), prefix) == 0 ? path.substr (prefix.size ()) : std::string ();
}

// Why a relative library path is refused, or empty when it is one the loader takes.
std::string PathFault (const std::string& path)
{
    if (path.empty ())
        return "expected a path, not an empty text";
    if (path.size () > kMaxLibraryPathBytes)
        return "the path is longer than " + std::to_string (kMaxLibraryPathBytes) + " bytes";
    if (path[0] == '/')
        return "expected a path relative to its folder, not an absolute one";
    size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: for "lib/" the second round
    // starts at 4, the size of the text, and finds an empty part.
    while (start <= path.size ()) {
        size_t end = path.find ('/', start);
        if (end == std::string::npos)
            end = path.size ();
        const std::string part = path.substr (start, end - start);
        if (part.empty () || part == "." || part == "..")
            return "the path cannot hold an empty, '.' or '..' part";
        start = end + 1;
    }
    return std::string ();
}

} // namespace

void ReadLibraryRefs (Fields& top, std::vector<LibraryRef>& refs)
{
    if (!top.Has ("libraries"))
        return;
    const JsonValue& list = top.ArrayOf ("libraries");
    for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
        const std::string at = "libraries[" + std::to_string (i) + "]";
        Fields f = top.SubOf (list[i], at);
        LibraryRef ref;
        // Equal answers mean both members or neither, and either case is refused.
        if (f.Has ("bundle") == f.Has ("file"))
            f.Fail ("", "give either 'bundle' or 'file'");
        ref.inBundle = f.Has ("bundle");
        const char* member = ref.inBundle ? "bundle" : "file";
        ref.path = f.Name (member);
        ref.field = at + "." + member;
        const std::string fault = PathFault (ref.path);
        if (!fault.empty ())
            f.Fail (member, fault);
        // Compared as written and within one base: the same text under the bundle and under the
        // project names two libraries.
        for (const LibraryRef& earlier : refs)
            if (earlier.inBundle == ref.inBundle && earlier.path == ref.path)
                f.Fail (member, "the library is given twice");
        f.Done ();
        refs.push_back (ref);
    }
}

bool ReadProjectLibraries (const std::vector<LibraryRef>& refs, const std::string& projectFile, std::vector<ProjectLibraryFile>& read,
                           std::string& error)
{
    read.clear ();
    for (const LibraryRef& ref : refs) {
        const std::string where = projectFile + ": field '" + ref.field + "': ";
        const std::string base = ref.inBundle ? Libraries ().BundleFolder () : FolderOf (projectFile);
        if (base.empty ()) {
            error = where + "no add-on bundle is loaded to find the library in";
            return false;
        }
        const std::string folder = RealPath (base);
        // When the folder itself does not resolve, the second lookup is skipped, so errno still
        // tells why the first one failed.
        const std::string real = folder.empty () ? std::string () : RealPath (folder + "/" + ref.path);
        if (real.empty ()) {
            error = where + "cannot find the library (" + std::strerror (errno) + ")";
            return false;
        }
        // A link inside the folder must not lead out of it.
        if (Below (real, folder).empty ()) {
            error = where + (ref.inBundle ? "the library lies outside the bundle's folder"
                                           : "the library lies outside the project's folder");
            return false;
        }
        ProjectLibraryFile library;
        library.path = real;
        std::string text, why;
        if (!ReadInputFile (real, text, why) || !ParseLibraryText (text, library.file, why)) {
            error = where + why;
            return false;
        }
        read.push_back (std::move (library));
    }
    return true;
}

std::vector<LibraryRef> ProjectLibraryRefs (const ProjectDb& db, const std::string& projectFile)
{
    const LibraryManager& libs = Libraries ();
    std::set<const Library*> used;
    for (const ProjectElement& e : db.Elements ()) {
        if (e.type != API_ObjectID && e.type != API_SkylightID)
            continue;
        const bool object = e.type == API_ObjectID;
        const Int32 index = object ? e.object.libInd : e.skylight.libInd;
        // An element of a file binds to its part when first read: until then its part is
        // the one its unique id (or name) finds.
        const std::string& unId = object ? e.object.libPartUnId : e.skylight.libPartUnId;
        const std::u16string& name = object ? e.object.libPartName : e.skylight.libPartName;
        // An index above 0 decides alone; the unique id is tried only without one, and the name
        // only when the unique id is empty too.
        const LibPart* part = index > 0 ? libs.FindByIndex (index) : !unId.empty () ? libs.FindByUnId (unId) : libs.FindByName (name);
        if (part != nullptr)
            used.insert (&libs.LibraryOf (*part));
    }
    const std::string bundle = libs.BundleFolder ().empty () ? std::string () : RealPath (libs.BundleFolder ());
    const std::string folder = RealPath (FolderOf (projectFile));
    std::vector<LibraryRef> refs;
    for (const Library* library : libs.LoadedLibraries ()) {
        if (library->type == API_EmbeddedLibrary || used.count (library) == 0)
            continue;
        const std::string real = RealPath (library->location.ToStdPath ());
        LibraryRef ref;
        // The bundle is tried first, so a library below both folders is saved as a bundle one.
        // With no bundle folder, Below gets an empty folder and finds nothing.
        ref.path = Below (real, bundle);
        ref.inBundle = !ref.path.empty ();
        if (!ref.inBundle)
            ref.path = Below (real, folder);
        // A library in neither folder is left out without a message, as is one whose path
        // PathFault refuses, for instance for its length.
        if (!ref.path.empty () && PathFault (ref.path).empty ())
            refs.push_back (ref);
    }
    return refs;
}

} // namespace host

// The host's libraries: library files added by location, their parts findable by
// unique id, document name or index. Indices start at 1 and stay the same for the
// whole session, also when a library is removed and added again, so that placed
// objects keep naming their part.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "library/LibraryFile.hpp"

namespace host {

struct LibPart {
    Int32       index = 0;
    LibPartData data;
    Int32       library = -1;    // position in the library list
    bool        loaded = true;   // false while its library is removed
};

struct Library {
    IO::Location   location;     // empty for the embedded library
    std::u16string name;
    Int32          type = API_LocalLibrary;
    bool           loaded = true;
};

// A parameter script run that the add-on asked for; the host runs no scripts.
struct ScriptRun {
    API_Guid       guid;
    API_ElemTypeID type;
    UInt32         mask;
};

// A library part being created (Create, sections, Save).
struct PartInProgress {
    LibPartData                 data;
    std::optional<IO::Location> target;   // the file Save writes, if any
    bool                        sectionOpen = false;
    LibPartSection              section;
};

// The parameters opened for editing (OpenParameters ... CloseParameters).
struct OpenParams {
    API_ParamOwnerType owner;
    double             a = 0.0;
    double             b = 0.0;
    LibParamList       params;
};

class LibraryManager {
public:
    // Reads the library file at the location and makes its parts findable. Adding a
    // library that is loaded already changes nothing. Errors: APIERR_BADPARS (no such
    // file), APIERR_GENERAL (not a library file); LastError () says why.
    GSErrCode Add (const IO::Location& location);
    // Makes exactly these libraries (and the embedded one) loaded; nothing changes
    // when one of them cannot be read.
    GSErrCode SetLibraries (const std::vector<IO::Location>& locations);
    // Adds a library whose file was read already (a project's, read before it opened).
    void AddRead (const IO::Location& location, const LibraryFileData& file);
    bool IsLoaded (const IO::Location& location) const;
    // The folder of the add-on's bundle, where its own library lies; a project names the
    // libraries in there relative to it. Empty while no bundle is known.
    void SetBundleFolder (const std::string& folder) { bundleFolder = folder; }
    const std::string& BundleFolder () const { return bundleFolder; }
    // Forgets every library, part, index and record (a fresh host); keeps the listener.
    void Clear ();
    // Called whenever parts became findable (a library added, a part put), so that what
    // waits for a part (objects read from a project file) can take it.
    void SetLoadListener (std::function<void ()> listener) { loadListener = std::move (listener); }

    const LibPart* FindByUnId (const std::string& unId) const;
    const LibPart* FindByName (const std::u16string& documentName) const;
    const LibPart* FindByFileName (const std::u16string& fileName) const;
    const LibPart* FindByIndex (Int32 index) const;       // loaded parts only
    LibPart*       FindByIndex (Int32 index);
    bool           IsKnownIndex (Int32 index) const;      // also parts of removed libraries
    Int32          IndexCount () const { return static_cast<Int32> (parts.size ()); }
    // Loaded parts in index order.
    std::vector<const LibPart*> Parts () const;
    // Loaded libraries in the order they were added.
    std::vector<const Library*> LoadedLibraries () const;
    const Library& LibraryOf (const LibPart& part) const { return libraries[static_cast<size_t> (part.library)]; }
    // Where a part lives: its library's location and its file name.
    IO::Location PartLocation (const LibPart& part) const;
    const std::string& LastError () const { return lastError; }

    // Puts a new part into the embedded library, or replaces the data of the loaded
    // part with the same unique id.
    const LibPart& PutPart (const LibPartData& data);

    std::optional<PartInProgress>& Creation () { return creation; }
    std::optional<OpenParams>& Opened () { return opened; }
    bool Overwrite () const { return overwrite; }
    void SetOverwrite (bool on) { overwrite = on; }

    void RecordBuiltInRegistration () { ++builtInRegistrations; }
    int  BuiltInRegistrations () const { return builtInRegistrations; }
    void RecordScriptRun (const ScriptRun& run) { scriptRuns.push_back (run); }
    const std::vector<ScriptRun>& ScriptRuns () const { return scriptRuns; }

    // The object settings dialog: accepted as shown unless an answer says otherwise; an
    // answer may pick another library part (by unique id) before accepting.
    struct ObjectSettingsAnswer {
        bool        accept = true;
        std::string chosenUnId;
    };
    void QueueObjectSettingsAnswer (const ObjectSettingsAnswer& answer) { objectSettingsAnswers.push_back (answer); }
    ObjectSettingsAnswer NextObjectSettingsAnswer ();
    int  ObjectSettingsShown () const { return objectSettingsShown; }

private:
    GSErrCode Load (const IO::Location& location, const LibraryFileData& file);
    Int32 FindLibrary (const IO::Location& location) const;
    void PartsLoaded () const;

    std::deque<LibPart> parts;           // parts[i] has index i + 1
    std::vector<Library> libraries;
    std::string lastError;
    std::optional<PartInProgress> creation;
    std::optional<OpenParams> opened;
    bool overwrite = false;
    int builtInRegistrations = 0;
    std::vector<ScriptRun> scriptRuns;
    std::deque<ObjectSettingsAnswer> objectSettingsAnswers;
    int objectSettingsShown = 0;
    std::function<void ()> loadListener;
    std::string bundleFolder;
};

LibraryManager& Libraries ();

// The loaded libraries and their parts as text, for ardeno-host; with the parameters
// of every part when asked.
std::string LibraryPartsText (bool withParameters = false);
void PrintLibraryParts (bool withParameters = false);

} // namespace host

// Desktop services: fonts from fontconfig, standard folders from the XDG settings (GLib),
// and the default browser, which records every address and may hand it to xdg-open.
#include "api/HostImpl.hpp"
#include "environment/Environment.hpp"

#include <cerrno>
#include <cstdlib>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fontconfig/fontconfig.h>
#include <glib.h>

extern char** environ;

namespace host {

namespace {

// Platform numbers of the standard folders and domains.
constexpr Int32 ApplicationDirectory = 1;
constexpr Int32 DocumentDirectory = 9;
constexpr Int32 DesktopDirectory = 12;
constexpr Int32 CachesDirectory = 13;
constexpr Int32 ApplicationSupportDirectory = 14;
constexpr Int32 DownloadsDirectory = 15;
constexpr Int32 ItemReplacementDirectory = 99;
constexpr Int32 UserDomainMask = 1;
constexpr Int32 LocalDomainMask = 2;

// The answer of the last folder call: it lives until the next one.
std::string folderAnswer;

const char* Answer (const char* path)
{
    if (path == nullptr || *path == '\0')
        return nullptr;
    folderAnswer = path;
    return folderAnswer.c_str ();
}

// Browsers still running: reaped whenever another one starts and when the host resets.
std::vector<pid_t> openers;

void ReapOpeners ()
{
    std::vector<pid_t> running;
    for (pid_t pid : openers) {
        int status = 0;
        const pid_t r = ::waitpid (pid, &status, WNOHANG);
        if (r == 0 || (r < 0 && errno == EINTR))
            running.push_back (pid);
    }
    openers.swap (running);
}

// The first family name of every installed font, each once, in fontconfig's order.
std::vector<std::string> FontconfigFamilies ()
{
    std::vector<std::string> families;
    // A configuration of its own, freed after the listing: fontconfig's shared one stays
    // allocated until the process ends.
    FcConfig* config = FcInitLoadConfigAndFonts ();
    if (config == nullptr)
        return families;
    FcPattern* pattern = FcPatternCreate ();
    FcObjectSet* objects = FcObjectSetBuild (FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList (config, pattern, objects);
    std::set<std::string> seen;
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString (fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr) {
            std::string name (reinterpret_cast<const char*> (family));
            if (seen.insert (name).second)
                families.push_back (name);
        }
    }
    if (fonts != nullptr)
        FcFontSetDestroy (fonts);
    FcObjectSetDestroy (objects);
    FcPatternDestroy (pattern);
    FcConfigDestroy (config);
    return families;
}

} // namespace

} // namespace host

namespace HostImpl {

GSErrCode SYS_GetFontFamilies (GS::Array<GS::UniString>* families)
{
    if (families == nullptr)
        return APIERR_BADPARS;
    const host::Desktop& desktop = host::TheEnvironment ().desktop;
    const std::vector<std::string> names = desktop.fontsFixed ? desktop.fonts : host::FontconfigFamilies ();
    families->Clear ();
    std::set<std::string> seen;
    for (const std::string& name : names)
        if (!name.empty () && seen.insert (name).second)
            families->Push (GS::UniString (name.c_str (), CC_UTF8));
    return NoError;
}

const char* SYS_PathForDirectory (Int32 directory, Int32 domainMask)
{
    if (directory == host::ApplicationDirectory && (domainMask & host::LocalDomainMask) != 0)
        return host::Answer ("/opt");
    if ((domainMask & host::UserDomainMask) == 0)
        return host::Answer (nullptr);
    switch (directory) {
        case host::ApplicationSupportDirectory: return host::Answer (g_get_user_data_dir ());
        case host::CachesDirectory: return host::Answer (g_get_user_cache_dir ());
        case host::DocumentDirectory: return host::Answer (g_get_user_special_dir (G_USER_DIRECTORY_DOCUMENTS));
        case host::DesktopDirectory: return host::Answer (g_get_user_special_dir (G_USER_DIRECTORY_DESKTOP));
        case host::DownloadsDirectory: return host::Answer (g_get_user_special_dir (G_USER_DIRECTORY_DOWNLOAD));
        default: return host::Answer (nullptr);
    }
}

// For an item: a new folder of its own beside the item, where a replacement can be made
// and then moved over it on the same file system.
const char* SYS_PathForDirectoryAppropriateForItem (Int32 directory, Int32 domain, const char* itemPath, bool create)
{
    if (directory != host::ItemReplacementDirectory)
        return SYS_PathForDirectory (directory, domain);
    if (itemPath == nullptr || *itemPath != '/' || !create)
        return host::Answer (nullptr);
    std::string folder (itemPath);
    while (folder.size () > 1 && folder.back () == '/')
        folder.pop_back ();
    folder = folder.substr (0, folder.find_last_of ('/'));
    std::string pattern = (folder.empty () ? std::string () : folder) + "/.replacement-XXXXXX";
    std::vector<char> buffer (pattern.begin (), pattern.end ());
    buffer.push_back ('\0');
    return host::Answer (::mkdtemp (buffer.data ()));
}

// Records the address; with --open-urls hands it to the opener as one argument (no shell)
// and returns without waiting for it.
GSErrCode SYS_OpenURL (const char* url)
{
    if (url == nullptr)
        return APIERR_BADPARS;
    host::Desktop& desktop = host::TheEnvironment ().desktop;
    desktop.addresses.push_back (url);
    if (!desktop.openUrls)
        return NoError;
    host::ReapOpeners ();
    std::string opener = desktop.opener;
    std::string address = url;
    char* argv[] = {opener.data (), address.data (), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp (&pid, opener.c_str (), nullptr, nullptr, argv, environ) != 0)
        return APIERR_GENERAL;
    host::openers.push_back (pid);
    return NoError;
}

} // namespace HostImpl

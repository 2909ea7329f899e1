#include "files/OutputFile.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

namespace host {

namespace {

std::string Temporary (const std::string& path)
{
    return path + ".saving";
}

bool WriteTemporary (const std::string& path, const std::string& bytes)
{
    std::ofstream out (Temporary (path), std::ios::binary | std::ios::trunc);
    if (out)
        out.write (bytes.data (), static_cast<std::streamsize> (bytes.size ()));
    if (out)
        out.close ();
    return static_cast<bool> (out);
}

} // namespace

bool WriteOutputFiles (const std::vector<OutputFile>& files, std::string& error)
{
    // The last bytes of a path given twice.
    std::map<std::string, const std::string*> last;
    for (const OutputFile& file : files)
        last[file.first] = &file.second;
    std::vector<std::string> written;
    auto dropWritten = [&written] () {
        for (const std::string& path : written)
            std::remove (Temporary (path).c_str ());
    };
    for (const auto& [path, bytes] : last) {
        written.push_back (path);
        if (!WriteTemporary (path, *bytes)) {
            dropWritten ();
            error = path + ": cannot write the file";
            return false;
        }
    }
    for (size_t i = 0; i < written.size (); ++i) {
        if (std::rename (Temporary (written[i]).c_str (), written[i].c_str ()) != 0) {
            // Those already in place stay: a rename does not come undone.
            written.erase (written.begin (), written.begin () + static_cast<std::ptrdiff_t> (i));
            error = written.front () + ": cannot write the file";
            dropWritten ();
            return false;
        }
    }
    return true;
}

bool MakeOutputFolder (const std::string& folder, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories (folder, ec);
    if (!ec && std::filesystem::is_directory (folder, ec))
        return true;
    error = folder + ": cannot make the folder" + (ec ? " (" + ec.message () + ")" : std::string (" (not a folder)"));
    return false;
}

} // namespace host

/*
 * Parses .grc text into resource blocks and keeps them in a map by type and id. LoadFolder hands
 * its files, in sorted order, to LoadText, which draws blocks from a GrcReader until the text ends
 * or an error turns up. The reader walks the text once, with one position and one line number
 * shared by its helpers. Loading stops at the first error, and blocks stored before it stay in the
 * map.
 */
#include "resources/ResourceStore.hpp"
#include "files/InputFile.hpp"

#include <algorithm>
#include <cctype>
#include <dirent.h>

namespace host {

namespace {

class GrcReader {
public:
    GrcReader (const std::string& text, const std::string& file) : text (text), file (file) {}

    // Has three outcomes: true with a filled block, true with done set at the end of the text, or
    // false with an error.
    bool Next (ResourceBlock& block, bool& done, std::string& error)
    {
        SkipBlanksAndComments ();
        if (pos >= text.size ()) {
            done = true;
            return true;
        }
        block = ResourceBlock ();
        block.file = file;
        // The line of the header is kept here because the reader's own line has moved on by the
        // time LoadText reports a duplicate.
        block.line = line;
        if (text[pos] != '\'')
            return Fail ("expected a resource type in single quotes", error);
        size_t end = text.find ('\'', pos + 1);
        if (end == std::string::npos)
            return Fail ("unterminated resource type", error);
        block.type = text.substr (pos + 1, end - pos - 1);
        pos = end + 1;
        SkipBlanksAndComments ();
        size_t numberStart = pos;
        while (pos < text.size () && (std::isdigit (static_cast<unsigned char> (text[pos])) || text[pos] == '-'))
            ++pos;
        if (numberStart == pos)
            return Fail ("expected a resource id", error);
        block.id = std::stoi (text.substr (numberStart, pos - numberStart));
        SkipBlanksAndComments ();
        if (pos < text.size () && text[pos] == '"') {
            if (!ReadQuoted (block.name, error))
                return false;
            SkipBlanksAndComments ();
        }
        if (pos >= text.size () || text[pos] != '{')
            return Fail ("expected '{' after the resource header", error);
        ++pos;
        size_t bodyStart = pos;
        int depth = 1;
        // Comments are skipped and quoted texts read whole, so braces inside them do not count.
        // For { "a}" { 1 } } the depth goes 1, 2, 1, 0 and strings gets "a}".
        while (pos < text.size () && depth > 0) {
            SkipBlanksAndComments ();
            if (pos >= text.size ())
                break;
            char c = text[pos];
            if (c == '"') {
                std::string s;
                if (!ReadQuoted (s, error))
                    return false;
                block.strings.push_back (s);
            } else if (c == '{') {
                ++depth;
                ++pos;
            } else if (c == '}') {
                --depth;
                ++pos;
            } else {
                ++pos;
            }
        }
        if (depth != 0)
            return Fail ("missing '}' at the end of resource " + std::to_string (block.id), error);
        // pos is one past the closing brace, hence the 1 taken off. The body keeps comments and
        // escapes as written, while strings holds the decoded texts.
        block.body = text.substr (bodyStart, pos - 1 - bodyStart);
        done = false;
        return true;
    }

private:
    // Returns false so that callers can fail in one statement; the line named is the one reached,
    // not the one where the block began.
    bool Fail (const std::string& message, std::string& error)
    {
        error = file + ":" + std::to_string (line) + ": " + message;
        return false;
    }

    void Advance ()
    {
        if (text[pos] == '\n')
            ++line;
        ++pos;
    }

    void SkipBlanksAndComments ()
    {
        while (pos < text.size ()) {
            if (std::isspace (static_cast<unsigned char> (text[pos]))) {
                Advance ();
            } else if (text.compare (pos, 2, "/*") == 0) {
                while (pos < text.size () && text.compare (pos, 2, "*/") != 0)
                    Advance ();
                // An unclosed comment runs to the end of the text, where stepping over the missing
                // end mark must not carry pos past the size.
                pos = std::min (text.size (), pos + 2);
            } else if (text.compare (pos, 2, "//") == 0) {
                while (pos < text.size () && text[pos] != '\n')
                    Advance ();
            } else {
                break;
            }
        }
    }

    // A quoted text; \" \\ \n \t escapes are understood.
    bool ReadQuoted (std::string& out, std::string& error)
    {
        ++pos;
        while (pos < text.size () && text[pos] != '"') {
            char c = text[pos];
            if (c == '\n')
                return Fail ("line break inside a quoted text", error);
            // The character after a backslash is consumed with it, so an escaped quote does not
            // end the text. Characters other than n and t stand for themselves.
            if (c == '\\' && pos + 1 < text.size ()) {
                char e = text[pos + 1];
                out.push_back (e == 'n' ? '\n' : e == 't' ? '\t' : e);
                pos += 2;
                continue;
            }
            out.push_back (c);
            ++pos;
        }
        if (pos >= text.size ())
            return Fail ("unterminated quoted text", error);
        ++pos;
        return true;
    }

    // Held by reference, so the text must outlive the reader.
    const std::string& text;
    std::string file;
    size_t pos = 0;
    int line = 1;
};

} // namespace

bool ResourceStore::LoadText (const std::string& text, const std::string& fileName, std::string& error)
{
    GrcReader reader (text, fileName);
    while (true) {
        ResourceBlock block;
        bool done = false;
        if (!reader.Next (block, done, error))
            return false;
        if (done)
            return true;
        // The key is a copy, so it stays whole when the block is moved into the map below.
        auto key = std::make_pair (block.type, block.id);
        // The map is shared by all loads, so a duplicate in another file is refused too.
        if (blocks.count (key) != 0) {
            error = fileName + ":" + std::to_string (block.line) + ": resource '" + block.type + "' " +
                    std::to_string (block.id) + " is defined twice";
            return false;
        }
        blocks.emplace (key, std::move (block));
    }
}

bool ResourceStore::LoadFolder (const std::string& folder, std::string& error)
{
    DIR* dir = opendir (folder.c_str ());
    if (dir == nullptr) {
        error = folder + ": cannot open the resource folder";
        return false;
    }
    std::vector<std::string> files;
    while (dirent* entry = readdir (dir)) {
        std::string name = entry->d_name;
        // The size test also leaves out a file named just ".grc".
        if (name.size () > 4 && name.compare (name.size () - 4, 4, ".grc") == 0)
            files.push_back (folder + "/" + name);
    }
    closedir (dir);
    // readdir promises no order; sorting makes the load order, and so which error comes first,
    // repeatable.
    std::sort (files.begin (), files.end ());
    for (const std::string& file : files) {
        std::string content;
        if (!ReadInputFile (file, content, error) || !LoadText (content, file, error))
            return false;
    }
    return true;
}

// The pointer leads into the map, whose entries do not move when others are added; it holds until
// Clear.
const ResourceBlock* ResourceStore::Find (const std::string& type, int id) const
{
    auto it = blocks.find (std::make_pair (type, id));
    return it == blocks.end () ? nullptr : &it->second;
}

// With three strings, index 3 gives strings[2], while 0 and 4 return false and leave text as it
// was.
bool ResourceStore::GetIndString (int id, int index, std::string& text) const
{
    const ResourceBlock* block = Find ("STR#", id);
    if (block == nullptr || index < 1 || index > static_cast<int> (block->strings.size ()))
        return false;
    text = block->strings[static_cast<size_t> (index - 1)];
    return true;
}

ResourceStore& Resources ()
{
    static ResourceStore store;
    return store;
}

} // namespace host

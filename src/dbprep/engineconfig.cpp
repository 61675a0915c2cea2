/*
 * Reads and rewrites a plain text file of alias sections, each holding DRIVER= and PARAMS= lines,
 * where PARAMS lists Name:"value" pieces joined by semicolons. readLines turns the file into lines
 * without a trailing carriage return. readAlias scans those lines for the first header of the
 * wanted name. writeAlias and deleteAlias cut every section of that name out with removeSections,
 * put the new section where the first one stood, and hand the joined text to replaceFile, which
 * writes a temporary file and renames it over the target. Section, key and parameter names compare
 * without regard to ASCII case, and the file locations come from the XDG environment variables.
 */
#include "dbprep/engineconfig.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace EngineConfig {

namespace {

constexpr std::string_view blanks = " \t\r\n";

// Returns a view into text, so it must not outlive the string it points into. Example: "  a b \r"
// gives "a b"; an empty or all-blank text gives an empty view.
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool sameName(std::string_view a, std::string_view b)
{
    // std::ranges::equal also compares the lengths, so "Path" matches "PATH" but "PATHS" does not.
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The alias name of a section header line, if the line is one.
std::optional<std::string_view> sectionName(std::string_view line)
{
    // Example: "  [ Quillory ]  " gives "Quillory"; "[]" passes the size check and gives an empty
    // name.
    const auto text = trimmed(line);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return std::nullopt;
    return trimmed(text.substr(1, text.size() - 2));
}

void setError(std::string *error, std::string message)
{
    // Callers that want no message pass a null error pointer.
    if (error)
        *error = std::move(message);
}

std::string systemError(const std::string &what, const fs::path &file, int code)
{
    return what + " " + file.string() + ": " + std::strerror(code);
}

// The file's lines, empty when it does not exist. False when it exists but
// cannot be read.
bool readLines(const fs::path &file, std::vector<std::string> &lines, std::string *error)
{
    lines.clear();
    // Only a regular file is read: a pipe or a device in its place would
    // keep the reader waiting.
    std::error_code statusError;
    // statusError is not looked at: when status fails, exists() is false here and the open below
    // reports the problem.
    const fs::file_status status = fs::status(file, statusError);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        setError(error, file.string() + " is not a regular file");
        return false;
    }
    // Binary mode keeps carriage returns, so the loop below can strip one from each line itself.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // errno is taken at once, before fs::exists can change it.
        const int code = errno;
        std::error_code ec;
        // A missing file is no error and gives no lines, so writeAlias can create it; a failed
        // existence check falls through to the error.
        if (!fs::exists(file, ec) && !ec)
            return true;
        // A zero errno becomes EIO, so the message always names a reason.
        setError(error, systemError("Unable to read", file, code ? code : EIO));
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    // Only bad() counts: the failed getline at the end of the file sets fail and eof, which is the
    // normal stop.
    if (in.bad()) {
        setError(error, systemError("Unable to read", file, EIO));
        return false;
    }
    return true;
}

bool writeAll(int fd, const std::string &content)
{
    const char *data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        // write may store fewer bytes than asked; the loop goes on from where it stopped and
        // retries after EINTR.
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes a temporary file beside the target, flushes it to disk and renames
// it over the target, so readers see either the old file or the new one.
bool replaceFile(const fs::path &file, const std::string &content, std::string *error)
{
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            setError(error,
                     "Unable to create " + file.parent_path().string() + ": " + ec.message());
            return false;
        }
    }
    // A new file gets 0644 and an existing one keeps its permission bits; fchmod puts them on the
    // temporary file, which mkstemp creates with 0600.
    mode_t mode = 0644;
    struct stat existing
    {};
    if (::stat(file.c_str(), &existing) == 0)
        mode = existing.st_mode & 07777;

    // The temporary file sits in the same directory as the target, so the rename stays on one file
    // system.
    std::string temp = file.string() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        setError(error, systemError("Unable to write", file, errno));
        return false;
    }
    // The first failing step stops the chain, and its errno is saved before close can overwrite
    // it.
    const bool written = writeAll(fd, content) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const int code = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temp.c_str());
        // When every write step succeeded but close failed, close's errno is reported; otherwise
        // the saved code of the failed step is.
        setError(error, systemError("Unable to write", file, written ? errno : code));
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int renameCode = errno;
        ::unlink(temp.c_str());
        setError(error, systemError("Unable to write", file, renameCode));
        return false;
    }
    // Make the rename itself durable.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // A failure to open or sync the directory is not reported, because the new file is already in
    // place.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::string joinLines(std::vector<std::string> lines)
{
    // Trailing blank lines are dropped and each kept line ends with a newline. Example: {"[A]",
    // "", ""} gives "[A]\n"; no lines gives an empty text.
    while (!lines.empty() && trimmed(lines.back()).empty())
        lines.pop_back();
    std::string out;
    for (const auto &line : lines) {
        out += line;
        out += '\n';
    }
    return out;
}

// Removes every section called name; returns the index where the first one
// started, or nothing when there was none.
std::optional<std::size_t> removeSections(std::vector<std::string> &lines, std::string_view name)
{
    std::optional<std::size_t> first;
    std::size_t i = 0;
    while (i < lines.size()) {
        const auto header = sectionName(lines[i]);
        if (!header || !sameName(*header, name)) {
            // i only advances past lines that are not a matching header; after an erase the
            // following line has moved into i and is examined next.
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        // A section runs up to the next header or the end, so blank and stray lines after it are
        // removed with it.
        while (end < lines.size() && !sectionName(lines[end]))
            ++end;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i),
                    lines.begin() + static_cast<std::ptrdiff_t>(end));
        // Erasing happens only at or after the first start, so that index stays valid. Example:
        // sections at 2-4 and 6-8 of ten lines; after the first erase the second starts at 3, and
        // 2 is returned.
        if (!first)
            first = i;
    }
    return first;
}

} // namespace

std::optional<std::string> Alias::parameter(std::string_view parameterName) const
{
    // When a name repeats, the first occurrence wins.
    for (const auto &p : parameters) {
        if (sameName(p.name, parameterName))
            return p.value;
    }
    return std::nullopt;
}

std::string Alias::path() const
{
    return parameter("PATH").value_or(std::string());
}

std::string formatParameters(const std::vector<Parameter> &parameters)
{
    std::string text;
    for (const auto &p : parameters) {
        // Semicolons go only between pieces. Example: {{"PATH", "/d"}, {"X", "1"}} gives
        // PATH:"/d";X:"1"; an empty list gives an empty text.
        if (!text.empty())
            text += ';';
        text += p.name;
        text += ":\"";
        text += p.value;
        text += '"';
    }
    return text;
}

std::vector<Parameter> parseParameters(std::string_view text)
{
    std::vector<Parameter> result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ';' || blanks.find(text[pos]) != std::string_view::npos) {
            ++pos;
            continue;
        }
        const auto colon = text.find(':', pos);
        const auto semicolon = text.find(';', pos);
        // A colon after the next semicolon belongs to a later piece. Example: "junk;PATH:x" skips
        // "junk;" and then reads PATH with value "x".
        if (colon == std::string_view::npos || colon > semicolon) {
            // A piece without a name and colon: skip it.
            pos = semicolon == std::string_view::npos ? text.size() : semicolon + 1;
            continue;
        }
        Parameter p;
        p.name = std::string(trimmed(text.substr(pos, colon - pos)));
        std::size_t valueStart = colon + 1;
        while (valueStart < text.size() && (text[valueStart] == ' ' || text[valueStart] == '\t'))
            ++valueStart;
        if (valueStart < text.size() && text[valueStart] == '"') {
            // The value ends at the next double quote, so it may hold semicolons and colons; text
            // between that quote and the next semicolon is dropped, and an unclosed quote takes
            // the rest of the text.
            const auto close = text.find('"', valueStart + 1);
            if (close == std::string_view::npos) {
                p.value = std::string(text.substr(valueStart + 1));
                pos = text.size();
            } else {
                p.value = std::string(text.substr(valueStart + 1, close - valueStart - 1));
                const auto next = text.find(';', close + 1);
                pos = next == std::string_view::npos ? text.size() : next + 1;
            }
        } else {
            const auto end = text.find(';', valueStart);
            const auto stop = end == std::string_view::npos ? text.size() : end;
            p.value = std::string(trimmed(text.substr(valueStart, stop - valueStart)));
            pos = end == std::string_view::npos ? text.size() : end + 1;
        }
        // A piece such as :"x" has an empty name and is dropped.
        if (!p.name.empty())
            result.push_back(std::move(p));
    }
    return result;
}

std::vector<Parameter> programParameters(const std::string &dataDirectory)
{
    return {{"PATH", dataDirectory},
            {"DEFAULT DRIVER", std::string(driverName)},
            {"ENABLE BCD", "FALSE"}};
}

fs::path defaultFile()
{
    const char *configHome = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over and HOME is used instead.
    if (configHome && *configHome == '/')
        return fs::path(configHome) / "quillory" / "engine.cfg";
    const char *home = std::getenv("HOME");
    if (home && *home)
        return fs::path(home) / ".config" / "quillory" / "engine.cfg";
    return {};
}

namespace {

std::vector<fs::path> systemFolders()
{
    const char *dirs = std::getenv("XDG_CONFIG_DIRS");
    const std::string_view list = dirs && *dirs ? dirs : "/etc/xdg";
    std::vector<fs::path> folders;
    std::size_t start = 0;
    // The <= bound reads the piece after the last colon. Example: "/a::b:/c" yields /a and /c,
    // since the empty and relative entries are skipped.
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string_view folder = list.substr(start, end - start);
        if (!folder.empty() && folder.front() == '/') // relative entries are ignored
            folders.emplace_back(folder);
        start = end + 1;
    }
    // The list is never empty, so systemFile can take front().
    if (folders.empty())
        folders.emplace_back("/etc/xdg");
    return folders;
}

} // namespace

fs::path systemFile()
{
    return systemFolders().front() / "quillory" / "engine.cfg";
}

std::vector<fs::path> searchFiles()
{
    std::vector<fs::path> files;
    // The user's file comes first, so its alias is found before the installation-wide one.
    if (fs::path user = defaultFile(); !user.empty())
        files.push_back(std::move(user));
    for (const fs::path &folder : systemFolders())
        files.push_back(folder / "quillory" / "engine.cfg");
    return files;
}

std::optional<Alias> readAlias(const fs::path &file, std::string_view name, std::string *error)
{
    std::vector<std::string> lines;
    if (!readLines(file, lines, error))
        return std::nullopt;
    // Lines before the first header belong to no section and are passed over.
    auto line = lines.begin();
    while (line != lines.end()) {
        const auto header = sectionName(*line);
        ++line;
        if (!header || !sameName(*header, name))
            continue;
        Alias alias;
        alias.name = std::string(*header);
        for (; line != lines.end() && !sectionName(*line); ++line) {
            const auto eq = line->find('=');
            if (eq == std::string::npos)
                continue;
            const std::string_view text(*line);
            const auto key = trimmed(text.substr(0, eq));
            const auto value = trimmed(text.substr(eq + 1));
            // Other keys are ignored; when DRIVER or PARAMS repeats within the section, the last
            // one wins.
            if (sameName(key, "DRIVER"))
                alias.driver = std::string(value);
            else if (sameName(key, "PARAMS"))
                alias.parameterText = std::string(value);
        }
        alias.parameters = parseParameters(alias.parameterText);
        return alias;
    }
    return std::nullopt;
}

bool writeAlias(const fs::path &file, const std::string &name, const std::string &driver,
                const std::vector<Parameter> &parameters, std::string *error)
{
    // A name with surrounding blanks is refused because sectionName trims headers and the name
    // would not read back the same.
    const auto badName = [](std::string_view text) {
        return trimmed(text).empty() || text != trimmed(text) ||
               text.find_first_of("[]\r\n") != std::string_view::npos;
    };
    if (badName(name)) {
        setError(error, "The alias name \"" + name + "\" cannot be stored");
        return false;
    }
    if (driver.find_first_of("\r\n") != std::string::npos || driver != trimmed(driver)) {
        setError(error, "The driver name \"" + driver + "\" cannot be stored");
        return false;
    }
    for (const auto &p : parameters) {
        // Delimiters are refused only in names; a value may hold semicolons and colons because it
        // is written in quotes.
        if (p.name.empty() || p.name.find_first_of(":;\"\r\n") != std::string::npos ||
            p.value.find_first_of("\"\r\n") != std::string::npos) {
            setError(error, "The parameter " + p.name + " \"" + p.value + "\" cannot be stored");
            return false;
        }
    }

    std::vector<std::string> lines;
    // The checks come first, so an invalid alias leaves the file unread and untouched.
    if (!readLines(file, lines, error))
        return false;
    const std::vector<std::string> section = {"[" + name + "]", "DRIVER=" + driver,
                                              "PARAMS=" + formatParameters(parameters)};
    if (const auto at = removeSections(lines, name)) {
        auto where = lines.begin() + static_cast<std::ptrdiff_t>(*at);
        // When another header followed the removed section, a blank line is added after the new
        // section to keep them apart.
        const bool beforeSection = where != lines.end() && sectionName(*where);
        where = lines.insert(where, section.begin(), section.end());
        if (beforeSection)
            lines.insert(where + static_cast<std::ptrdiff_t>(section.size()), std::string());
    } else {
        // An appended section is separated by one blank line from a non-blank last line.
        if (!lines.empty() && !trimmed(lines.back()).empty())
            lines.emplace_back();
        lines.insert(lines.end(), section.begin(), section.end());
    }
    return replaceFile(file, joinLines(lines), error);
}

bool deleteAlias(const fs::path &file, std::string_view name, std::string *error)
{
    std::vector<std::string> lines;
    if (!readLines(file, lines, error))
        return false;
    if (!removeSections(lines, name))
        return true;
    return replaceFile(file, joinLines(lines), error);
}

std::optional<std::string> programDataDirectory()
{
    for (const fs::path &file : searchFiles()) {
        // readAlias gets no error pointer, so an unreadable file is passed over like a missing
        // one, and an alias with an empty PATH does not stop the search.
        const auto alias = readAlias(file, aliasName);
        if (alias && !alias->path().empty())
            return alias->path();
    }
    return std::nullopt;
}

} // namespace EngineConfig

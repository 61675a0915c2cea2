#pragma once

// The engine configuration file: where the program's database aliases live.
//
// A small plain text file, one section per alias:
//
//   [Quillory]
//   DRIVER=QSQLITE
//   PARAMS=PATH:"/opt/quillory/data";DEFAULT DRIVER:"QSQLITE";ENABLE BCD:"FALSE"
//
// The parameter text lists each parameter as its name, a colon and its value in
// double quotes, separated by semicolons. Lines that are neither a section
// header nor KEY=VALUE inside a section are skipped when reading and kept as
// they are when another alias is written or deleted. Writes replace the file
// atomically, so a crash leaves either the old or the new file.
//
// Standard library only: the installer's library links this as well.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace EngineConfig {

// The program's alias and the engine driver it names.
inline constexpr std::string_view aliasName = "Quillory";
inline constexpr std::string_view driverName = "QSQLITE";

struct Parameter
{
    std::string name;
    std::string value;
    bool operator==(const Parameter &) const = default;
};

struct Alias
{
    std::string name;
    std::string driver;
    std::string parameterText;         // as stored after PARAMS=
    std::vector<Parameter> parameters; // parsed from parameterText

    // The value of a parameter (names compare without case), if present.
    std::optional<std::string> parameter(std::string_view parameterName) const;
    // The PATH parameter, empty when it is missing.
    std::string path() const;
};

// Name:"value";Name:"value"... in the order given.
std::string formatParameters(const std::vector<Parameter> &parameters);
// The reverse of formatParameters; tolerant of blanks, unquoted values and
// stray semicolons, skips pieces without a colon.
std::vector<Parameter> parseParameters(std::string_view text);

// The parameters this program's alias carries for a data directory:
// PATH, DEFAULT DRIVER, ENABLE BCD "FALSE".
std::vector<Parameter> programParameters(const std::string &dataDirectory);

// $XDG_CONFIG_HOME/quillory/engine.cfg, else $HOME/.config/quillory/engine.cfg.
// Empty when neither variable is set.
std::filesystem::path defaultFile();
// The installation-wide file, written for an installer run by root:
// quillory/engine.cfg in the first folder of $XDG_CONFIG_DIRS, else in /etc/xdg.
std::filesystem::path systemFile();
// Where the program looks for its alias, in order: the user's own file, then
// quillory/engine.cfg in each folder of $XDG_CONFIG_DIRS (else /etc/xdg).
std::vector<std::filesystem::path> searchFiles();

// Reads one alias (names compare without case; the first section of that name
// wins). Empty when the file or the alias does not exist; an unreadable file
// also sets *error.
std::optional<Alias> readAlias(const std::filesystem::path &file, std::string_view name,
                               std::string *error = nullptr);

// Adds the alias or replaces every earlier section of that name, keeping the
// rest of the file. Fails with a message for a name or value the format cannot
// hold (brackets or line breaks in the name, double quotes or line breaks in a
// value) and for an unwritable file.
bool writeAlias(const std::filesystem::path &file, const std::string &name,
                const std::string &driver, const std::vector<Parameter> &parameters,
                std::string *error = nullptr);

// Removes every section of that name, keeping the rest of the file. Deleting
// an alias that does not exist succeeds and leaves the file untouched.
bool deleteAlias(const std::filesystem::path &file, std::string_view name,
                 std::string *error = nullptr);

// The data directory the program's alias names in the first of searchFiles()
// that has it, if any.
std::optional<std::string> programDataDirectory();

} // namespace EngineConfig

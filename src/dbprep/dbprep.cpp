#include "dbprep/dbprep.h"

#include "dbprep/engineconfig.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace {

constexpr const char *installerLibrary = "BDEInst.dll";
constexpr const char *registerExport = "DllRegisterServer";
constexpr const char *registerFailure = "Unable to load BDEInst.dll::DllRegisterServer";

thread_local std::string lastError;

// The installation directory: everything up to and including the last
// separator. A relative path is taken from the current directory, so the
// installer library is always loaded by its full path and the alias never
// names a folder that depends on where the program is started.
std::string installationDirectory(const std::string &path)
{
    const auto separator = path.rfind('/');
    std::string directory =
        separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
    if (directory.empty() || directory.front() != '/') {
        std::error_code ec;
        std::string current = std::filesystem::current_path(ec).string();
        if (ec)
            current = ".";
        if (current.empty() || current.back() != '/')
            current += '/';
        directory = current + directory;
    }
    return directory;
}

// Runs the engine registration of the installer library. False only when the
// library loads but has no registration export.
bool registerEngine(const std::string &library, bool &loaded)
{
    loaded = false;
    void *handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return true;
    loaded = true;
    using RegisterServer = int (*)();
    auto registerServer = reinterpret_cast<RegisterServer>(::dlsym(handle, registerExport));
    if (!registerServer) {
        ::dlclose(handle);
        return false;
    }
    try {
        registerServer(); // its result is not looked at
    } catch (...) {
    }
    ::dlclose(handle);
    return true;
}

void writeProgramAlias(const std::string &directory)
{
    // An installer run by root installs for every user: its own folder is
    // one the users' program never reads.
    const bool forEveryone = ::geteuid() == 0;
    const std::filesystem::path file =
        forEveryone ? EngineConfig::systemFile() : EngineConfig::defaultFile();
    std::string error = "no configuration folder (neither XDG_CONFIG_HOME nor HOME is set)";
    if (!file.empty() &&
        EngineConfig::writeAlias(file, std::string(EngineConfig::aliasName),
                                 std::string(EngineConfig::driverName),
                                 EngineConfig::programParameters(directory + "data"), &error))
        return;
    // Not a failure of the deployment: the program falls back to the "data"
    // folder of its start directory.
    std::fprintf(stderr, "dbprep: the database alias was not written: %s\n", error.c_str());
}

void finishDeployment(const char *path)
{
    if (!path) {
        lastError = "No installation path given";
        std::fprintf(stderr, "dbprep: %s\n", lastError.c_str());
        return;
    }
    const std::string directory = installationDirectory(path);
    const std::string library = directory + installerLibrary;

    bool loaded = false;
    if (!registerEngine(library, loaded)) {
        lastError = registerFailure;
        std::fprintf(stderr, "dbprep: %s\n", lastError.c_str());
        return;
    }
    if (!loaded)
        return;

    std::error_code ignored;
    std::filesystem::remove(library, ignored);
    writeProgramAlias(directory);
}

} // namespace

extern "C" void FinishDeployment(const char *path)
{
    try {
        lastError.clear();
        finishDeployment(path);
    } catch (...) {
        // Out of memory and the like: the installer's process stays sound.
        try {
            lastError = "Unable to finish the deployment";
        } catch (...) {
        }
    }
}

extern "C" const char *FinishDeploymentError(void)
{
    return lastError.c_str();
}

// A stand-in for the engine's installer library: its registration appends a
// line to "registered.txt" beside the library's own file, so a test can see
// that it ran and how often. Built without the registration export as well.

#include <cstdio>
#include <string>

#include <dlfcn.h>

namespace {

std::string ownDirectory()
{
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void *>(&ownDirectory), &info) || !info.dli_fname)
        return {};
    const std::string file = info.dli_fname;
    const auto separator = file.rfind('/');
    return separator == std::string::npos ? std::string() : file.substr(0, separator + 1);
}

} // namespace

#ifdef WITH_REGISTER_SERVER
extern "C" __attribute__((visibility("default"))) int DllRegisterServer()
{
    if (FILE *marker = std::fopen((ownDirectory() + "registered.txt").c_str(), "a")) {
        std::fputs("registered\n", marker);
        std::fclose(marker);
    }
    return 0;
}
#else
extern "C" __attribute__((visibility("default"))) int DllUnregisterServer()
{
    return ownDirectory().empty() ? 1 : 0;
}
#endif

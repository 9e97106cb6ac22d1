// Arbitrary bytes as velm's command line (arguments separated by NUL bytes). A refused line
// says why; an accepted one gives settings that, written back as "--name=value" flags, read
// back to the same settings.
#include "app/StartupSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool parse(std::vector<std::string> args, StartupSettings& settings, std::string& error)
{
    // The vector is taken by value, so putting the program name in front as argv[0] leaves the
    // caller's list untouched.
    args.insert(args.begin(), "velm");
    std::vector<char*> argv;
    // Each pointer points into a string of args, which lives until parse returns.
    for (std::string& a : args) argv.push_back(a.data());
    // As with main's argv, a null pointer ends the array but is left out of the count.
    argv.push_back(nullptr);
    return parseStartupFlags(static_cast<int>(args.size()), argv.data(), settings, error);
}

bool same(const StartupSettings& a, const StartupSettings& b)
{
    return a.window == b.window && a.stats == b.stats && a.help == b.help && a.frames == b.frames &&
           a.screenshot == b.screenshot && a.resDir == b.resDir && a.dataDir == b.dataDir &&
           a.loginServerGiven == b.loginServerGiven && a.loginServer == b.loginServer &&
           a.updateServerGiven == b.updateServerGiven && a.updateServer == b.updateServer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Using <= lets a trailing NUL give an empty last argument: "a\0b\0" splits into "a", "b" and
    // "". Empty input gives one empty argument.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = text.find('\0', start);
        args.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }

    StartupSettings settings;
    std::string error;
    // A refused line must always come with a reason.
    if (!parse(args, settings, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    // A frame count of -1 means none was given. A NUL could not survive being rebuilt as a single
    // argument.
    if (settings.frames < -1 || (!settings.screenshot.empty() && settings.screenshot.find('\0') != std::string::npos))
        std::abort();

    std::vector<std::string> flags;
    if (settings.window) flags.push_back("--window");
    if (settings.stats) flags.push_back("--stats");
    if (settings.help) flags.push_back("--help");
    if (settings.frames >= 0) flags.push_back("--frames=" + std::to_string(settings.frames));
    if (!settings.screenshot.empty()) flags.push_back("--screenshot=" + settings.screenshot);
    // The directory is written only when it differs from a fresh StartupSettings, so a default
    // stays implicit.
    if (settings.resDir != StartupSettings().resDir) flags.push_back("--res-dir=" + settings.resDir);
    if (!settings.dataDir.empty()) flags.push_back("--data-dir=" + settings.dataDir);
    // The Given flag decides this, so an empty server given on the line round-trips as
    // "--login-server=".
    if (settings.loginServerGiven) flags.push_back("--login-server=" + settings.loginServer);
    if (settings.updateServerGiven) flags.push_back("--update-server=" + settings.updateServer);
    StartupSettings again;
    if (!parse(flags, again, error) || !same(settings, again)) std::abort();
    return 0;
}

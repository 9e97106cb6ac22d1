/*
 * Turns the command line and the environment into StartupSettings, then applies them.
 * parseStartupFlags only records the flags. applyStartupSettings reads those fields: it checks and
 * sets the login wait and both server addresses, resolves and checks the resource, data and
 * screenshot paths, and points the file utils at the directories. It ends by checking that every
 * registered table has a readable file. Each function stops at the first problem with a message in
 * `error`.
 */
#include "app/StartupSettings.h"

#include "Classes/core/DownloadMgr.h"
#include "Classes/core/LoginServerAddress.h"
#include "Classes/modules/LoginModule.h"
#include "cscommon/table/TableRegistry.h"
#include "engine/core/VeFileUtilsLinux.h"
#include "platform/files/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

const char* const kVelmUsage =
    "usage: velm [--window] [--stats] [--frames N] [--screenshot FILE] [--res-dir DIR] [--data-dir DIR]\n"
    "            [--login-server A] [--update-server A]\n"
    "  --window           draw into a window (needs a display); headless otherwise\n"
    "  --frames N         stop after N frames\n"
    "  --stats            show the frame statistics\n"
    "  --screenshot FILE  write the last frame as a PNG file\n"
    "  --res-dir DIR      resource directory (default: assets)\n"
    "  --data-dir DIR     writable directory (default: $XDG_DATA_HOME/velm)\n"
    "  --login-server A   login server as a.b.c.d[:port] (also VELM_LOGIN_SERVER)\n"
    "  --update-server A  update server as a.b.c.d[:port] (also VELM_UPDATE_SERVER)\n"
    "Flags take their value as the next argument or after '='. VELM_LOGIN_WAIT sets the seconds\n"
    "a login waits for the login server and a connect for the game server (default 10).\n";

namespace {

const char* const kAddressForm = "a.b.c.d or a.b.c.d:port (port 1 to 65535)";

// These flags take their value as the next argument or after '='. Any other name given a value
// with '=' is refused.
bool needsValue(const std::string& name)
{
    return name == "--frames" || name == "--screenshot" || name == "--res-dir" || name == "--data-dir" ||
           name == "--login-server" || name == "--update-server";
}

// On a filesystem error the path comes back unchanged. Otherwise it is made absolute and
// normalised, so "a/../b" becomes the working directory plus "/b".
std::string absolute(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// Flag over environment; the built-in address when neither is given.
bool applyAddress(const std::string& flag, const std::string& flagValue, bool flagGiven, const char* envVar,
                  const std::function<bool(const std::string&)>& set, std::string& error)
{
    // A given flag wins, and the environment is not consulted even when the flag fails. An empty
    // flag value is its own error.
    if (flagGiven) {
        if (flagValue.empty()) {
            error = flag + " is empty; it wants " + kAddressForm;
            return false;
        }
        if (!set(flagValue)) {
            error = flag + " wants " + kAddressForm + ", not \"" + flagValue + "\"";
            return false;
        }
        return true;
    }
    const char* env = std::getenv(envVar);
    // An unset or empty variable leaves the built-in address. Only a non-empty value reaches
    // `set`.
    if (env && *env && !set(env)) {
        error = std::string(envVar) + " wants " + kAddressForm + ", not \"" + env + "\"";
        return false;
    }
    return true;
}

bool checkTables(std::string& error)
{
    ve::VeFileUtils* files = ve::VeFileUtils::sharedFileUtils();
    for (const TableEntry& entry : tableEntries()) {
        bool found = false;
        // .csv is tried before .bin. A .csv that exists but cannot be read fails at once rather
        // than falling back to .bin.
        for (const char* suffix : {".csv", ".bin"}) {
            const std::string name = std::string("table/") + entry.fileBase + suffix;
            const std::string path = files->fullPathForFilename(name.c_str());
            if (!ve::platform::isRegularFile(path))
                continue;
            std::string why;
            if (!ve::platform::canReadFile(path, why)) {
                error = "cannot read the table file " + path + ": " + why;
                return false;
            }
            found = true;
            break;
        }
        if (!found) {
            error = std::string("missing table file table/") + entry.fileBase + ".csv (or .bin) in " +
                    ve::VeFileUtilsLinux::resourceDirectory();
            return false;
        }
    }
    return true;
}

} // namespace

bool parseStartupFlags(int argc, char** argv, StartupSettings& s, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        bool hasValue = false;
        const size_t eq = name.find('=');
        // Only arguments starting with "--" are split at '=', so "-h=1" is looked up whole and
        // refused as unknown.
        if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
            if (!needsValue(name)) {
                error = name == "--window" || name == "--stats" || name == "--help"
                            ? name + " takes no value"
                            : "unknown option " + name;
                return false;
            }
        } else if (needsValue(name)) {
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            // The next argument is always consumed, so "--frames --stats" reads "--stats" as the
            // frame count and fails.
            value = argv[++i];
            hasValue = true;
        }
        if (name == "--help" || name == "-h") {
            s.help = true;
        } else if (name == "--window") {
            s.window = true;
        } else if (name == "--stats") {
            s.stats = true;
        } else if (name == "--frames" && hasValue) {
            char* end = nullptr;
            // strtol must use the whole text: "12" gives 12, while "12x", "" and "-1" are refused.
            s.frames = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || s.frames < 0) {
                error = "--frames wants a whole number of frames (0 or more), not \"" + value + "\"";
                return false;
            }
        } else if (name == "--screenshot" && hasValue) {
            if (value.empty()) {
                error = "--screenshot is empty; it wants a file name";
                return false;
            }
            s.screenshot = value;
        } else if ((name == "--res-dir" || name == "--data-dir") && hasValue) {
            if (value.empty()) {
                error = name + " is empty; it wants a directory";
                return false;
            }
            (name == "--res-dir" ? s.resDir : s.dataDir) = value;
        } else if (name == "--login-server" && hasValue) {
            // The address is only stored here; applyAddress checks its form later.
            s.loginServer = value;
            s.loginServerGiven = true;
        } else if (name == "--update-server" && hasValue) {
            s.updateServer = value;
            s.updateServerGiven = true;
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    return true;
}

bool launcherFromEnvironment(long& launcher, std::string& error)
{
    launcher = 0;
    const char* env = std::getenv("VELM_LAUNCHER_PID");
    if (!env || !*env) return true;
    const std::string text = env;
    // Process ids stay below 2^22 on Linux: nine digits cannot overflow.
    if (text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos || std::stol(text) < 2) {
        error = "VELM_LAUNCHER_PID wants a process id (2 or more), not \"" + text + "\"";
        return false;
    }
    launcher = std::stol(text);
    return true;
}

namespace {

// VELM_LOGIN_WAIT: the login's wait, for a test whose machine is too starved for the built-in one.
bool applyLoginWait(std::string& error)
{
    const char* env = std::getenv("VELM_LOGIN_WAIT");
    if (!env || !*env)
        return true;
    char* end = nullptr;
    // strtod must use the whole text and land in 1..86400, and the negated range test also refuses
    // NaN. "2.5" passes, while "0.5" and "10s" do not.
    const double seconds = std::strtod(env, &end);
    if (*end || !(seconds >= 1.0 && seconds <= 86400.0)) {
        error = std::string("VELM_LOGIN_WAIT wants seconds from 1 to 86400, not \"") + env + "\"";
        return false;
    }
    LoginModule::setLoginWait(static_cast<float>(seconds));
    return true;
}

} // namespace

bool applyStartupSettings(StartupSettings& s, std::string& error)
{
    // The login wait and both addresses are checked before any directory, so a bad address is
    // reported even when a directory is wrong too.
    if (!applyLoginWait(error))
        return false;
    if (!applyAddress("--login-server", s.loginServer, s.loginServerGiven, LoginServerAddress::ENV_VAR,
                      [](const std::string& a) { return LoginServerAddress::instance().set(a); }, error))
        return false;
    if (!applyAddress("--update-server", s.updateServer, s.updateServerGiven, DownloadMgr::ENV_VAR,
                      [](const std::string& a) { return DownloadMgr::instance().setServer(a); }, error))
        return false;

    // Made absolute once here, so the later messages and setResourceDirectory get the full path.
    s.resDir = absolute(s.resDir);
    if (!ve::platform::isDirectory(s.resDir)) {
        error = "resource directory " + s.resDir + " does not exist (--res-dir)";
        return false;
    }
    if (!ve::platform::isDirectory(s.resDir + "/table")) {
        error = "resource directory " + s.resDir + " has no table/ folder (--res-dir)";
        return false;
    }

    // Without --data-dir the default comes from userDataDirectory("velm"). An empty answer means
    // neither variable is set.
    std::string data = s.dataDir.empty() ? ve::platform::userDataDirectory("velm") : absolute(s.dataDir);
    if (data.empty()) {
        error = "no data directory: neither XDG_DATA_HOME nor HOME is set; give --data-dir";
        return false;
    }
    // A non-empty text from lastCreateError is reported as the reason the directory cannot be
    // created.
    const std::string why = ve::platform::lastCreateError(data);
    if (!why.empty()) {
        error = "data directory " + data + " cannot be created: " + why;
        return false;
    }
    if (!ve::platform::isWritableDirectory(data)) {
        error = "data directory " + data + " is not writable";
        return false;
    }
    s.dataDir = data;

    // The screenshot file is checked here at start and stored as an absolute path.
    if (!s.screenshot.empty()) {
        s.screenshot = absolute(s.screenshot);
        if (!ve::platform::canWriteFile(s.screenshot)) {
            error = "cannot write the screenshot " + s.screenshot + " (missing or read-only directory, or read-only file)";
            return false;
        }
    }

    // The directories are set before checkTables, whose lookups go through the shared file utils
    // and whose missing-file message names resourceDirectory().
    ve::VeFileUtilsLinux::setResourceDirectory(s.resDir);
    ve::VeFileUtilsLinux::setWritableDirectory(s.dataDir);
    DownloadMgr::instance().useWritablePathFirst();
    return checkTables(error);
}

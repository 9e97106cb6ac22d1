#pragma once
// velm's settings from its flags and environment, checked before any work starts: a bad
// value, flag or path is named in one clear message.
#include <string>

struct StartupSettings {
    bool window = false;
    bool stats = false;
    bool help = false;
    long frames = -1;   // -1: until closed
    std::string screenshot;
    std::string resDir = "assets";
    std::string dataDir;        // empty: $XDG_DATA_HOME/velm
    // Without the flag: the environment variable, else the built-in address.
    bool loginServerGiven = false;
    std::string loginServer;
    bool updateServerGiven = false;
    std::string updateServer;
};

extern const char* const kVelmUsage;

// Reads the flags ("--name value" or "--name=value"); false with the reason in error.
bool parseStartupFlags(int argc, char** argv, StartupSettings& settings, std::string& error);

// The process whose end ends this run: VELM_LAUNCHER_PID, which run.sh's launcher sets for the
// game it starts (0 when unset). False with the reason when it is not a process id.
bool launcherFromEnvironment(long& launcher, std::string& error);

// Applies the server addresses (flag over environment over built-in), resolves and checks the
// resource and data directories and the screenshot path, installs them in the file utilities
// and checks that every table file can be read. False with the reason in error.
bool applyStartupSettings(StartupSettings& settings, std::string& error);

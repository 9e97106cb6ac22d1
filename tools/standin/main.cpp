// velm_standin: the loopback stand-in for the login and game servers.
//   velm_standin [--login-port N] [--game-port N] [--http-port N] [--res-dir DIR] [--nickname NAME]
//                [--account NAME:PW]... [--full-sync | --returning] [--state FILE]
// The player is new (USER_1) unless --nickname names one with a character; --returning serves
// the returning player of the home screens (level 5, mails, tasks, the sign-in prize pending).
// With --state the world and the accounts are kept in FILE: a world it holds is the one served
// (--nickname and --returning then shape nothing), and every change is written back to it.
// The world's answers come from the tables of DIR/table (default: the repository's assets).
// Port 0 picks a free port; the ports in use are printed on the first line of output.
// --full-sync and --returning exclude each other; --help prints the usage.
// It ends on SIGINT or SIGTERM, and when the process that started it ends.
#include "tools/standin/HttpStandin.h"
#include "tools/standin/LoginRoadScript.h"

#include "platform/base/LauncherWatch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace {
const char* const kUsage =
    "usage: velm_standin [--login-port N] [--game-port N] [--http-port N] [--res-dir DIR] "
    "[--nickname NAME] [--account NAME:PW]... [--full-sync | --returning] [--state FILE]\n";

bool parsePort(const char* text, uint16_t& port)
{
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
    if (!*text || *end || *text == '-' || value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// A command line it cannot use: what is wrong, then the usage; exit status 2.
int refuse(const std::string& what)
{
    std::fprintf(stderr, "velm_standin: %s\n%s", what.c_str(), kUsage);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    // Taken first, so that a launcher gone before the watch below is set is still seen.
    const long launcher = ve::platform::parentProcess();
    // SIGINT and SIGTERM are taken by sigwait below: blocked here, before any thread starts
    // (the world file's passwords may be hashed on one), so that none of the other threads
    // takes them and the stop is never missed.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    // The stand-in lives as long as what started it: a launcher killed outright (run.sh, a
    // test) would otherwise leave it holding its world's lock. Its end sends the stop above.
    if (std::string why; !ve::platform::endWithLauncher(launcher, why)) {
        std::fprintf(stderr, "velm_standin: %s\n", why.c_str());
        return 1;
    }
    auto script = std::make_shared<standin::LoginRoadScript>();
    standin::StandinServer::Options options;
    options.loginPort = 2001;
    options.gamePort = 2002;
    uint16_t httpPort = 8080;
    std::string statePath;
    bool fullSync = false;
    bool returning = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    // The tables first: the player is made from them.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--res-dir")
            continue;
        std::string error;
        if (!script->setResDir(argv[i + 1], error)) {
            std::fprintf(stderr, "velm_standin: --res-dir %s: %s\n", argv[i + 1], error.c_str());
            return 2;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takesValue = arg == "--login-port" || arg == "--game-port" || arg == "--http-port" ||
                                arg == "--res-dir" || arg == "--nickname" || arg == "--state" ||
                                arg == "--account";
        if (takesValue && i + 1 >= argc)
            return refuse(arg + " needs a value");
        const std::string value = takesValue ? argv[++i] : std::string();
        if (arg == "--login-port" || arg == "--game-port" || arg == "--http-port") {
            uint16_t& port = arg == "--login-port" ? options.loginPort
                             : arg == "--game-port" ? options.gamePort
                                                    : httpPort;
            if (!parsePort(value.c_str(), port))
                return refuse(arg + " " + value + ": not a port (0 to 65535, 0 picks a free one)");
        } else if (arg == "--res-dir") {
            // Read above.
        } else if (arg == "--nickname") {
            script->setNickname(value);
        } else if (arg == "--full-sync") {
            fullSync = true;
            script->setFullSync(true);
        } else if (arg == "--returning") {
            returning = true;
            script->setReturningPlayer();
        } else if (arg == "--state") {
            if (value.empty())
                return refuse("--state needs a file name");
            statePath = value;
        } else if (arg == "--account") {
            const size_t colon = value.find(':');
            if (colon == std::string::npos || colon == 0)
                return refuse("--account takes NAME:PW (a name, a colon, the password)");
            script->addAccount(value.substr(0, colon), value.substr(colon + 1));
        } else {
            return refuse("unknown argument " + arg);
        }
    }
    // The full stream's sample records would replace most of what makes the returning player
    // (mails, tasks, the sign-in prize, rank, cleared chapter): the two do not go together.
    if (fullSync && returning)
        return refuse("--full-sync and --returning exclude each other");
    if (!statePath.empty()) {
        std::string error;
        if (!script->keepStateIn(statePath, error)) {
            std::fprintf(stderr, "velm_standin: --state: %s\n", error.c_str());
            return 1;
        }
    }
    standin::StandinServer server(script);
    if (!server.start(options)) {
        std::fprintf(stderr, "velm_standin: %s\n", server.startError().c_str());
        return 1;
    }
    // The update server's side: the server list pointing at this stand-in's game port, and a
    // small sample update.
    standin::HttpStandin http;
    if (!http.start(httpPort)) {
        std::fprintf(stderr, "velm_standin: cannot listen on 127.0.0.1:%u (http)\n", httpPort);
        return 1;
    }
    http.offerSampleUpdate();
    http.route("/qx/serverlist.xml",
               {200, standin::HttpStandin::serverList(server.port(standin::Port::Login),
                                                      server.port(standin::Port::Game), 3)});
    std::printf("velm_standin: login 127.0.0.1:%u game 127.0.0.1:%u http 127.0.0.1:%u\n",
                server.port(standin::Port::Login), server.port(standin::Port::Game), http.port());
    std::fflush(stdout);
    // The world is written after every request; once more at the stop, with whatever the
    // hashing of an older file's passwords had not written yet.
    int stop = 0;
    sigwait(&stops, &stop);
    http.stop();
    server.stop();
    if (std::string error; !script->finish(error)) {
        std::fprintf(stderr, "velm_standin: the world could not be written at the stop: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// The seed-pass program of the fuzz targets where libFuzzer is not at hand (the test build, clang's
// without it, and gcc): `velm_fuzz_seeds fuzz_NAME [FILE|FOLDER]...` feeds each input once to that
// target, with no mutation. The inputs are the empty one (where libFuzzer starts as well), every
// file of the target's seed folder fuzz/seeds/NAME and every file or folder named after the target,
// folders in name order. Each input sits in a buffer of exactly its size, so the sanitizers see any
// read past its end. An input that crashes or trips a sanitizer ends the run there; the line before
// names it. A target with address-sanitizer options of its own (its __asan_default_options, as
// under libFuzzer) has the program start again with them first, for that target's run alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "fuzz/driver/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

// Each regular file under `path` (itself, when a file), sorted; false with a message when it
// names nothing readable.
bool collect(const fs::path& path, std::vector<fs::path>& inputs, std::string& error)
{
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
        inputs.push_back(path);
        return true;
    }
    if (!fs::is_directory(path, ec)) {
        error = path.string() + ": no such file or folder";
        return false;
    }
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec))
            found.push_back(it->path());
    }
    if (ec) {
        error = path.string() + ": " + ec.message();
        return false;
    }
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return true;
}

bool runFile(const FuzzTarget& target, const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz driver: %s: cannot read\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        std::fprintf(stderr, "fuzz driver: %s: read failed\n", path.c_str());
        return false;
    }
    // Exactly the input's size (new[] of 0 still gives a pointer, as libFuzzer passes one).
    const std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[bytes.size()]);
    if (!bytes.empty())
        std::memcpy(data.get(), bytes.data(), bytes.size());
    std::fprintf(stderr, "fuzz driver: %s (%zu bytes)\n", path.c_str(), bytes.size());
    target.testOneInput(data.get(), bytes.size());
    return true;
}

const FuzzTarget* findTarget(const std::string& name)
{
    for (std::size_t i = 0; i < kFuzzTargetCount; ++i) {
        if (name == kFuzzTargets[i].name)
            return &kFuzzTargets[i];
    }
    return nullptr;
}

// The sanitizer reads its options as the program starts, so a target's own can only come with a
// fresh start: the program runs itself again with them before the caller's ASAN_OPTIONS (which
// win, as they do over __asan_default_options). Returns only when no fresh start is needed or it
// failed (then false, with a message).
bool startWithTargetOptions(const FuzzTarget& target, char** argv)
{
    if (!target.asanOptions)
        return true;
    static const char kApplied[] = "VELM_FUZZ_TARGET_ASAN_OPTIONS";
    const std::string wanted = target.asanOptions();
    const char* applied = std::getenv(kApplied);
    if (wanted.empty() || (applied && wanted == applied))
        return true;
    const char* current = std::getenv("ASAN_OPTIONS");
    const std::string options = wanted + (current && *current ? ":" + std::string(current) : "");
    std::fprintf(stderr, "fuzz driver: %s runs with the address-sanitizer options %s\n", target.name, wanted.c_str());
    if (setenv("ASAN_OPTIONS", options.c_str(), 1) != 0 || setenv(kApplied, wanted.c_str(), 1) != 0) {
        std::perror("fuzz driver: setenv");
        return false;
    }
    execv("/proc/self/exe", argv);
    std::perror("fuzz driver: cannot start again with the target's options");
    return false;
}

int usage(const char* program)
{
    std::fprintf(stderr, "usage: %s fuzz_NAME [FILE|FOLDER]...\ntargets:", program);
    for (std::size_t i = 0; i < kFuzzTargetCount; ++i)
        std::fprintf(stderr, " %s", kFuzzTargets[i].name);
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage(argv[0]);
    const FuzzTarget* target = findTarget(argv[1]);
    if (!target) {
        std::fprintf(stderr, "fuzz driver: %s: no such target\n", argv[1]);
        return usage(argv[0]);
    }
    if (!startWithTargetOptions(*target, argv))
        return 2;
    std::vector<fs::path> inputs;
    std::string error;
    std::string name = target->name;
    if (name.rfind("fuzz_", 0) == 0)
        name.erase(0, 5);
    const fs::path seeds = fs::path(VELM_FUZZ_SEEDS_ROOT) / name;
    std::error_code ec;
    if (fs::exists(seeds, ec) && !collect(seeds, inputs, error)) {
        std::fprintf(stderr, "fuzz driver: %s\n", error.c_str());
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        if (argv[i][0] == '-') {
            std::fprintf(stderr,
                         "fuzz driver: %s: this build runs each input once and takes no options (libFuzzer's are "
                         "in the clang build, ./fuzz.sh)\n",
                         argv[i]);
            return usage(argv[0]);
        }
        if (!collect(argv[i], inputs, error)) {
            std::fprintf(stderr, "fuzz driver: %s\n", error.c_str());
            return 2;
        }
    }
    // The target sees its own name first, as under libFuzzer.
    int targetArgc = argc - 1;
    char** targetArgv = argv + 1;
    if (target->initialize)
        target->initialize(&targetArgc, &targetArgv);
    const std::unique_ptr<std::uint8_t[]> empty(new std::uint8_t[0]);
    std::fprintf(stderr, "fuzz driver: the empty input\n");
    target->testOneInput(empty.get(), 0);
    std::size_t failed = 0;
    for (const fs::path& input : inputs) {
        if (!runFile(*target, input))
            ++failed;
    }
    std::printf("fuzz driver: ran the empty input and %zu files, %zu unreadable\n", inputs.size() - failed, failed);
    return failed == 0 ? 0 : 1;
}

// A main for the fuzz targets where libFuzzer is not at hand (the gcc test build): it feeds each
// input once to LLVMFuzzerTestOneInput, with no mutation. The inputs are the empty one (where
// libFuzzer starts as well), every file of the target's seed folder and every file or folder
// named on the command line, folders in name order. The seed folder is fuzz/seeds/<NAME> for the
// program fuzz_<NAME>. Each input sits in a buffer of exactly its
// size, so the sanitizers see any read past its end. An input that crashes or trips a sanitizer
// ends the run there; the line before names it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Optional: a target's one-time set-up, called before the first input as libFuzzer does.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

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

bool runFile(const fs::path& path)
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
    LLVMFuzzerTestOneInput(data.get(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<fs::path> inputs;
    std::string error;
    std::string name = fs::path(argv[0]).filename().string();
    if (name.rfind("fuzz_", 0) == 0)
        name.erase(0, 5);
    const fs::path seeds = fs::path(VELM_FUZZ_SEEDS_ROOT) / name;
    std::error_code ec;
    if (fs::exists(seeds, ec) && !collect(seeds, inputs, error)) {
        std::fprintf(stderr, "fuzz driver: %s\n", error.c_str());
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') {
            std::fprintf(stderr,
                         "fuzz driver: %s: this build runs each input once and takes no options (libFuzzer's are "
                         "in the clang build, ./fuzz.sh)\nusage: %s [FILE|FOLDER]...\n",
                         argv[i], argv[0]);
            return 2;
        }
        if (!collect(argv[i], inputs, error)) {
            std::fprintf(stderr, "fuzz driver: %s\n", error.c_str());
            return 2;
        }
    }
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    const std::unique_ptr<std::uint8_t[]> empty(new std::uint8_t[0]);
    std::fprintf(stderr, "fuzz driver: the empty input\n");
    LLVMFuzzerTestOneInput(empty.get(), 0);
    std::size_t failed = 0;
    for (const fs::path& input : inputs) {
        if (!runFile(input))
            ++failed;
    }
    std::printf("fuzz driver: ran the empty input and %zu files, %zu unreadable\n", inputs.size() - failed, failed);
    return failed == 0 ? 0 : 1;
}

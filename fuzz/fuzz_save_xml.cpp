// Arbitrary bytes as save.xml, opened through the store as the program opens it (with an
// install key beside it). The sealed password reads as a text or as nothing; a value that
// is set and saved comes back, every pair read from the file survives the save, and a file
// that does not parse is set aside whole.
#include "Classes/core/SaveData.h"
#include "Classes/core/SecretBox.h"
#include "StoreFuzz.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchStoreDir dir("save", 7);
    static const bool quiet = quietGameLog();
    (void)quiet;
    if (size > (1u << 20)) return 0;
    const std::string file = dir.path() + SaveData::FILE_NAME;
    const std::string aside = XmlMap::setAsideName(file, 0);
    std::remove(aside.c_str());
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    SaveData& save = SaveData::instance();
    if (!save.initIn(dir.path())) std::abort();
    const std::map<std::string, std::string> read = save.store().pairs();
    // A file that does not parse is kept aside whole, and the store starts empty.
    struct stat st {};
    if (stat(aside.c_str(), &st) == 0 && (!read.empty() || static_cast<std::size_t>(st.st_size) != size))
        std::abort();
    (void)save.getValue(SaveData::SECRET_KEY);

    save.setStringValue("fuzz_probe", "kept");
    if (!save.save()) std::abort();
    save.close();
    if (!save.initIn(dir.path())) std::abort();
    if (save.getValue("fuzz_probe") != "kept") std::abort();
    for (const auto& [key, value] : read) {
        if (key != "fuzz_probe" && save.store().getValue(key) != value) std::abort();
    }
    save.close();
    return 0;
}

// Arbitrary keys and values into a string-keyed dictionary, then the pretty printer over it:
// keys of any length and bytes must be stored whole and found again.
#include "engine/core/VeArray.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDataVisitor.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeInteger.h"
#include "engine/core/VeString.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace ve;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* dict = new VeDictionary();
    size_t pos = 0;
    std::string lastKey;
    while (pos < size) {
        // Every fifth key is long enough to pass 256 bytes.
        size_t keyLen = data[pos] % 64 * (pos % 5 == 0 ? 8 : 1);
        ++pos;
        if (pos + keyLen > size) keyLen = size - pos;
        std::string key(reinterpret_cast<const char*>(data + pos), keyLen);
        pos += keyLen;
        int kind = pos < size ? data[pos++] % 3 : 0;
        VeObject* value = kind == 0   ? static_cast<VeObject*>(new VeInteger(static_cast<int>(keyLen)))
                          : kind == 1 ? static_cast<VeObject*>(new VeString(key))
                                      : static_cast<VeObject*>(new VeArray());
        dict->setObject(value, key);
        value->release();
        if (dict->objectForKey(key) != value) std::abort();
        lastKey = key;
    }
    VePrettyPrinter printer;
    dict->acceptVisitor(printer);
    if (!lastKey.empty() && !dict->objectForKey(lastKey)) std::abort();
    dict->release();
    VePoolManager::purgePoolManager();
    return 0;
}

// Every response wrapper and every record wrapper that parses bytes, fed
// arbitrary bodies; the first byte picks the wrapper.
#include "cscommon/msg/WraperLists.h"

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

namespace {

// On success the parsed wrapper is copied, the copy parses the same bytes again over its filled
// state, and is assigned back, so copying and reparsing run too.
template <class W>
void parse(const char* data, int length)
{
    W w;
    if (w.fromArray(data, length)) {
        W copy = w;
        copy.fromArray(data, length);
        w = copy;
    }
}

// Only the wrapper whose index equals pick is parsed; the fold turns every other index into
// void().
template <class... W, std::size_t... I>
void dispatch(std::tuple<W...>*, std::index_sequence<I...>, std::size_t pick, const char* data, int length)
{
    ((pick == I ? parse<W>(data, length) : void()), ...);
}

using All = decltype(std::tuple_cat(std::declval<AllResponseWrapers>(), std::declval<AllParsingRecordWrapers>()));

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    constexpr std::size_t count = std::tuple_size<All>::value;
    const char* body = reinterpret_cast<const char*>(data + 1);
    // The first byte modulo the wrapper count picks one: with 10 wrappers, byte 23 picks index 3.
    dispatch(static_cast<All*>(nullptr), std::make_index_sequence<count>(), data[0] % count, body,
             static_cast<int>(size - 1));
    return 0;
}

#pragma once
// Shared pieces of the message wrappers: the fixed slot counts, the accessor
// checks and the conversions between fixed-length vectors and repeated fields.
//
// A wrapper's repeated field always holds exactly its fixed count N: received
// lists are cut to N or padded with -1 (or default records), so nothing a server
// sends can change a vector's length. The checks below only guard callers.
//
// init() reads each scalar through the generated getter: for an absent field it
// yields the schema's declared default, which is also the wrapper's default, so
// every init() overwrites all earlier content.

#include "platform/base/VeAssert.h"

#include <google/protobuf/repeated_field.h>

#include <cstdint>
#include <string>
#include <vector>

constexpr int SERVANT_MAX_SKILL = 6;
constexpr int CORPS_MAX_SKILL = 10;
constexpr int CORPS_SHOP_SERVANT_NUM = 3;
constexpr int CORPS_MEMBER_MAX = 100;
constexpr int CORPS_REQUEST_MAX = 50;

// Report "false" from the accessor itself so the failure names the accessor.
#define WRAPER_CHECK_INDEX(index, vec)                                                            \
    do {                                                                                          \
        if ((index) < 0 || (index) >= static_cast<int>((vec).size()))                             \
            VE_ASSERT(false, "wrapper index out of range");                                       \
    } while (0)

namespace netsync_detail {

inline void copyFixed(std::vector<int32_t>& dst, std::size_t n,
                      const google::protobuf::RepeatedField<int32_t>& src)
{
    dst.assign(n, -1);
    const std::size_t have = static_cast<std::size_t>(src.size());
    for (std::size_t i = 0; i < n && i < have; ++i) dst[i] = src.Get(static_cast<int>(i));
}

template <class Wraper, class Message>
void copyFixedRecords(std::vector<Wraper>& dst, std::size_t n,
                      const google::protobuf::RepeatedPtrField<Message>& src)
{
    dst.assign(n, Wraper());
    const std::size_t have = static_cast<std::size_t>(src.size());
    for (std::size_t i = 0; i < n && i < have; ++i) dst[i].init(src.Get(static_cast<int>(i)));
}

inline void appendAll(google::protobuf::RepeatedField<int32_t>* dst, const std::vector<int32_t>& src)
{
    dst->Reserve(static_cast<int>(src.size()));
    for (int32_t v : src) dst->Add(v);
}

template <class Message>
std::string serialize(const Message& message)
{
    std::string out;
    if (!message.SerializeToString(&out)) return std::string();
    return out;
}

// Parses one whole message; the wrapper is touched only when the bytes parse. One message
// object per type and thread is reused: parsing clears it but keeps what its fields had
// allocated, so a reply costs no allocations beyond the wrapper's own copies.
template <class Message, class Wraper>
bool parseInto(Wraper& wraper, const void* data, int length)
{
    if (length < 0 || (data == nullptr && length > 0)) return false;
    thread_local Message message;
    if (!message.ParseFromArray(data, length)) return false;
    wraper.init(message);
    return true;
}

} // namespace netsync_detail

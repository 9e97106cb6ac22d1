// The inflate path of compressed replies: arbitrary blocks never write or report more than
// the shared buffer holds.
#include "Classes/net/MsgShareBuf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65535)
        return 0;
    MsgShareBuf& buf = MsgShareBuf::instance();
    const bool ok = buf.deCompressMessage(0x8001, reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (buf.getLength() < 0 || buf.getLength() > buf.getCapacity() || (!ok && buf.getLength() != 0))
        abort();
    return 0;
}

/*
 * Keeps one handler list per message id, indexed directly by the id.
 */
#include "Classes/net/MsgMgr.h"

MsgMgr::FuncList& MsgMgr::getMsgFuncs(unsigned short id)
{
    // Pads with empty lists up to the id: registering id 40 first yields 41 lists.
    while (m_table.size() <= id)
        m_table.emplace_back();
    return m_table[id];
}

ErrorCode MsgMgr::triggerMsg(unsigned short id, const char* data, unsigned short len, const char* connection)
{
    if (id >= m_table.size() || m_table[id].empty())
        return EC_FAILURE;
    for (const auto& func : m_table[id]) {
        if (func)
            func->triggerMsg(data, len, connection);
    }
    return EC_SUCCESS;
}

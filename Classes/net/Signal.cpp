#include "Classes/net/Signal.h"

Signal& Signal::instance()
{
    static Signal s_instance;
    return s_instance;
}

Signal::FuncList& Signal::getSigFuncs(unsigned short id)
{
    while (m_table.size() <= id)
        m_table.emplace_back();
    return m_table[id];
}

int Signal::triggerSignal(unsigned short id, int value)
{
    if (id >= m_table.size() || m_table[id].empty())
        return -1;
    // Walk a copy that shares ownership: subscribers may subscribe or unsubscribe while
    // they run without disturbing this walk or freeing an entry it still holds.
    const FuncList funcs = m_table[id];
    for (const auto& func : funcs) {
        if (func)
            func->trigger(id, value);
    }
    return 0;
}

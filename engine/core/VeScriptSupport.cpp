/*
 * Implements the lazily created shared script-engine manager and the handler entries that give
 * their script handler back to the installed engine when destroyed. Each entry takes a
 * process-wide id from a counter bumped on construction.
 */
#include "engine/core/VeScriptSupport.h"

namespace ve {

namespace {
VeScriptEngineManager* s_pSharedScriptEngineManager = nullptr;
int s_nHandlerEntryCount = 0;
} // namespace

VeScriptEngineManager* VeScriptEngineManager::sharedManager()
{
    if (!s_pSharedScriptEngineManager) s_pSharedScriptEngineManager = new VeScriptEngineManager();
    return s_pSharedScriptEngineManager;
}

void VeScriptEngineManager::purgeSharedManager()
{
    delete s_pSharedScriptEngineManager;
    s_pSharedScriptEngineManager = nullptr;
}

// Pre-increment makes the first id 1, so no entry ever gets id 0.
VeScriptHandlerEntry::VeScriptHandlerEntry(int nHandler) : m_nHandler(nHandler), m_nEntryId(++s_nHandlerEntryCount) {}

VeScriptHandlerEntry* VeScriptHandlerEntry::create(int nHandler)
{
    auto* pEntry = new VeScriptHandlerEntry(nHandler);
    pEntry->autorelease();
    return pEntry;
}

VeScriptHandlerEntry::~VeScriptHandlerEntry()
{
    // Handler 0 means none, so an entry created with 0 never reaches the engine.
    if (m_nHandler != 0) {
        // With no engine installed, the handler is simply forgotten.
        if (VeScriptEngine* pEngine = VeScriptEngineManager::sharedManager()->getScriptEngine())
            pEngine->dropHandler(m_nHandler);
        m_nHandler = 0;
    }
}

VeTouchScriptHandlerEntry* VeTouchScriptHandlerEntry::create(int nHandler, bool bIsMultiTouches, int nPriority,
                                                             bool bSwallowsTouches)
{
    auto* pEntry = new VeTouchScriptHandlerEntry(nHandler);
    pEntry->m_bIsMultiTouches = bIsMultiTouches;
    pEntry->m_nPriority = nPriority;
    pEntry->m_bSwallowsTouches = bSwallowsTouches;
    pEntry->autorelease();
    return pEntry;
}

} // namespace ve

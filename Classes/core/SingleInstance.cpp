/*
 * Keeps the registry of live SingleInstance objects under a (rank, sequence) key. A constructor
 * draws the next sequence and enters itself, and the destructor erases that key, so entries sort
 * by rank, then by construction order.
 */
#include "Classes/core/SingleInstance.h"

SingleInstanceMgr& SingleInstanceMgr::instance()
{
    static SingleInstanceMgr s_instance;
    return s_instance;
}

void SingleInstanceMgr::add(int rank, std::uint64_t sequence, SingleInstance* object)
{
    m_instances[{rank, sequence}] = object;
}

void SingleInstanceMgr::remove(int rank, std::uint64_t sequence) { m_instances.erase({rank, sequence}); }

SingleInstance::SingleInstance(int rank)
    : m_nRank(rank), m_nSequence(SingleInstanceMgr::instance().nextSequence())
{
    SingleInstanceMgr::instance().add(m_nRank, m_nSequence, this);
}

SingleInstance::~SingleInstance() { SingleInstanceMgr::instance().remove(m_nRank, m_nSequence); }

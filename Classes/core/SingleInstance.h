#pragma once
// Objects that register themselves for exactly their lifetime, so that code can find every
// live object of a kind without a hand-kept list. The registry visits its members by rank,
// then in registration order; ranks keep an order that must not depend on where the linker
// or the loader happens to place objects.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class SingleInstance {
public:
    explicit SingleInstance(int rank = 0);
    virtual ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    int getInstanceRank() const { return m_nRank; }

private:
    int m_nRank;
    std::uint64_t m_nSequence;
};

class SingleInstanceMgr {
public:
    static SingleInstanceMgr& instance();
    virtual ~SingleInstanceMgr() = default;

    // Every registered object that is a T, in registry order.
    template <class T>
    std::vector<T*> getInstance() const
    {
        std::vector<T*> found;
        for (const auto& entry : m_instances) {
            if (T* object = dynamic_cast<T*>(entry.second))
                found.push_back(object);
        }
        return found;
    }

    void add(int rank, std::uint64_t sequence, SingleInstance* object);
    void remove(int rank, std::uint64_t sequence);
    std::uint64_t nextSequence() { return ++m_nSequence; }

private:
    SingleInstanceMgr() = default;

    std::map<std::pair<int, std::uint64_t>, SingleInstance*> m_instances;
    std::uint64_t m_nSequence = 0;
};

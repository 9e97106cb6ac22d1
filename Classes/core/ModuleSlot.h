#pragma once
// The slot in which the core keeps what a feature module above it registers: the first of a
// kind stays registered, and only the one registered can leave the slot.
template <class T>
void registerFirst(T*& slot, T* candidate)
{
    if (!slot)
        slot = candidate;
}

template <class T>
void unregisterSelf(T*& slot, T* candidate)
{
    if (slot == candidate)
        slot = nullptr;
}

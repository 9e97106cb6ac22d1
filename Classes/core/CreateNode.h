#pragma once
// The create() idiom of the game's nodes: allocate, init(), autorelease on success, delete and
// give nothing on failure.
template <class T>
T* createNode()
{
    auto* node = new T();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

#pragma once
// The create() idiom of the game's nodes: allocate, init(args), autorelease on success, delete
// and give nothing on failure.
#include <utility>

template <class T, class... Args>
T* createNode(Args&&... args)
{
    auto* node = new T();
    if (node->init(std::forward<Args>(args)...)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

// The same for nodes built from a layout file, through initWithLayout(file).
template <class T>
T* createWithLayout(const char* layoutFile)
{
    auto* node = new T();
    if (node->initWithLayout(layoutFile)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

#include "Classes/core/OverlayLayers.h"

namespace {
template <class T>
T* createLayer()
{
    auto* layer = new T();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}
} // namespace

SysTipLayer* SysTipLayer::create() { return createLayer<SysTipLayer>(); }
QuitLayer* QuitLayer::create() { return createLayer<QuitLayer>(); }

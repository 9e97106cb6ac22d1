/*
 * Maps class names to creation functions. Each TInfo registers itself when constructed, so a
 * static TInfo makes its class creatable before any call. createComponent and createWidget first
 * map some names onto others, then create and cast the object, printing a message when it is of
 * the wrong kind.
 */
#include "engine/ui/ObjectFactory.h"

#include "engine/core/VeComponent.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetReaderProtocol.h"

#include <cstdio>

namespace ve::extension {

ObjectFactory::TInfo::TInfo(const std::string& type, Instance ins) : _class(type), _fun(ins)
{
    ObjectFactory::instance()->registerType(*this);
}

ObjectFactory::TInfo::~TInfo()
{
    _class.clear();
    _fun = nullptr;
}

ObjectFactory::~ObjectFactory() { _typeMap.clear(); }

ObjectFactory* ObjectFactory::instance()
{
    // Never destroyed: static records of other modules may still refer to it at exit.
    static ObjectFactory* s_factory = new ObjectFactory();
    return s_factory;
}

void ObjectFactory::registerType(const TInfo& t)
{
    // emplace never replaces an entry, so the first registration of a name wins and later
    // duplicates are ignored.
    _typeMap.emplace(t._class, t);
}

VeObject* ObjectFactory::createObject(const std::string& name)
{
    auto it = _typeMap.find(name);
    // An unknown name, or one registered without a function, gives null.
    if (it == _typeMap.end() || !it->second._fun) return nullptr;
    return it->second._fun();
}

ObjectFactory::Instance ObjectFactory::instanceOf(const std::string& name) const
{
    auto it = _typeMap.find(name);
    return it == _typeMap.end() ? nullptr : it->second._fun;
}

VeComponent* ObjectFactory::createComponent(std::string& name)
{
    // The name is rewritten in place, so the caller sees the mapped name.
    if (name == "VeSprite" || name == "VeTMXTiledMap" || name == "VeParticleSystemQuad" || name == "VeArmature" ||
        name == "GUIComponent") {
        name = "VeComRender";
    } else if (name == "VeComAudio" || name == "VeBackgroundAudio") {
        name = "VeComAudio";
    }
    VeObject* object = createObject(name);
    auto* component = dynamic_cast<VeComponent*>(object);
    // An object of the wrong kind gives a message and a null result.
    if (object && !component) std::fprintf(stderr, "ui: class \"%s\" is not a component\n", name.c_str());
    return component;
}

ui::Widget* ObjectFactory::createWidget(std::string& name)
{
    if (name == "Panel") {
        name = "Layout";
    } else if (name == "TextArea") {
        name = "Label";
    } else if (name == "TextButton") {
        name = "Button";
    }
    VeObject* object = createObject(name);
    auto* widget = dynamic_cast<ui::Widget*>(object);
    if (object && !widget) std::fprintf(stderr, "ui: class \"%s\" is not a widget\n", name.c_str());
    return widget;
}

WidgetReaderProtocol* ObjectFactory::createWidgetReader(const std::string& name)
{
    // Here a wrong kind gives null with no message.
    return dynamic_cast<WidgetReaderProtocol*>(createObject(name));
}

} // namespace ve::extension

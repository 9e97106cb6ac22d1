#pragma once
// The class registry: class names as the editors write them, mapped to create functions.
// Classes register from static records before main runs; the first registration of a name wins.

#include "engine/core/VeObject.h"

#include <map>
#include <string>

namespace ve {
class VeComponent;
}
namespace ve::ui {
class Widget;
}

namespace ve::extension {

class WidgetReaderProtocol;

class ObjectFactory {
public:
    using Instance = VeObject* (*)();

    struct TInfo {
        TInfo() = default;
        // Registers a copy of itself with the factory.
        TInfo(const std::string& type, Instance ins);
        TInfo(const TInfo& other) = default;
        TInfo& operator=(const TInfo& other) = default;
        ~TInfo();

        std::string _class;
        Instance _fun = nullptr;
    };

    virtual ~ObjectFactory();
    static ObjectFactory* instance();

    void registerType(const TInfo& t);
    VeObject* createObject(const std::string& name);
    // The create function registered for name (no aliases), or null.
    Instance instanceOf(const std::string& name) const;
    // Rewrite the name through the editors' aliases, then create. An object of another kind
    // than asked for is not handed out: a data file must not make a reader pose as a widget.
    VeComponent* createComponent(std::string& name);
    ui::Widget* createWidget(std::string& name);
    WidgetReaderProtocol* createWidgetReader(const std::string& name);

    std::size_t registeredCount() const { return _typeMap.size(); }

private:
    ObjectFactory() = default;
    std::map<std::string, TInfo> _typeMap;
};

} // namespace ve::extension

// One static record per registrable class, in that class's source file.
#define VE_UI_REGISTER_CLASS(className, registeredName)                                            \
    namespace {                                                                                    \
    const ::ve::extension::ObjectFactory::TInfo s_##className##TypeInfo(                           \
        registeredName, &className::newInstance);                                                  \
    }

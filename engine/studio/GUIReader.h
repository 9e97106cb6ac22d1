#pragma once
// Layout files of the layout editor to widget trees. The reader resolves and reads the file,
// parses it, picks the reader for the file's format version, loads the file's sprite sheets,
// builds the tree through the class registry and the per-class widget readers, and files the
// file's action timelines with the timeline manager.

#include "engine/core/VeObject.h"

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"

namespace ve::ui {
class Widget;
}

namespace ve::extension {

class WidgetReaderProtocol;

// A custom class's own properties handed to the object registered for the class.
typedef void (VeObject::*SEL_ParseEvent)(const std::string& classType, VeObject* widget,
                                        const rapidjson::Value& customProperties);
#define parseselector(_SELECTOR) static_cast<::ve::extension::SEL_ParseEvent>(&_SELECTOR)

class GUIReader : public VeObject {
public:
    static GUIReader* instance();

    // The root widget, autoreleased and without parent; null when the file cannot be read or
    // parsed, is not of a format this reader reads, or gives no root widget.
    ui::Widget* widgetFromJsonFile(const char* fileName);
    // The directory of the file being (or last) read, with its final "/"; empty when none.
    const std::string& getFilePath() const { return m_strFilePath; }
    // The name of the layout file being (or last) read, as it was asked for.
    const std::string& getFileName() const { return m_strFileName; }
    int getVersionInteger(const char* str);

    // Registers a custom widget class with the registry, and the object and callback that
    // receive its "customProperty" when a layout file names the class.
    void registerTypeAndCallBack(const std::string& classType, VeObject* (*ins)(), VeObject* object,
                                 SEL_ParseEvent callBack);
    std::map<std::string, VeObject*> getParseObjectMap() const { return m_mapObject; }
    std::map<std::string, SEL_ParseEvent> getParseCallBackMap() const { return m_mapParseSelector; }

    // Files larger than this are refused unread.
    static constexpr unsigned long kMaxLayoutBytes = 16ul * 1024ul * 1024ul;

    // Parsed files are kept (the last kCachedLayouts of them) while the file on disk stays the
    // same, so screens that build a widget from one layout many times (the cells of a list or
    // page) read and parse it once.
    static constexpr size_t kCachedLayouts = 16;
    void purgeCachedLayouts() { m_cachedLayouts.clear(); }
    // Layout files read and parsed so far (cache hits not counted); for tests and benchmarks.
    unsigned long getParsedFileCount() const { return m_uParsedFiles; }

private:
    GUIReader();
    // The parsed document of the file at fullPath (fileName as asked for, for messages), from
    // the cache when the file is unchanged; null (with the reason printed) when it cannot be
    // read or parsed.
    std::shared_ptr<const rapidjson::Document> parsedLayout(const std::string& fullPath, const char* fileName);

    struct CachedLayout {
        std::string path;
        platform::FileStamp stamp;
        std::shared_ptr<const rapidjson::Document> document;
    };
    std::vector<CachedLayout> m_cachedLayouts;  // most recently used last
    unsigned long m_uParsedFiles = 0;

    std::string m_strFilePath;
    std::string m_strFileName;
    std::map<std::string, SEL_ParseEvent> m_mapParseSelector;
    std::map<std::string, VeObject*> m_mapObject;
};

// One file's tree builder; one per format version.
class WidgetPropertiesReader : public VeObject {
public:
    virtual ui::Widget* createWidget(const rapidjson::Value& dic, const char* fullPath, const char* fileName) = 0;
    virtual ui::Widget* widgetFromJsonDictionary(const rapidjson::Value& dic) = 0;
    virtual void setPropertiesWithWidgetReader(WidgetReaderProtocol* reader, ui::Widget* widget,
                                               const rapidjson::Value& options) = 0;
    virtual void setCustomProperties(const std::string& classType, ui::Widget* widget,
                                     const rapidjson::Value& customOptions) = 0;

protected:
    // The steps every format shares: sprite sheets, the tree, the root's size from the design
    // size when it has none, the timelines. Null when no root widget results.
    ui::Widget* buildFromDocument(const rapidjson::Value& dic, const char* fullPath, const char* fileName);

    std::string m_strFilePath;
};

// Format version 250 and later: every widget names its class, its options and its children.
class WidgetPropertiesReader0300 : public WidgetPropertiesReader {
public:
    ui::Widget* createWidget(const rapidjson::Value& dic, const char* fullPath, const char* fileName) override;
    ui::Widget* widgetFromJsonDictionary(const rapidjson::Value& dic) override;
    void setPropertiesWithWidgetReader(WidgetReaderProtocol* reader, ui::Widget* widget,
                                       const rapidjson::Value& options) override;
    void setCustomProperties(const std::string& classType, ui::Widget* widget,
                             const rapidjson::Value& customOptions) override;

    // Widget objects nested deeper than this are left out (logged): files come from outside.
    static constexpr int kMaxDepth = 256;

private:
    // What a file's class name stands for, looked up once a file: a file names few classes
    // many times.
    struct ClassEntry {
        std::string name;                          // as the file writes it
        VeObject* (*create)() = nullptr;           // through the editor's aliases
        WidgetReaderProtocol* reader = nullptr;    // the class's own reader, or null
    };
    const ClassEntry& classFor(const char* className);

    int m_nDepth = 0;
    std::vector<ClassEntry> m_classes;  // this file's
};

} // namespace ve::extension

/*
 * Turns a layout editor's JSON file into a widget tree. widgetFromJsonFile resolves the path,
 * records its directory and name, then gets the parsed document from parsedLayout. parsedLayout
 * keeps up to kCachedLayouts documents, keyed by path and file stamp. A format reader is chosen
 * from the "version" string. The 0300 reader loads the listed sprite sheets and walks "widgetTree"
 * recursively, creating each widget through the ObjectFactory registry filled when the GUIReader
 * is constructed. Options are applied by each class's own reader or, for custom classes, by the
 * nearest known reader plus the callback stored by registerTypeAndCallBack.
 */
#include "engine/studio/GUIReader.h"

#include "engine/core/VeFileUtils.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "engine/studio/ActionManagerEx.h"
#include "engine/studio/DictionaryHelper.h"
#include "engine/studio/WidgetPropertiesReader0250.h"
#include "engine/studio/WidgetReaders.h"
#include "engine/support/VeResourceName.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"
#include "engine/support/VeJson.h"
#include "platform/base/CachedCast.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ve::extension {

namespace {

// Every lookup in this file goes through the one shared DictionaryHelper.
DictionaryHelper& json() { return *DictionaryHelper::instance(); }

// A layout file's text with the document parsed in place from it.
struct ParsedText {
    struct Free {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    // Owns the file bytes, freed with std::free; text is declared before document, so it is
    // destroyed after the document whose strings point into it.
    std::unique_ptr<unsigned char, Free> text;
    rapidjson::Document document;
};

// The C library's atoi, kept within 32 bits.
int toInteger(const std::string& s)
{
    // Reads a leading decimal number; text with none, such as "x", gives 0, and values beyond int
    // are clamped, e.g. "9999999999" gives the int maximum where long is 64-bit.
    const long v = std::strtol(s.c_str(), nullptr, 10);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

void registerReaders()
{
    ObjectFactory* f = ObjectFactory::instance();
    using T = ObjectFactory::TInfo;
    // Both the readers and the widget classes are registered, so classFor can find a class's
    // creator and its reader ("Button" and "ButtonReader") from one class name.
    const std::pair<const char*, ObjectFactory::Instance> names[] = {
        {"ButtonReader", &ButtonReader::newInstance},
        {"CheckBoxReader", &CheckBoxReader::newInstance},
        {"SliderReader", &SliderReader::newInstance},
        {"ImageViewReader", &ImageViewReader::newInstance},
        {"LoadingBarReader", &LoadingBarReader::newInstance},
        {"LabelAtlasReader", &LabelAtlasReader::newInstance},
        {"LabelReader", &LabelReader::newInstance},
        {"LabelBMFontReader", &LabelBMFontReader::newInstance},
        {"TextFieldReader", &TextFieldReader::newInstance},
        {"LayoutReader", &LayoutReader::newInstance},
        {"PageViewReader", &PageViewReader::newInstance},
        {"ScrollViewReader", &ScrollViewReader::newInstance},
        {"ListViewReader", &ListViewReader::newInstance},
        {"Button", &ui::Button::newInstance},
        {"CheckBox", &ui::CheckBox::newInstance},
        {"ImageView", &ui::ImageView::newInstance},
        {"Label", &ui::Label::newInstance},
        {"LabelAtlas", &ui::LabelAtlas::newInstance},
        {"LabelBMFont", &ui::LabelBMFont::newInstance},
        {"LoadingBar", &ui::LoadingBar::newInstance},
        {"Slider", &ui::Slider::newInstance},
        {"TextField", &ui::TextField::newInstance},
        {"Layout", &ui::Layout::newInstance},
        {"ListView", &ui::ListView::newInstance},
        {"PageView", &ui::PageView::newInstance},
        {"ScrollView", &ui::ScrollView::newInstance},
    };
    for (const auto& [name, fn] : names) {
        T info;
        info._class = name;
        info._fun = fn;
        f->registerType(info);
    }
}

// The editor's older class names.
std::string mappedClassName(const std::string& name)
{
    // Used only for registry lookups; classFor keeps the name as written, so "Panel" is cached
    // under "Panel" but created as "Layout" with "LayoutReader".
    if (name == "Panel") return "Layout";
    if (name == "TextArea") return "Label";
    if (name == "TextButton") return "Button";
    return name;
}

// The reader of the nearest known class of a widget whose class has none of its own.
const char* nearestReaderName(ui::Widget* w)
{
    // The tests run in order and the first match wins, so a widget that passes several casts gets
    // the earlier reader.
    if (dynamic_cast<ui::Button*>(w)) return "ButtonReader";
    if (dynamic_cast<ui::CheckBox*>(w)) return "CheckBoxReader";
    if (dynamic_cast<ui::ImageView*>(w)) return "ImageViewReader";
    if (dynamic_cast<ui::LabelAtlas*>(w)) return "LabelAtlasReader";
    if (dynamic_cast<ui::LabelBMFont*>(w)) return "LabelBMFontReader";
    if (dynamic_cast<ui::Label*>(w)) return "LabelReader";
    if (dynamic_cast<ui::LoadingBar*>(w)) return "LoadingBarReader";
    if (dynamic_cast<ui::Slider*>(w)) return "SliderReader";
    if (dynamic_cast<ui::TextField*>(w)) return "TextFieldReader";
    if (dynamic_cast<ui::ListView*>(w)) return "ListViewReader";
    if (dynamic_cast<ui::ScrollView*>(w)) return "ScrollViewReader";
    if (dynamic_cast<ui::PageView*>(w)) return "PageViewReader";
    if (dynamic_cast<ui::Layout*>(w)) return "LayoutReader";
    return "WidgetReader";
}

} // namespace

GUIReader* GUIReader::instance()
{
    // Created on first call and never deleted; its constructor fills the factory registry at that
    // moment.
    static GUIReader* s_reader = new GUIReader();
    return s_reader;
}

GUIReader::GUIReader() { registerReaders(); }

void GUIReader::registerTypeAndCallBack(const std::string& classType, VeObject* (*ins)(), VeObject* object,
                                        SEL_ParseEvent callBack)
{
    ObjectFactory::TInfo info;
    info._class = classType;
    info._fun = ins;
    ObjectFactory::instance()->registerType(info);
    // The factory entry is always registered; object and callback are stored only when non-null,
    // replacing any earlier entry for the same class name.
    if (object) m_mapObject[classType] = object;
    if (callBack) m_mapParseSelector[classType] = callBack;
}

int GUIReader::getVersionInteger(const char* str)
{
    if (!str) return 0;
    std::string t = str;
    if (t.length() < 7) return 0;
    int parts[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const std::size_t p = t.find('.');
        parts[i] = toInteger(t.substr(0, p));
        // Without a "." the position after it wraps to 0 and only the last character is lost.
        const std::size_t next = p == std::string::npos ? 0 : p + 1;
        t = t.substr(next, t.length() - 1);
    }
    parts[3] = toInteger(t.substr(0, t.find('.')));
    // 32-bit arithmetic as the editor's numbers are: wrapping, never undefined.
    const std::uint32_t v = static_cast<std::uint32_t>(parts[0]) * 1000u + static_cast<std::uint32_t>(parts[1]) * 100u +
                            static_cast<std::uint32_t>(parts[2]) * 10u + static_cast<std::uint32_t>(parts[3]);
    return static_cast<int>(v);
}

std::shared_ptr<const rapidjson::Document> GUIReader::parsedLayout(const std::string& fullPath, const char* fileName)
{
    platform::FileStamp stamp;
    const bool stamped = platform::fileStamp(fullPath, stamp);
    // Only a stamped file can hit the cache; a matching path with a different stamp drops its
    // stale entry and falls through to a fresh read.
    for (auto it = m_cachedLayouts.begin(); stamped && it != m_cachedLayouts.end(); ++it) {
        if (it->path != fullPath) continue;
        if (!(it->stamp == stamp)) {
            m_cachedLayouts.erase(it);
            break;
        }
        // A hit is moved to the back, keeping the least recently used entry at the front, where
        // eviction removes it.
        std::rotate(it, it + 1, m_cachedLayouts.end());
        return m_cachedLayouts.back().document;
    }

    unsigned long size = 0;
    bool tooLarge = false;
    unsigned char* bytes = VeFileUtils::sharedFileUtils()->getFileDataAtMost(fullPath.c_str(), kMaxLayoutBytes, &size, &tooLarge);
    // Empty files and files that start with a 0 byte count as unreadable; bytes is freed here
    // because nothing owns it yet.
    if (!bytes || size == 0 || bytes[0] == 0) {
        if (tooLarge) std::fprintf(stderr, "studio: layout file %s is larger than %lu bytes\n", fileName, kMaxLayoutBytes);
        std::printf("read json file[%s] error!\n", fileName);
        std::free(bytes);
        return nullptr;
    }
    ++m_uParsedFiles;
    // The text ends at the end of the file or at its first 0 byte. It is parsed in place and
    // kept with its document, whose strings point into it: no string is copied.
    auto parsedText = std::make_shared<ParsedText>();
    parsedText->text.reset(bytes);
    // A terminator is appended only when no 0 byte lies within the data, since the in-place parser
    // needs one.
    if (strnlen(reinterpret_cast<const char*>(bytes), size) == size) {
        auto* ended = static_cast<unsigned char*>(std::realloc(bytes, size + 1));
        // A failed realloc leaves the old block in place, and text still owns and frees it.
        if (!ended) {
            std::fprintf(stderr, "studio: no memory to read layout file %s\n", fileName);
            return nullptr;
        }
        // Released before reset: a successful realloc may already have freed the old block, and
        // resetting would free it a second time.
        parsedText->text.release();
        parsedText->text.reset(ended);
        ended[size] = 0;
    }
    rapidjson::Document& parsedDoc = parsedText->document;
    if (!veParseJsonInsitu(parsedDoc, reinterpret_cast<char*>(parsedText->text.get()))) {
        std::fprintf(stderr, "studio: layout file %s is not valid JSON (at byte %zu)\n", fileName, parsedDoc.GetErrorOffset());
        std::printf("read json file[%s] error!\n", fileName);
        return nullptr;
    }
    // Aliasing constructor: the pointer is to the document, but it shares ownership of the whole
    // ParsedText, so the text lives as long as any copy, in the cache or with a caller.
    const std::shared_ptr<const rapidjson::Document> doc(parsedText, &parsedDoc);
    // A file that could not be stamped is read again next time.
    if (stamped) {
        // With 16 entries cached, a 17th file evicts the front entry, the least recently used.
        if (m_cachedLayouts.size() >= kCachedLayouts) m_cachedLayouts.erase(m_cachedLayouts.begin());
        m_cachedLayouts.push_back({fullPath, stamp, doc});
    }
    return doc;
}

ui::Widget* GUIReader::widgetFromJsonFile(const char* fileName)
{
    if (!fileName) return nullptr;
    VeFileUtils* files = VeFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(fileName);
    const std::size_t slash = fullPath.rfind('/');
    // E.g. a path ending "ui/main/a.json" gives a directory ending "ui/main/"; both members are
    // set before reading, so they name this file even when reading fails.
    m_strFilePath = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    m_strFileName = fileName;

    const std::shared_ptr<const rapidjson::Document> document = parsedLayout(fullPath, fileName);
    if (!document) return nullptr;
    const rapidjson::Document& doc = *document;

    // Files without a version come from the editor's oldest releases.
    const char* version = json().getStringValue(doc, "version");
    WidgetPropertiesReader* reader = nullptr;
    if (!version || getVersionInteger(version) < 250)
        reader = new WidgetPropertiesReader0250();
    else
        reader = new WidgetPropertiesReader0300();
    const ResourceFolderScope folders;
    ui::Widget* root = reader->createWidget(doc, m_strFilePath.c_str(), fileName);
    reader->release();
    if (!root) std::printf("read json file[%s] error!\n", fileName);
    return root;
}

ui::Widget* WidgetPropertiesReader::buildFromDocument(const rapidjson::Value& dic, const char* fullPath,
                                                      const char* fileName)
{
    DictionaryHelper& d = json();
    m_strFilePath = fullPath ? fullPath : "";
    // Each listed sheet is resolved against the file's name and directory; one that resolves to
    // empty is skipped.
    const int sheets = d.getArrayCount(dic, "textures", 0);
    for (int i = 0; i < sheets; ++i) {
        const std::string path =
            resolveResourceName(fileName ? fileName : "", m_strFilePath, d.getStringBytesFromArray(dic, "textures", i));
        if (!path.empty()) VeSpriteFrameCache::instance()->addSpriteFramesWithFile(path.c_str());
    }
    const float w = d.getFloatValue(dic, "designWidth", 0.0f);
    const float h = d.getFloatValue(dic, "designHeight", 0.0f);
    // A bad design size is only reported; it matters only when the root has no size of its own.
    if (w <= 0.0f || h <= 0.0f) std::printf("Read design size error!\n");

    ui::Widget* root = widgetFromJsonDictionary(d.getSubDictionary(dic, "widgetTree"));
    if (!root) return nullptr;
    if (root->getContentSize().equals(VeSizeZero)) root->setSize(VeSize(w, h));
    ActionManager::instance()->readActionList(fileName, d.getSubDictionary(dic, "animation"), root);
    return root;
}

ui::Widget* WidgetPropertiesReader0300::createWidget(const rapidjson::Value& dic, const char* fullPath,
                                                     const char* fileName)
{
    return buildFromDocument(dic, fullPath, fileName);
}

ui::Widget* WidgetPropertiesReader0300::widgetFromJsonDictionary(const rapidjson::Value& dic)
{
    DictionaryHelper& d = json();
    const char* name = d.getStringValue(dic, "classname");
    if (!name) return nullptr;
    // Checked before anything is created, so a refused widget's subtree is never read; the root is
    // at depth 0, so depths 0 to 255 are built.
    if (m_nDepth >= kMaxDepth) {
        std::fprintf(stderr, "studio: widget \"%s\" nested deeper than %d levels; left out\n", name, kMaxDepth);
        return nullptr;
    }
    const rapidjson::Value& options = d.getSubDictionary(dic, "options");
    // Copied out: the entry may move while the children are read.
    const ClassEntry& found = classFor(name);
    VeObject* (*const create)() = found.create;
    WidgetReaderProtocol* const ownReader = found.reader;
    VeObject* object = create ? create() : nullptr;
    auto* widget = platform::cachedCast<ui::Widget>(object);
    if (object && !widget) std::fprintf(stderr, "ui: class \"%s\" is not a widget\n", mappedClassName(name).c_str());
    // Unknown classes and objects that are not widgets both end here, and the caller skips this
    // child.
    if (!widget) {
        std::fprintf(stderr, "studio: no widget class \"%s\"; left out\n", name);
        return nullptr;
    }
    const DictionaryHelper::IndexedObject indexed(options);
    // A class with its own reader is built in; any other class gets the nearest known reader for
    // its base properties, then its "customProperty" text, parsed on its own. When that text is
    // absent, custom stays a null value.
    if (WidgetReaderProtocol* reader = ownReader) {
        setPropertiesWithWidgetReader(reader, widget, options);
    } else {
        setPropertiesWithWidgetReader(ObjectFactory::instance()->createWidgetReader(nearestReaderName(widget)), widget,
                                      options);
        rapidjson::Document custom;
        const char* text = d.getStringValue(options, "customProperty");
        if (text) veParseJson(custom, text, std::strlen(text));
        setCustomProperties(name, widget, custom);
    }

    // Depth is raised only around the children, so siblings share one depth and it returns to its
    // value after each subtree.
    ++m_nDepth;
    const rapidjson::Value& children = d.getSubDictionary(dic, "children");
    const int count = children.IsArray() ? static_cast<int>(children.Size()) : 0;
    // Page views take pages and list views take items; a widget that passes the page cast is never
    // treated as a list. No cast is made when there are no children.
    auto* pages = count > 0 ? dynamic_cast<ui::PageView*>(widget) : nullptr;
    auto* list = count > 0 && !pages ? dynamic_cast<ui::ListView*>(widget) : nullptr;
    for (int i = 0; i < count; ++i) {
        ui::Widget* child = widgetFromJsonDictionary(d.getArrayElement(children, i));
        // A child that could not be built is left out, and its siblings are still read.
        if (!child) continue;
        if (pages) {
            pages->addPage(child);
        } else if (list) {
            list->appendItem(child);
        } else {
            widget->addChild(child);
        }
    }
    --m_nDepth;
    return widget;
}

const WidgetPropertiesReader0300::ClassEntry& WidgetPropertiesReader0300::classFor(const char* className)
{
    // Linear search by the name as written. The returned reference lasts only until the next new
    // name is pushed, which a nested call can do.
    for (const ClassEntry& entry : m_classes)
        if (std::strcmp(entry.name.c_str(), className) == 0) return entry;
    ObjectFactory* factory = ObjectFactory::instance();
    const std::string mapped = mappedClassName(className);
    ClassEntry entry;
    entry.name = className;
    // Either may be null: an unknown class gives no create function, and a custom class gives no
    // reader.
    entry.create = factory->instanceOf(mapped);
    entry.reader = factory->createWidgetReader(mapped + "Reader");
    m_classes.push_back(std::move(entry));
    return m_classes.back();
}

void WidgetPropertiesReader0300::setPropertiesWithWidgetReader(WidgetReaderProtocol* reader, ui::Widget* widget,
                                                               const rapidjson::Value& options)
{
    if (reader) reader->setPropertiesFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setCustomProperties(const std::string& classType, ui::Widget* widget,
                                                     const rapidjson::Value& customOptions)
{
    GUIReader* gui = GUIReader::instance();
    // The getters return copies of the maps, so the lookups below work on snapshots.
    const auto objects = gui->getParseObjectMap();
    const auto callbacks = gui->getParseCallBackMap();
    const auto object = objects.find(classType);
    const auto callback = callbacks.find(classType);
    // Nothing is called unless both an object and a callback are registered under this exact class
    // name and neither is null.
    if (object == objects.end() || callback == callbacks.end() || !object->second || !callback->second) return;
    (object->second->*(callback->second))(classType, widget, customOptions);
}

} // namespace ve::extension

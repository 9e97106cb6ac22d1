#pragma once
// Layout files of the editor's older releases (format version before 250): a fixed table of
// fourteen classes, each read by its own operation here; images are plain names, files or sheet
// frames for the whole widget by its "useMergedTexture".

#include "engine/studio/GUIReader.h"

namespace ve::ui {
class Widget;
}

namespace ve::extension {

class WidgetPropertiesReader0250 : public WidgetPropertiesReader {
public:
    ui::Widget* createWidget(const rapidjson::Value& dic, const char* fullPath, const char* fileName) override;
    ui::Widget* widgetFromJsonDictionary(const rapidjson::Value& dic) override;
    void setPropertiesWithWidgetReader(WidgetReaderProtocol* reader, ui::Widget* widget,
                                       const rapidjson::Value& options) override {}
    void setCustomProperties(const std::string& classType, ui::Widget* widget,
                             const rapidjson::Value& customOptions) override {}

    virtual void setWidgetProperties(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setWidgetColorProperties(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setButtonProperties(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setCheckBoxProperties(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setImageViewProperties(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setLabelProperties(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setLabelAtlasProperties(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setLabelBMFontProperties(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setLoadingBarProperties(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setSliderProperties(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setTextFieldProperties(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setLayoutProperties(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setScrollViewProperties(ui::Widget* widget, const rapidjson::Value& options);

    // Widget objects nested deeper than this are left out (logged): files come from outside.
    static constexpr int kMaxDepth = 256;

private:
    int m_nDepth = 0;
};

} // namespace ve::extension

#pragma once
// The per-class layout-file readers. Simple widgets: common options, their own, then colour
// options. Containers nest: a scroll view is read as a layout first, a list view as a scroll
// view first, a page view as a layout only.

#include "engine/studio/WidgetReader.h"

namespace ve::extension {

#define VE_DECLARE_WIDGET_READER(Class, Base)                                                      \
    class Class : public Base {                                                                    \
        VE_WIDGET_READER_SINGLETON(Class)                                                          \
        void setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override; \
    };

VE_DECLARE_WIDGET_READER(ButtonReader, WidgetReader)
VE_DECLARE_WIDGET_READER(CheckBoxReader, WidgetReader)
VE_DECLARE_WIDGET_READER(ImageViewReader, WidgetReader)
VE_DECLARE_WIDGET_READER(LabelReader, WidgetReader)
VE_DECLARE_WIDGET_READER(LabelAtlasReader, WidgetReader)
VE_DECLARE_WIDGET_READER(LabelBMFontReader, WidgetReader)
VE_DECLARE_WIDGET_READER(LoadingBarReader, WidgetReader)
VE_DECLARE_WIDGET_READER(SliderReader, WidgetReader)
VE_DECLARE_WIDGET_READER(TextFieldReader, WidgetReader)
VE_DECLARE_WIDGET_READER(LayoutReader, WidgetReader)
VE_DECLARE_WIDGET_READER(ScrollViewReader, LayoutReader)
VE_DECLARE_WIDGET_READER(ListViewReader, ScrollViewReader)
VE_DECLARE_WIDGET_READER(PageViewReader, LayoutReader)

#undef VE_DECLARE_WIDGET_READER

} // namespace ve::extension

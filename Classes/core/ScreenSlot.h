#pragma once
// Screens of one area open screens of other areas through slots rather than by class, so that
// no screen library links another (they open one another in circles: the main map opens the
// campaign, whose close button opens the main map). Each area fills the slots of its screens
// when the program starts; a slot nobody has filled yet makes a placeholder that names the
// screen it stands for.
#include "engine/layers/VeLayer.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A layer that only shows the name of the screen whose place it holds.
ve::VeLayer* createPlaceholderLayer(const std::string& screenName);

class ScreenSlotBase {
public:
    explicit ScreenSlotBase(const char* name);
    ScreenSlotBase(const ScreenSlotBase&) = delete;
    ScreenSlotBase& operator=(const ScreenSlotBase&) = delete;
    virtual ~ScreenSlotBase() = default;

    const char* name() const { return m_name; }
    virtual bool isSet() const = 0;
    virtual void reset() = 0;

    // Every slot of the program, in the order they were defined.
    static const std::vector<ScreenSlotBase*>& all();

private:
    const char* m_name;
};

template <class... Args>
class ScreenSlot : public ScreenSlotBase {
public:
    using Factory = std::function<ve::VeLayer*(Args...)>;

    using ScreenSlotBase::ScreenSlotBase;

    void set(Factory make) { m_make = std::move(make); }
    void reset() override { m_make = nullptr; }
    bool isSet() const override { return static_cast<bool>(m_make); }

    // The screen, null when its init failed; the placeholder while the slot is empty.
    ve::VeLayer* create(Args... args) const
    {
        if (m_make)
            return m_make(args...);
        return createPlaceholderLayer(name());
    }

private:
    Factory m_make;
};

#pragma once
// Plain float geometry values shared by the engine and the game: points (also used as
// vectors), sizes and rectangles, their text forms and a few vector helpers.

#include <cstdint>

namespace ve {

class VeSize;

class VePoint {
public:
    float x;
    float y;

    constexpr VePoint() : x(0.0f), y(0.0f) {}
    constexpr VePoint(float px, float py) : x(px), y(py) {}
    explicit VePoint(const VeSize& size);

    void setPoint(float px, float py) {
        x = px;
        y = py;
    }

    VePoint operator+(const VePoint& right) const { return VePoint(x + right.x, y + right.y); }
    VePoint operator-(const VePoint& right) const { return VePoint(x - right.x, y - right.y); }
    VePoint operator-() const { return VePoint(-x, -y); }
    VePoint operator*(float a) const { return VePoint(x * a, y * a); }
    VePoint operator/(float a) const { return VePoint(x / a, y / a); }

    // Absolute tolerance of FLT_EPSILON: for magnitudes of 1 or more this is exact equality.
    bool equals(const VePoint& target) const;

    float getLength() const;
    float getDistance(const VePoint& other) const;
    // The unit vector in this direction; (1, 0) for the zero vector.
    VePoint normalize() const;
};

class VeSize {
public:
    float width;
    float height;

    constexpr VeSize() : width(0.0f), height(0.0f) {}
    constexpr VeSize(float w, float h) : width(w), height(h) {}
    explicit VeSize(const VePoint& point) : width(point.x), height(point.y) {}

    void setSize(float w, float h) {
        width = w;
        height = h;
    }

    VeSize operator+(const VeSize& right) const { return VeSize(width + right.width, height + right.height); }
    VeSize operator*(float a) const { return VeSize(width * a, height * a); }
    VeSize operator/(float a) const { return VeSize(width / a, height / a); }

    bool equals(const VeSize& target) const;
};

inline VePoint::VePoint(const VeSize& size) : x(size.width), y(size.height) {}

class VeRect {
public:
    VePoint origin;
    VeSize size;

    constexpr VeRect() = default;
    constexpr VeRect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}

    void setRect(float x, float y, float width, float height) {
        origin.setPoint(x, y);
        size.setSize(width, height);
    }

    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }

    bool equals(const VeRect& rect) const;
    // Edges included; a rectangle of negative width or height contains nothing.
    bool containsPoint(const VePoint& point) const;
};

// Never written; every module has its own copy.
static constexpr VePoint VePointZero{};
static constexpr VeSize VeSizeZero{};
static constexpr VeRect VeRectZero{};

// Text forms as stored in property lists: "{x,y}", "{w,h}" and "{{x,y},{w,h}}".
// Malformed or missing text gives the zero value.
VePoint VePointFromString(const char* text);
VeSize VeSizeFromString(const char* text);
VeRect VeRectFromString(const char* text);

float pointLength(const VePoint& v);
VePoint normalizePoint(const VePoint& v);
float pointToAngle(const VePoint& v);
VePoint pointFromSize(const VeSize& size);
// Clamps to [min(a, b), max(a, b)]; the bounds may come in either order.
float clampFloat(float value, float a, float b);
// Smallest power of two not below x; 0 stays 0.
std::uint32_t nextPowerOfTwo(std::uint32_t x);

}  // namespace ve

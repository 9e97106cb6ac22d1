/*
 * Implements the geometry value types' equality, length and containment, and parses their
 * property-list text forms. Points and sizes share readPair for "{a,b}"; a rectangle locates its
 * outer braces, then hands each half to readPair. Malformed text yields the zero value instead of
 * failing.
 */
#include "engine/core/VeGeometry.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace ve {

namespace {

// Absolute tolerance: 1e-8 against 0 counts as equal, but two values near 1000 that differ by one
// float step do not.
bool nearlyEqual(float a, float b) { return std::fabs(a - b) < FLT_EPSILON; }

// Reads "{a,b}": the text strictly between the first "{" and the first "}" must be two
// non-empty parts separated by one ",". Each part takes the longest numeric prefix, so
// "{a,b}" reads as (0, 0) without failing.
bool readPair(const std::string& text, float& first, float& second) {
    if (text.empty()) return false;
    const auto open = text.find('{');
    const auto close = text.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    const std::string inner = text.substr(open + 1, close - open - 1);
    // Nested braces are refused here, so "{{1,2},{3,4}}" cannot be read as a pair.
    if (inner.empty() || inner.find_first_of("{}") != std::string::npos) return false;
    const auto comma = inner.find(',');
    // Exactly one comma: "{1,2,3}" fails.
    if (comma == std::string::npos || inner.find(',', comma + 1) != std::string::npos) return false;
    const std::string a = inner.substr(0, comma);
    const std::string b = inner.substr(comma + 1);
    if (a.empty() || b.empty()) return false;
    // strtod skips leading spaces and stops at the first character that does not fit, so "{ 3.5,
    // -2}" gives 3.5 and -2, and "{3px,4}" gives 3 and 4.
    first = static_cast<float>(std::strtod(a.c_str(), nullptr));
    second = static_cast<float>(std::strtod(b.c_str(), nullptr));
    return true;
}

}  // namespace

bool VePoint::equals(const VePoint& target) const {
    return nearlyEqual(x, target.x) && nearlyEqual(y, target.y);
}

float VePoint::getLength() const { return std::sqrt(x * x + y * y); }

float VePoint::getDistance(const VePoint& other) const { return (*this - other).getLength(); }

VePoint VePoint::normalize() const {
    const float length = getLength();
    // Only an exact zero length takes this branch; a very short vector is still divided by its
    // length.
    if (length == 0.0f) return VePoint(1.0f, 0.0f);
    return *this / length;
}

bool VeSize::equals(const VeSize& target) const {
    return nearlyEqual(width, target.width) && nearlyEqual(height, target.height);
}

bool VeRect::equals(const VeRect& rect) const {
    return origin.equals(rect.origin) && size.equals(rect.size);
}

bool VeRect::containsPoint(const VePoint& point) const {
    // Compares against max edges computed from origin plus size, so a negative width makes the max
    // below the min and no point passes.
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() &&
           point.y <= getMaxY();
}

VePoint VePointFromString(const char* text) {
    float x = 0.0f;
    float y = 0.0f;
    if (text == nullptr || !readPair(text, x, y)) return VePointZero;
    return VePoint(x, y);
}

VeSize VeSizeFromString(const char* text) {
    float width = 0.0f;
    float height = 0.0f;
    if (text == nullptr || !readPair(text, width, height)) return VeSizeZero;
    return VeSize(width, height);
}

VeRect VeRectFromString(const char* text) {
    if (text == nullptr) return VeRectZero;
    const std::string all(text);
    const auto open = all.find('{');
    if (open == std::string::npos) return VeRectZero;
    // The rectangle ends at the third "}" from the start of the text.
    std::string::size_type close = std::string::npos;
    std::string::size_type from = 0;
    // Example: in "{{1,2},{3,4}}" the closing braces sit at 5, 11 and 12, so close is 12 and inner
    // is "{1,2},{3,4}".
    for (int i = 0; i < 3; ++i) {
        close = all.find('}', from);
        if (close == std::string::npos) return VeRectZero;
        from = close + 1;
    }
    if (close <= open) return VeRectZero;
    const std::string inner = all.substr(open + 1, close - open - 1);
    const auto pointEnd = inner.find('}');
    if (pointEnd == std::string::npos) return VeRectZero;
    // The comma that separates the halves is searched after the first "}", skipping the comma
    // inside the point; in "{1,2},{3,4}" that is position 5.
    const auto comma = inner.find(',', pointEnd);
    if (comma == std::string::npos) return VeRectZero;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    if (!readPair(inner.substr(0, comma), x, y) || !readPair(inner.substr(comma + 1), width, height)) {
        return VeRectZero;
    }
    return VeRect(x, y, width, height);
}

float pointLength(const VePoint& v) { return v.getLength(); }

VePoint normalizePoint(const VePoint& v) { return v.normalize(); }

// In radians, between -pi and pi, measured from the positive x axis.
float pointToAngle(const VePoint& v) { return std::atan2(v.y, v.x); }

VePoint pointFromSize(const VeSize& size) { return VePoint(size.width, size.height); }

float clampFloat(float value, float a, float b) {
    // Swapping lets the bounds arrive in either order: clampFloat(5, 10, 0) returns 5.
    if (a > b) std::swap(a, b);
    if (value < a) return a;
    // A NaN value fails both comparisons and comes back as the upper bound.
    if (value < b) return value;
    return b;
}

std::uint32_t nextPowerOfTwo(std::uint32_t x) {
    // Subtracting one first keeps an exact power unchanged: 16 gives 15, the shifts leave 15, and
    // adding one gives 16.
    x = x - 1;
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    // The shifts copy the top set bit into every lower bit: 17 becomes 16, then 31, and the result
    // is 32. Zero wraps to all ones and back to 0, and any value above 2^31 also gives 0.
    x |= x >> 16;
    return x + 1;
}

}  // namespace ve

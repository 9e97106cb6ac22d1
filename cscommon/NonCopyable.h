#pragma once
// Base of objects that own their identity (the battle engine and its generator, the logic frame,
// the feature modules): copying one would silently fork its state.
namespace qx {

class NonCopyable {
public:
    NonCopyable() = default;
    virtual ~NonCopyable() = default;
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

}  // namespace qx

#pragma once
// Base of objects that own their identity (the battle engine, its generator): copying one
// would silently fork a battle.
namespace qx {

class NonCopyable {
public:
    NonCopyable() = default;
    virtual ~NonCopyable() = default;
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

}  // namespace qx

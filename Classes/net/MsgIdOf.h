#pragma once
// Binds a wrapper type to its message id (its field number in the envelope of its
// direction) at compile time.

template <class Wraper>
struct MsgIdOf {
    static constexpr unsigned short value = Wraper::MSG_ID;
};

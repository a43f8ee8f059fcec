#pragma once

// Checked arithmetic on the game's 16- and 32-bit values.
//
// Every step computes its exact result first and stores it only if it fits the width of the
// value. A step whose result does not fit fails: the value is left as it was and the function
// returns false. No step ever overflows a signed type, so none of this is undefined behaviour.

#include <cstdint>
#include <type_traits>

namespace tindaro::core {

template <class T>
concept CheckedValue = std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t>;

// True if `wide` fits the width of T.
template <CheckedValue T> constexpr bool fits(long long wide) {
    T narrow{};
    return !__builtin_add_overflow(wide, 0LL, &narrow);
}

// Stores `wide` in `value` if it fits; returns whether it was stored.
template <CheckedValue T> constexpr bool checkedAssign(T& value, long long wide) {
    T narrow{};
    if (__builtin_add_overflow(wide, 0LL, &narrow)) {
        return false;
    }
    value = narrow;
    return true;
}

// value += delta; fails and leaves the value if the sum does not fit T.
template <CheckedValue T> constexpr bool checkedAdd(T& value, long long delta) {
    T result{};
    if (__builtin_add_overflow(static_cast<long long>(value), delta, &result)) {
        return false;
    }
    value = result;
    return true;
}

// value -= delta; fails and leaves the value if the difference does not fit T.
template <CheckedValue T> constexpr bool checkedSub(T& value, long long delta) {
    T result{};
    if (__builtin_sub_overflow(static_cast<long long>(value), delta, &result)) {
        return false;
    }
    value = result;
    return true;
}

// value *= factor; fails and leaves the value if the product does not fit T.
template <CheckedValue T> constexpr bool checkedMul(T& value, long long factor) {
    T result{};
    if (__builtin_mul_overflow(static_cast<long long>(value), factor, &result)) {
        return false;
    }
    value = result;
    return true;
}

// value += 1; fails and leaves the value at the top of T.
template <CheckedValue T> constexpr bool checkedIncrement(T& value) {
    return checkedAdd(value, 1);
}

// value -= 1; fails and leaves the value at the bottom of T.
template <CheckedValue T> constexpr bool checkedDecrement(T& value) {
    return checkedSub(value, 1);
}

} // namespace tindaro::core

// The bits of one value read as a value of another type of the same size,
// usable in constant expressions. It stands on the compiler's own builtin,
// which GCC, Clang and MSVC all provide, so it needs no std::bit_cast from the
// standard library (some standard libraries the core is built with lack it).
#pragma once
#include <type_traits>

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                "BitCast needs trivially copyable types");
  return __builtin_bit_cast(To, from);
}

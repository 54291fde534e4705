// A set of the values of an enumeration with at most 64 values, as the run-time's set types.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace rtl {

// A set kept as one 64-bit mask: each value sets the bit at its integer value, so every value used
// must lie in 0..Count-1; Bit does not check this.
template <typename E, int Count>
class Set {
  static_assert(Count > 0 && Count <= 64, "a set holds at most 64 values");

 public:
  constexpr Set() = default;
  constexpr Set(std::initializer_list<E> values) {
    for (E v : values) FBits |= Bit(v);
  }

  constexpr bool Contains(E v) const { return (FBits & Bit(v)) != 0; }
  constexpr Set& Include(E v) {
    FBits |= Bit(v);
    return *this;
  }
  constexpr Set& Exclude(E v) {
    FBits &= ~Bit(v);
    return *this;
  }
  constexpr bool Empty() const { return FBits == 0; }
  // "+" is union, "-" drops the right operand's values and "*" is intersection, each building a
  // new set from the combined masks.
  constexpr Set operator+(Set o) const { return FromBits(FBits | o.FBits); }
  constexpr Set operator-(Set o) const { return FromBits(FBits & ~o.FBits); }
  constexpr Set operator*(Set o) const { return FromBits(FBits & o.FBits); }
  // Two sets are equal exactly when their masks match.
  constexpr bool operator==(const Set&) const = default;

 private:
  static constexpr uint64_t Bit(E v) { return uint64_t{1} << static_cast<int>(v); }
  static constexpr Set FromBits(uint64_t bits) {
    Set s;
    s.FBits = bits;
    return s;
  }
  uint64_t FBits = 0;
};

}  // namespace rtl

// The x87 control word for steps that must follow 80-bit extended arithmetic.
#pragma once

#include <cstdint>

namespace rtl {

// Sets 64-bit precision and round-to-nearest for its lifetime; restores the caller's word.
class X87ExtendedScope {
 public:
  X87ExtendedScope() {
    __asm__ __volatile__("fnstcw %0" : "=m"(FSaved) : : "memory");
    uint16_t cw = static_cast<uint16_t>((FSaved & ~0x0F00u) | 0x0300u);
    __asm__ __volatile__("fldcw %0" : : "m"(cw) : "memory");
  }
  ~X87ExtendedScope() { __asm__ __volatile__("fldcw %0" : : "m"(FSaved) : "memory"); }
  X87ExtendedScope(const X87ExtendedScope&) = delete;
  X87ExtendedScope& operator=(const X87ExtendedScope&) = delete;

 private:
  uint16_t FSaved = 0;
};

// FRNDINT under the current control word (to nearest, ties to even inside X87ExtendedScope).
inline long double X87RoundToInteger(long double v) {
  long double r;
  __asm__ __volatile__("frndint" : "=t"(r) : "0"(v));
  return r;
}

}  // namespace rtl

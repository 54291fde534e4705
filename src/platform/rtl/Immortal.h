// Storage for a process-wide object that is built on first use and destroyed only when its unit
// says so, never by static destruction: the library's shutdown code runs after the static
// destructors of its module, and must still find the object alive.
#pragma once

#include <new>
#include <utility>

namespace rtl {

template <typename T>
class Immortal {
 public:
  constexpr Immortal() = default;

  template <typename... Args>
  T& Get(Args&&... args) {
    if (!FObject) FObject = new (FStorage) T(std::forward<Args>(args)...);
    return *FObject;
  }
  // Destroys the object (its memory is released); the next Get builds a new one.
  void Reset() {
    if (FObject) FObject->~T();
    FObject = nullptr;
  }

 private:
  alignas(T) unsigned char FStorage[sizeof(T)] = {};
  T* FObject = nullptr;
};

}  // namespace rtl

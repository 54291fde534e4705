// The start/stop pattern of the units. A unit with singletons declares its own TUnitController
// (in a namespace named after the unit) with the class procedures Initialization and Finalization;
// src/library lists them in link order. InitAttribute and DoneAttribute carry a unit's order index
// for its readers; nothing reads them at run time.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/rtl/Attributes.h"

class UnitControllerAttribute : public rtl::TCustomAttribute {};

class TCommonAttribute : public rtl::TCustomAttribute {
 public:
  constexpr explicit TCommonAttribute(int32_t AIndex) : FIndex(AIndex) {}
  constexpr int32_t Index() const { return FIndex; }
  constexpr void SetIndex(int32_t value) { FIndex = value; }

 private:
  int32_t FIndex;
};

class InitAttribute : public TCommonAttribute {
 public:
  using TCommonAttribute::TCommonAttribute;
};

class DoneAttribute : public TCommonAttribute {
 public:
  using TCommonAttribute::TCommonAttribute;
};

namespace UnitController {

// The unit's critical section exists from its start to its stop.
struct TUnitController {
  static void Initialization();
  static void Finalization();
};

// nullptr outside that time.
std::recursive_mutex* CriticalSection();

}  // namespace UnitController

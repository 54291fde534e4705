// Integer class functions.
#pragma once

#include <cstdint>

#include "classlib/BaseCL.h"
#include "platform/rtl/Variant.h"

class TInteger : public TBaseCL {
 public:
  // ADefaultValue for Null, for an empty text and for a value that does not convert; otherwise
  // the value converted by the run-time's variant conversion.
  static int32_t VarToIntDef(const rtl::Variant& AValue, int32_t ADefaultValue);
  // 0 for a negative value, else the value.
  static int32_t NegAsZero(int32_t AValue);
};

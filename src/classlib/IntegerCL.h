// Integer class functions.
#pragma once

#include <cstdint>

#include "classlib/BaseCL.h"

class TInteger : public TBaseCL {
 public:
  // 0 for a negative value, else the value.
  static int32_t NegAsZero(int32_t AValue);
};

#include "classlib/IntegerCL.h"

int32_t TInteger::NegAsZero(int32_t AValue) {
  return AValue < 0 ? 0 : AValue;
}

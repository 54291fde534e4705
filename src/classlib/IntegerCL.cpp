/*
 * Static helpers that clamp a negative integer to zero and convert a variant to an integer,
 * falling back to a default instead of raising.
 */
#include "classlib/IntegerCL.h"

int32_t TInteger::NegAsZero(int32_t AValue) {
  return AValue < 0 ? 0 : AValue;
}

int32_t TInteger::VarToIntDef(const rtl::Variant& AValue, int32_t ADefaultValue) {
  if (AValue.IsNull()) return ADefaultValue;
  if (AValue.Type() == rtl::VarType::String && AValue.AsString().empty()) return ADefaultValue;
  try {
    return AValue.AsInteger();
  } catch (const rtl::Exception&) {
    return ADefaultValue;
  }
}

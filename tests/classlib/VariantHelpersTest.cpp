/*
 * Checks conversions that accept Null Variants: TInteger::VarToIntDef and TString::VarToStrDef
 * with their defaults, and MemDos's NullToZero and NullToEmpty.
 */
#include <gtest/gtest.h>

#include "classlib/IntegerCL.h"
#include "classlib/StringCL.h"
#include "export/MemDos.h"

namespace {

using rtl::Variant;

// The default 9 comes back for Null, empty text, non-numeric text and text beyond the int32 range,
// while 3.5 rounds to 4.
TEST(VariantHelpers, VarToIntDefFallsBackForNullEmptyAndBadText) {
  struct Case {
    Variant value;
    int32_t expected;
  } cases[] = {
      {Variant::Null(), 9}, {Variant(u""), 9},  {Variant(u"abc"), 9},       {Variant(u"42"), 42},
      {Variant(int32_t{-5}), -5}, {Variant(3.5), 4}, {Variant(u"99999999999"), 9},
  };
  // The case label is the value's text, from rtl::VarToStr.
  for (const auto& c : cases) EXPECT_EQ(TInteger::VarToIntDef(c.value, 9), c.expected) << rtl::ToUtf8(rtl::VarToStr(c.value));
  EXPECT_EQ(TInteger::NegAsZero(-1), 0);
  EXPECT_EQ(TInteger::NegAsZero(7), 7);
}

TEST(VariantHelpers, NullSafeConversions) {
  EXPECT_EQ(TString::VarToStrDef(Variant::Null(), u"-"), u"-");
  EXPECT_EQ(TString::VarToStrDef(Variant(int32_t{12}), u"-"), u"12");
  // Null becomes an Integer-typed zero, while other values pass through with their own type.
  EXPECT_EQ(MemDos::NullToZero(Variant::Null()).AsInteger(), 0);
  EXPECT_EQ(MemDos::NullToZero(Variant::Null()).Type(), rtl::VarType::Integer);
  EXPECT_EQ(MemDos::NullToZero(Variant(u"x")).AsString(), u"x");
  EXPECT_EQ(MemDos::NullToEmpty(Variant::Null()), u"");
  EXPECT_EQ(MemDos::NullToEmpty(Variant(int32_t{7})), u"7");
}

}  // namespace

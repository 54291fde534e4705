/*
 * Checks Variant: how Empty and Null differ, text written and read under the format settings,
 * rounding in numeric conversions, failed conversions and VarCompareValue across kinds. The
 * fixture installs default format settings for every test so results do not depend on the machine,
 * and one test nests its own scope over them.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Convert.h"
#include "platform/rtl/Variant.h"

namespace {

using rtl::Currency;
using rtl::Variant;
using rtl::VarType;

class VariantTest : public ::testing::Test {
 protected:
  // Default settings write dates as dd-mm-yyyy and use a dot as decimal separator, as the expected
  // texts below show.
  rtl::FormatSettingsScope scope{rtl::TFormatSettings{}};
};

TEST_F(VariantTest, NullAndUnassignedStayApart) {
  Variant empty, null = Variant::Null();
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(empty.IsNull());
  EXPECT_TRUE(null.IsNull());
  EXPECT_FALSE(null.IsEmpty());
  EXPECT_FALSE(empty == null);
  // Unassigned converts to nothing; Null refuses every conversion.
  EXPECT_EQ(empty.AsInteger(), 0);
  EXPECT_EQ(empty.AsString(), u"");
  EXPECT_FALSE(empty.AsBoolean());
  EXPECT_THROW(null.AsInteger(), rtl::EVariantTypeCastError);
  EXPECT_THROW(null.AsString(), rtl::EVariantTypeCastError);
  EXPECT_THROW(null.AsDateTime(), rtl::EVariantTypeCastError);
  // VarToStr turns Null into an empty string instead of raising.
  EXPECT_EQ(rtl::VarToStr(null), u"");
  try {
    null.AsInteger();
  } catch (const rtl::EVariantTypeCastError& e) {
    EXPECT_EQ(e.Message(), u"Could not convert variant of type (Null) into type (Integer)");
  }
}

TEST_F(VariantTest, ToTextAsTheRunTimeWritesIt) {
  struct Case {
    Variant v;
    const char16_t* text;
  } cases[] = {
      {Variant(true), u"True"},
      {Variant(false), u"False"},
      {Variant(-12), u"-12"},
      {Variant(int64_t{9000000000}), u"9000000000"},
      {Variant(2.5), u"2.5"},
      {Variant(0.1 + 0.2), u"0.3"},
      {Variant(1e20), u"1E20"},
      {Variant(1.5e-7), u"1.5E-7"},
      {Variant(0.0001), u"0.0001"},
      {Variant(123456789012345.0), u"123456789012345"},
      {Variant(Currency::FromRaw(125000)), u"12.5"},
      {Variant(Currency::FromRaw(-1)), u"-0.0001"},
      {Variant::FromDate(rtl::EncodeDate(2024, 3, 9)), u"09-03-2024"},
      {Variant::FromDate(rtl::EncodeDateTime(2024, 3, 9, 7, 5, 0, 0)), u"09-03-2024 07:05:00"},
      {Variant(u"tekst"), u"tekst"},
  };
  // Doubles take a short general form: 0.1 + 0.2 gives 0.3 and 1e20 gives 1E20, while 0.0001 and a
  // 15-digit whole number stay plain.
  for (const auto& c : cases) EXPECT_EQ(c.v.AsString(), c.text) << rtl::ToUtf8(c.text);
}

TEST_F(VariantTest, NumbersFromTextAndBetweenKinds) {
  EXPECT_EQ(Variant(u" 42").AsInteger(), 42);
  EXPECT_EQ(Variant(u"2.5").AsInteger(), 2);  // via the float, ties to even
  EXPECT_EQ(Variant(u"3.5").AsInteger(), 4);
  EXPECT_EQ(Variant(2.5).AsInteger(), 2);
  EXPECT_EQ(Variant(-2.5).AsInteger(), -2);
  // Currency raw values count ten-thousandths: 15000 is 1.5 and rounds up to 2, 25000 is 2.5 and
  // rounds down to 2, ties going to the even integer.
  EXPECT_EQ(Variant(Currency::FromRaw(15000)).AsInteger(), 2);
  EXPECT_EQ(Variant(Currency::FromRaw(25000)).AsInteger(), 2);
  // True converts to -1, from a boolean and from its text alike.
  EXPECT_EQ(Variant(true).AsInteger(), -1);
  EXPECT_EQ(Variant(u"True").AsInteger(), -1);
  EXPECT_EQ(Variant(u"12.3456").AsCurrency(), Currency::FromRaw(123456));
  EXPECT_EQ(Variant(u"0.00005").AsCurrency(), Currency::FromRaw(0));  // ties to even
  EXPECT_EQ(Variant(u"0.00015").AsCurrency(), Currency::FromRaw(2));
  // 0.1 becomes raw 1000, that is 0.1 counted in ten-thousandths.
  EXPECT_EQ(Variant(0.1).AsCurrency(), Currency::FromRaw(1000));
  EXPECT_DOUBLE_EQ(Variant(u"-1.5E2").AsDouble(), -150.0);
  EXPECT_TRUE(Variant(u"true").AsBoolean());
  EXPECT_TRUE(Variant(7).AsBoolean());
  EXPECT_FALSE(Variant(u"0").AsBoolean());
}

TEST_F(VariantTest, FailedConversionsRaise) {
  EXPECT_THROW(Variant(u"abc").AsInteger(), rtl::EVariantTypeCastError);
  EXPECT_THROW(Variant(u"12x").AsDouble(), rtl::EVariantTypeCastError);
  EXPECT_THROW(Variant(u"maybe").AsBoolean(), rtl::EVariantTypeCastError);
  // A value out of range raises an overflow error rather than a cast error: 2 to the 40th does not
  // fit an Integer.
  EXPECT_THROW(Variant(int64_t{1} << 40).AsInteger(), rtl::EVariantOverflowError);
  EXPECT_THROW(Variant(1e300).AsCurrency(), rtl::EVariantOverflowError);
  // Bytes have no text form.
  EXPECT_THROW(Variant(rtl::Bytes{1, 2}).AsString(), rtl::EVariantTypeCastError);
  try {
    Variant(u"abc").AsInteger();
  } catch (const rtl::EVariantTypeCastError& e) {
    EXPECT_EQ(e.Message(), u"Could not convert variant of type (UnicodeString) into type (Integer)");
  }
}

TEST_F(VariantTest, TextFollowsTheFormatSettings) {
  rtl::TFormatSettings fs;
  fs.DecimalSeparator = u',';
  fs.DateSeparator = u'.';
  fs.ShortDateFormat = u"yyyy.mm.dd";
  rtl::FormatSettingsScope local(fs);
  EXPECT_EQ(Variant(2.5).AsString(), u"2,5");
  EXPECT_DOUBLE_EQ(Variant(u"2,5").AsDouble(), 2.5);
  // With a comma as decimal separator a dot is no longer accepted.
  EXPECT_THROW(Variant(u"2.5").AsDouble(), rtl::EVariantTypeCastError);
  // Date text is parsed by the short date format yyyy.mm.dd followed by a time.
  EXPECT_DOUBLE_EQ(Variant(u"2024.03.09 10:30").AsDateTime(), rtl::EncodeDateTime(2024, 3, 9, 10, 30, 0, 0));
}

TEST_F(VariantTest, CompareAcrossKinds) {
  using R = rtl::VarRelationship;
  EXPECT_EQ(rtl::VarCompareValue(Variant(12), Variant(12.0)), R::Equal);
  EXPECT_EQ(rtl::VarCompareValue(Variant(12), Variant(Currency::FromUnits(12))), R::Equal);
  EXPECT_EQ(rtl::VarCompareValue(Variant(Currency::FromRaw(1)), Variant(0)), R::GreaterThan);
  // Text against a number compares numerically when the text parses; otherwise the answer is
  // NotEqual.
  EXPECT_EQ(rtl::VarCompareValue(Variant(u"12"), Variant(12)), R::Equal);
  EXPECT_EQ(rtl::VarCompareValue(Variant(u"abc"), Variant(12)), R::NotEqual);
  // Without the third argument case counts and abc is greater than ABC; passing true ignores case,
  // æ included.
  EXPECT_EQ(rtl::VarCompareValue(Variant(u"abc"), Variant(u"ABC")), R::GreaterThan);
  EXPECT_EQ(rtl::VarCompareValue(Variant(u"æble"), Variant(u"ÆBLE"), true), R::Equal);
  EXPECT_EQ(rtl::VarCompareValue(Variant::Null(), Variant::Null()), R::Equal);
  // Null equals only Null.
  EXPECT_EQ(rtl::VarCompareValue(Variant::Null(), Variant(0)), R::NotEqual);
}

}  // namespace

/*
 * Pins how Format, FormatFloat, FormatCurr and FormatDateTime render values under explicit format
 * settings, and that a specifier that does not fit its argument, or a missing argument, raises
 * EConvertError.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrFormat.h"

namespace {

using rtl::Currency;

TEST(Format, Specifiers) {
  rtl::TFormatSettings fs;
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u'.';
  fs.CurrencyString = u"kr";
  fs.CurrencyFormat = 2;
  fs.NegCurrFormat = 12;
  fs.CurrencyDecimals = 2;
  EXPECT_EQ(rtl::Format(u"%s.%s: %s", {u"TPool", u"Get", u"x"}, fs), u"TPool.Get: x");
  // Precision pads the digits with zeros after the sign, so -7 becomes -007, and the star takes
  // the precision from the argument list: 4 then 9 gives 0009.
  EXPECT_EQ(rtl::Format(u"%d|%5d|%-5d|%.3d|%.*d", {42, 42, 42, -7, 4, 9}, fs), u"42|   42|42   |-007|0009");
  // %u reads -1 as an unsigned 32-bit value, while the 64-bit -1 prints sixteen F digits.
  EXPECT_EQ(rtl::Format(u"%u %x %4.4x%4.4x %X", {-1, 255, 0x409, 0x4B0, int64_t{-1}}, fs),
            u"4294967295 FF 040904B0 FFFFFFFFFFFFFFFF");
  EXPECT_EQ(rtl::Format(u"%.2s|%6s|%-6s|%s", {u"abcdef", u"ab", u"ab", u'c'}, fs), u"ab|    ab|ab    |c");
  // Currency raw values count ten-thousandths, so 12345000 is 1234.5, which with no decimals
  // rounds to 1.235 using the dot as thousand separator.
  EXPECT_EQ(rtl::Format(u"%f|%.1f|%n|%.0n", {1234.5, 0.25, 1234567.891, Currency::FromRaw(12345000)}, fs),
            u"1234,50|0,3|1.234.567,89|1.235");
  EXPECT_EQ(rtl::Format(u"%m|%m|%.0m", {Currency::FromRaw(12345000), -2.5, 7.0}, fs),
            u"kr 1.234,50|kr -2,50|kr 7");
  EXPECT_EQ(rtl::Format(u"%e|%.3e|%g|%g|%g", {1234.5, -0.000123, 0.1, 1.5e20, 1e-7}, fs),
            u"1,23450000000000E+003|-1,23E-004|0,1|1,5E20|1E-7");
  // An index sets the position, and a plain %s after it continues from the last index: after %0:s
  // it takes argument 1 again.
  EXPECT_EQ(rtl::Format(u"%1:s %0:s %s", {u"a", u"b", u"c"}, fs), u"b a b");
  EXPECT_EQ(rtl::Format(u"100%% of %s", {u"it"}, fs), u"100% of it");
}

TEST(Format, MismatchesRaise) {
  EXPECT_THROW(rtl::Format(u"%d", {u"text"}), rtl::EConvertError);
  EXPECT_THROW(rtl::Format(u"%s", {42}), rtl::EConvertError);
  EXPECT_THROW(rtl::Format(u"%f", {42}), rtl::EConvertError);
  EXPECT_THROW(rtl::Format(u"%s %s", {u"one"}), rtl::EConvertError);
  EXPECT_THROW(rtl::Format(u"%", {}), rtl::EConvertError);
  EXPECT_THROW(rtl::Format(u"%q", {1}), rtl::EConvertError);
  try {
    rtl::Format(u"%d", {u"x"});
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Format '%d' invalid or incompatible with argument");
  }
}

TEST(FormatFloat, ScientificPatterns) {
  rtl::TFormatSettings fs;
  fs.DecimalSeparator = u'.';
  EXPECT_EQ(rtl::FormatFloat(u"0.00E+00", 1234.5L, fs), u"1.23E+03");
  // With E- the exponent sign shows only when it is negative.
  EXPECT_EQ(rtl::FormatFloat(u"0.00E-00", 1234.5L, fs), u"1.23E03");
  EXPECT_EQ(rtl::FormatFloat(u"0.00E-00", 0.0012345L, fs), u"1.23E-03");
  EXPECT_EQ(rtl::FormatFloat(u"00.0e+0", 1234.5L, fs), u"12.3e+2");
  // 9.999 rounds to 10.00, so the mantissa is normalized again and the exponent rises to 01.
  EXPECT_EQ(rtl::FormatFloat(u"0.00E+00", 9.999L, fs), u"1.00E+01");
  EXPECT_EQ(rtl::FormatFloat(u"0.00E+00", 0.0L, fs), u"0.00E+00");
  EXPECT_EQ(rtl::FormatCurr(u"0.0E+000 kr", Currency::FromRaw(-12345000), fs), u"-1.2E+003 kr");
  EXPECT_EQ(rtl::FormatFloat(u"", 1.5e20L, fs), u"1.5E20");
}

TEST(FormatDateTime, RepeatedDateTimeLetterIsOneSpecifier) {
  rtl::TFormatSettings fs;
  fs.ShortDateFormat = u"dd-mm-yyyy";
  fs.DateSeparator = u'-';
  // The doubled letter yields the short date once, not twice.
  EXPECT_EQ(rtl::FormatDateTime(u"cc", rtl::EncodeDate(2026, 3, 7), fs), u"07-03-2026");
}

}  // namespace

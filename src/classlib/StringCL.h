// String class functions, in sections by subject. A new section adds its block of declarations to
// TString below and its own block to StringCL.cpp.
#pragma once

#include <cstdint>
#include <string_view>

#include "classlib/BaseCL.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Text.h"

// The alphabet of random strings.
inline constexpr std::u16string_view RandomStringChars =
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Every function works with the library's format settings (rtl::FormatSettings()).
class TString : public TBaseCL {
 public:
  // ---- Names, dates, times and numbers ----

  // The name by a format of the letters F (first), L (last) and M (middle name), read in upper
  // case, at most three; the text between two letters is written only with the later one's name,
  // the text before the first and after the last always. Without a letter: first [middle] last.
  // Blanks at both ends are removed.
  static String FormatFullName(const String& AFormat, const String& AFirstName, const String& ALastName,
                               const String& AMiddleName);
  // A date completed from a partial entry (day; ddmm; ddmmyy; yyyymmdd or ddmmyyyy; dd?mm?yyyy or
  // yyyy?mm?dd), month and year from ASystemDate; formatted with ResultFormat, or the short date
  // format when it is empty; empty when no date is found.
  static String QualifyDate(rtl::TDateTime ASystemDate, const String& ADate, const String& ResultFormat);
  // A time completed from a partial entry (hour; hmm; hhmm or h:m; hh:nn; hhnnss; hh:nn:ss), as
  // hours and minutes with the time separator; empty when no time is found.
  static String QualifyTime(const String& ATime);
  // A year of four digits from one or two (51-99 in the 1900s, 1-50 in the 2000s); empty otherwise.
  static String QualifyYear(const String& AYear);
  // The date up to the first blank and the time after it, each completed, with today's month/year.
  static String QualifyDateTime(const String& ADateTime);
  // The completed date and time as a value; loosely written text that does not complete is read
  // leniently; 0 when nothing can be read.
  static rtl::TDateTime ToDateTime(const String& ADate);
  // The completed time as a value; -1.0 when there is none.
  static rtl::TDateTime ToTime(const String& ADate);
  // An amount typed with any blanks, currency texts and thousands separators; ADefault when it
  // holds none.
  static rtl::Currency ToCurrDef(const String& AString, rtl::Currency ADefault);
  static rtl::Currency ToCurr(const String& AString);
  // "1.234,50 DKK" into the amount and the currency code; nothing changes for a blank text.
  static void ExtractCurrencyNumberAndCurrencyCode(const String& AStr, rtl::Currency& ACurrencyValue,
                                                   String& ACurrencyCode);
  // The decimal text filled on the left with "0" to ADigits characters (also before a minus).
  static String FormatNumber(int32_t ANumber, int32_t ADigits);
  static String FormatReferenceNumber(int32_t ANumber);  // 6 digits
  static String FormatGuestNumber(int32_t ANumber);      // 3 digits
  // The reference number, then AChar and the guest number when there is one, else four blanks when
  // AFullLength.
  static String FormatCompleteNumber(int32_t AReferenceNumber, int32_t AGuestNumber, bool AFullLength,
                                     rtl::Char AChar);
  // "#,##0" with that many decimals, halves away from zero.
  static String FormatPrice(uint8_t NumberOfDecimalsInPrices, rtl::Currency Value);
  static String LeadingZeros(int32_t NumDigit, int32_t Value);  // at least NumDigit digits
  // Padded on the left with AChar to ALength characters; a longer text is cut to ALength.
  static String LeftPadStr(const String& AStr, rtl::Char AChar, int32_t ALength);
  static String QXIntToStrNoZero(int32_t I);  // empty for 0
  // Lower case by the locale, then the first letter and each after a blank in upper case (ASCII).
  static String UpcaseFirstChar(const String& AString);
  static String RemoveCountryCodeFromPhoneMask(const String& APhoneMask);  // after the first "_"
  static String ExtractNumbers(const String& AStr);                        // the digits 0-9
  static bool IsNumeric(const String& AStr);  // only digits 0-9 (also the empty text)
  // For key-press filtering of amount fields: Key unchanged for backspace, "," and digits, else 0.
  static void NumKeyCommaOnly(rtl::Char& Key);
};

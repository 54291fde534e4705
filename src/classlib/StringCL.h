// String class functions, in sections by subject. A new section adds its block of declarations to
// TString below and its own block to StringCL.cpp.
#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "classlib/BaseCL.h"
#include "classlib/ReservationTL.h"
#include "classlib/SystemTL.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/Variant.h"

// A set of 8-bit characters.
using TSysCharSet = std::bitset<256>;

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

  // ---- Text cleaning, search, tokens and CSV ----------------------------------------------
  // Every function returns a new text and leaves its arguments alone unless they are marked as
  // the caller's variable (a non-const reference). ASCII case folds only a-z and A-Z.

  // Cleaning.
  static String StripBrackets(const String& AString);  // every "[" and "]" removed
  // Blank, double quote, "*", "/", ":", "<", ">", "?", "\" and "|" replaced by AReplaceChar.
  static String StripInvalidFileChars(const String& Value, const String& AReplaceChar);
  // As StripInvalidFileChars, "-" and "." also replaced.
  static String StripInvalidComponentNameChars(const String& Value, const String& AReplaceChar);
  // Every character not in AValidChars replaced by the first character of AReplaceChar, or
  // removed when AReplaceChar is empty.
  static String StripInvalidChars(const String& AString, const String& AValidChars,
                                  const String& AReplaceChar);
  // AOnlyLeading: the leading run of ALeadingChar removed, the first other character kept, every
  // later one not in AValidChars replaced by the whole AReplaceChar. Otherwise the form above.
  static String StripInvalidChars(const String& AString, const String& AValidChars, bool AOnlyLeading,
                                  rtl::Char ALeadingChar, const String& AReplaceChar);
  static String StripInvalidSQLChars(const String& Value);  // double and single quotes removed
  static String StripHTMLTags(const String& AHTML);
  static String StripRTFTags(const String& ARTF);
  static String TrimTrailingLineFeed(const String& AString);  // one CR LF at the end removed
  static String RightTrimChars(const String& S, const String& Chars);
  static String FastKeepChars(const String& AText, const TSysCharSet& AChars);
  // AStr trimmed, or "(Empty)" when that leaves nothing.
  static String Empty(const String& AStr);

  // Search and comparison. Positions count from 1; 0 is "not found".
  static int CharacterCount(rtl::Char ACharValue, const String& AString);
  static int CountPos(const String& SubStr, const String& S);  // occurrences without overlap
  static int LastPos(const String& SubStr, const String& S);
  static int StringArrayElementMaxLength(std::span<const String> AStringArray);
  // Whether every text occurs in AString, ignoring ASCII case (an empty text never occurs).
  static bool TextInString(std::span<const String> Texts, const String& AString);
  // Whether an element equals Value, ignoring ASCII case.
  static bool IndexOf(const String& Value, std::span<const String> Array);
  // The locale's comparison of Str with AStr. coCaseInsensitive upper-cases the caller's Str and
  // compares in upper case; coByChar turns an unequal result into the number of characters of
  // Str that occur nowhere in AStr, and coRemoveInvalidChars then removes them from Str.
  static int CompareStr(String& Str, const String& AStr, TCompareOptionSet CompareOptionSet);
  // EmptyValue for an empty Str, else the position of Sep + SubStr + Sep in Str, both in the
  // locale's upper case.
  static int PosCSV(const String& SubStr, const String& Str, int EmptyValue, const String& Sep);
  // The smallest position at which prefix + SubStr + suffix occurs in Str, over every prefix
  // (outer) and suffix (inner); with BreakAfterFirstMatch the first candidate found in that
  // order. An empty list stands for the empty text.
  // The variant as text; ADefaultValue when it is Null.
  static String VarToStrDef(const rtl::Variant& AVariant, const String& ADefaultValue);
  static int PosToken(const String& SubStr, const String& Str, std::span<const String> StartValues,
                      std::span<const String> EndValues, bool BreakAfterFirstMatch);

  // Tokens, lists and tags.
  // The text before the first Token, deleted from S with the Token; all of S without one.
  static String ResolveNextToken(String& S, rtl::Char Token);
  static std::vector<String> Explode(const String& AStr, rtl::Char ASeparator);
  static String Implode(std::span<const String> AList, rtl::Char ASeparator);
  static String ArrayToCSV(const String& ASeparatorStr, const String& ABeginStr, const String& AEndStr,
                           std::span<const String> AArray);
  static String ConcatWithWildcard(const String& Target, const String& Source, const String& Wildcard);
  static String TagAdd(const String& ATag, const String& AString);  // <tag>text</tag>, both trimmed
  // False when the opening tag is absent; else True and the text up to the first closing tag.
  static bool TaggedToString(const String& ATag, const String& ATaggedValue, String& AString);
  // For a quoted SQL LIKE pattern: quotes doubled; "%", "-", "[", "]" and "_" in square brackets.
  static String EscapeString(const String& AStr);

  // Enumerations as text.
  static String ReservationStatusToCSV(TReservationStatusSet AStatusSet);
  static String ReservationTypeToCSV(TReservationTypeSet ATypeSet);
  // The ordinals of the members, ascending, joined by ","; as the run-time reads a set's storage,
  // only the first 32 members can be reported.
  template <typename E, int Count>
  static String SetToCSV(const rtl::Set<E, Count>& ASet) {
    String r;
    for (int i = 0; i < Count && i < 32; ++i)
      if (ASet.Contains(static_cast<E>(i))) {
        if (!r.empty()) r += u',';
        r += rtl::IntToStr(i);
      }
    return r;
  }
  static String SmokerToStr(TSmokerStatus ASmoker);  // "No", "Yes", "Unknown"
  static TSmokerStatus StrToSmoker(const String& AString);
};

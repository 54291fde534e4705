// TString: the class functions for strings.
#pragma once

#include <bitset>
#include <span>
#include <vector>

#include "classlib/BaseCL.h"
#include "classlib/ReservationTL.h"
#include "classlib/SystemTL.h"
#include "platform/rtl/Text.h"

// A set of 8-bit characters.
using TSysCharSet = std::bitset<256>;

class TString : public TBaseCL {
 public:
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

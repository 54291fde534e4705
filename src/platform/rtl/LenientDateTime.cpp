// The lenient date-time reading of loosely written text.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/rtl/Convert.h"

namespace rtl {
namespace {

using detail::DateOrder;

// One piece of the text: a digit run, a letter run or a time separator; blanks, "-", "/", ".", ","
// and the date separator only split pieces and leave no token.
struct Token {
  enum Kind { Number, Word, TimeSep };
  explicit Token(Kind k) : K(k) {}
  Kind K;
  int Value = 0;  // a number's value (at most 9999 kept)
  // Counts the whole run, leading zeros included, so "07" has 2 digits and "2024" has 4.
  int Digits = 0;
  String Text;  // a word
};

bool IsDigit(Char c) {
  return c >= u'0' && c <= u'9';
}

bool IsLetter(Char c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool Tokenize(std::u16string_view s, const TFormatSettings& fs, std::vector<Token>& tokens) {
  for (size_t i = 0; i < s.size();) {
    Char c = s[i];
    if (IsDigit(c)) {
      Token t(Token::Number);
      size_t j = i;
      // Digits stop being added once Value reaches 10000, so a long run cannot overflow; Digits
      // still counts them all.
      for (; j < s.size() && IsDigit(s[j]); ++j)
        if (t.Value < 10000) t.Value = t.Value * 10 + (s[j] - u'0');
      t.Digits = static_cast<int>(j - i);
      tokens.push_back(t);
      i = j;
    } else if (IsLetter(c)) {
      Token t(Token::Word);
      size_t j = i;
      while (j < s.size() && IsLetter(s[j])) ++j;
      t.Text = String(s.substr(i, j - i));
      tokens.push_back(t);
      i = j;
    } else if (c == u':' || c == fs.TimeSeparator) {
      tokens.push_back(Token(Token::TimeSep));
      ++i;
    } else if (c <= u' ' || c == u'-' || c == u'/' || c == u'.' || c == u',' || c == fs.DateSeparator) {
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

const char16_t* const kEnglishMonths[12] = {u"January",   u"February", u"March",    u"April",
                                            u"May",       u"June",     u"July",     u"August",
                                            u"September", u"October",  u"November", u"December"};
const char16_t* const kEnglishDays[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                         u"Thursday", u"Friday", u"Saturday"};

// A month's long name, or its first three letters or more.
bool NameMatches(const String& word, std::u16string_view name, std::u16string_view shortName) {
  if (SameText(word, name) || (!shortName.empty() && SameText(word, shortName))) return true;
  // A prefix needs three letters or more and may not be longer than the name: "Sept" matches
  // "September", "Se" does not.
  return word.size() >= 3 && word.size() <= name.size() && SameText(word, name.substr(0, word.size()));
}

int MonthOf(const String& word, const TFormatSettings& fs) {
  for (int m = 0; m < 12; ++m)
    if (NameMatches(word, fs.LongMonthNames[m], fs.ShortMonthNames[m]) ||
        NameMatches(word, kEnglishMonths[m], u""))
      return m + 1;
  return 0;
}

bool IsDayName(const String& word, const TFormatSettings& fs) {
  for (int d = 0; d < 7; ++d)
    if (NameMatches(word, fs.LongDayNames[d], fs.ShortDayNames[d]) || NameMatches(word, kEnglishDays[d], u""))
      return true;
  return false;
}

// 0 for AM, 12 for PM, -1 for neither.
int AmPmOf(const String& word, const TFormatSettings& fs) {
  if (SameText(word, u"AM") || SameText(word, fs.TimeAMString)) return 0;
  if (SameText(word, u"PM") || SameText(word, fs.TimePMString)) return 12;
  return -1;
}

}  // namespace

bool TryLenientStrToDateTime(std::u16string_view s, TDateTime& value, const TFormatSettings& fs) {
  std::vector<Token> tokens;
  if (!Tokenize(s, fs, tokens) || tokens.empty()) return false;

  // The time: hour, ":" minutes [":" seconds], or an hour followed by AM/PM.
  bool hasTime = false;
  int hour = 0, minute = 0, second = 0, baseHour = -1;
  std::vector<Token> rest;
  // The first number followed by a separator and a number, or by AM/PM, starts the time; every
  // other token goes to rest. For "3:45 pm" that is hour 3, minute 45, baseHour 12.
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    const bool followedBySep =
        i + 2 < tokens.size() && tokens[i + 1].K == Token::TimeSep && tokens[i + 2].K == Token::Number;
    const bool followedByAmPm =
        i + 1 < tokens.size() && tokens[i + 1].K == Token::Word && AmPmOf(tokens[i + 1].Text, fs) >= 0;
    if (!hasTime && t.K == Token::Number && (followedBySep || followedByAmPm)) {
      hasTime = true;
      hour = t.Value;
      if (followedBySep) {
        minute = tokens[i + 2].Value;
        i += 2;
        if (i + 2 < tokens.size() && tokens[i + 1].K == Token::TimeSep && tokens[i + 2].K == Token::Number) {
          second = tokens[i + 2].Value;
          i += 2;
        }
      }
      if (i + 1 < tokens.size() && tokens[i + 1].K == Token::Word && AmPmOf(tokens[i + 1].Text, fs) >= 0)
        baseHour = AmPmOf(tokens[++i].Text, fs);
      continue;
    }
    // Any separator outside that first time group, such as a second "10:30", rejects the text.
    if (t.K == Token::TimeSep) return false;
    rest.push_back(t);
  }
  if (baseHour >= 0) {
    // With AM/PM the hour must be 1 to 12: "12 AM" gives 12 % 12 + 0 = 0, "3 PM" gives 3 + 12 =
    // 15.
    if (hour == 0 || hour > 12) return false;
    hour = hour % 12 + baseHour;
  }

  // The date: numbers and at most one month name; day names and a lone "T" are passed over.
  std::vector<Token> numbers;
  int month = 0;
  for (const Token& t : rest) {
    if (t.K == Token::Number) {
      numbers.push_back(t);
    } else if (int m = MonthOf(t.Text, fs); m > 0 && month == 0) {
      month = m;
    } else if (!IsDayName(t.Text, fs) && !SameText(t.Text, u"T")) {
      return false;
    }
  }
  // Three or more digits, or a value above 31, can only be a year: "024" and "45" count, "24" does
  // not.
  auto isYear = [](const Token& t) { return t.Digits > 2 || t.Value > 31; };
  int y = DecodeDate(SystemNow()).Year, m = 0, d = 1;
  bool twoDigitYear = false;
  if (month > 0) {
    m = month;
    // One number beside a month name is the year if it looks like one, else the day: "March 2024"
    // is 1 March 2024, "5 March" is 5 March this year. Zero numbers or more than two fail.
    if (numbers.size() == 1) {
      if (isYear(numbers[0]))
        y = numbers[0].Value, twoDigitYear = numbers[0].Digits <= 2;
      else
        d = numbers[0].Value;
    } else if (numbers.size() == 2) {
      // The second number is the year whenever the first does not look like one, however small:
      // "March 5 24" gives day 5 and year 24, expanded below.
      const bool yearFirst = isYear(numbers[0]);
      const Token& yt = yearFirst ? numbers[0] : numbers[1];
      d = (yearFirst ? numbers[1] : numbers[0]).Value;
      y = yt.Value;
      twoDigitYear = yt.Digits <= 2;
    } else {
      return false;
    }
  } else if (numbers.size() == 3 || numbers.size() == 2) {
    // The short date format gives the field order, but a year-looking first number forces year,
    // month, day.
    const DateOrder order = detail::DateOrderOf(fs.ShortDateFormat);
    const Token& a = numbers[0];
    const Token& b = numbers[1];
    if (numbers.size() == 3) {
      const Token& c = numbers[2];
      if (isYear(a) || order == DateOrder::YMD)
        y = a.Value, twoDigitYear = a.Digits <= 2, m = b.Value, d = c.Value;
      else if (order == DateOrder::DMY)
        d = a.Value, m = b.Value, y = c.Value, twoDigitYear = c.Digits <= 2;
      else
        m = a.Value, d = b.Value, y = c.Value, twoDigitYear = c.Digits <= 2;
    } else if (isYear(a)) {
      y = a.Value, m = b.Value;
    } else if (order == DateOrder::DMY) {
      d = a.Value, m = b.Value;
    } else {
      m = a.Value, d = b.Value;
    }
    // A month above 12 beside a day of 12 or less swaps them: month-first "25/3" ends as 25 March.
    if (m > 12 && d <= 12) std::swap(m, d);
  } else if (!numbers.empty() || !hasTime) {
    return false;
  }
  if (twoDigitYear) y = detail::ExpandTwoDigitYear(y, fs);

  TDateTime date = 0, time = 0;
  if (m > 0 && !TryEncodeDate(y, m, d, date)) return false;
  if (!TryEncodeTime(hour, minute, second, 0, time)) return false;
  // Before day zero the time is subtracted, so the fraction's size still gives the time of day.
  value = date >= 0 ? date + time : date - time;
  return true;
}

}  // namespace rtl

/*
 * Formats numbers and dates for FormatFloat, FormatCurr and FormatDateTime. Render turns a number
 * into a Decimal and splits the pattern into up to three ';' sections. It parses the chosen
 * section with ParseSection, rounds the value to that section's places, and then lays out the
 * prefix, the grouped integer digits, the fraction, the exponent and the suffix. For a date,
 * FormatDateTime decodes the value once, and DateTimeWriter then walks the format letter by
 * letter. It calls itself for formats taken from the settings.
 */
#include "platform/rtl/Format.h"

#include <algorithm>
#include <string>

#include "platform/rtl/Decimal.h"

namespace rtl {
namespace {

// Example: "#,##0.00" gives Thousands, IntPlaces 4, MinInt 1, MaxDec 2 and MinDec 2.
struct Section {
  String Prefix, Suffix;
  int MinInt = 0;
  int MinDec = 0, MaxDec = 0;
  bool Thousands = false;
  bool HasPoint = false;
  int IntPlaces = 0;  // "0" and "#" before the point
  // Scientific notation: "E+", "E-", "e+" or "e-" after the digits, then the exponent's "0"s.
  bool Scientific = false;
  Char ExpChar = u'E';
  bool ExpPlus = false;
  int ExpDigits = 0;
};

Section ParseSection(const String& p) {
  Section s;
  bool inDigits = false, afterDigits = false, afterPoint = false;
  for (size_t i = 0; i < p.size(); ++i) {
    Char c = p[i];
    // Quoted text goes to the prefix before the digits and to the suffix after them. An unclosed
    // quote runs to the end of the pattern.
    if (c == u'"' || c == u'\'') {
      size_t j = p.find(c, i + 1);
      if (j == String::npos) j = p.size();
      String lit = p.substr(i + 1, j - i - 1);
      (inDigits || afterDigits ? s.Suffix : s.Prefix) += lit;
      if (inDigits) afterDigits = true, inDigits = false;
      i = j;
      continue;
    }
    // Read only straight after digit characters. Anywhere else, "E" is plain text.
    if (inDigits && (c == u'E' || c == u'e') && i + 1 < p.size() && (p[i + 1] == u'+' || p[i + 1] == u'-')) {
      s.Scientific = true;
      s.ExpChar = c;
      s.ExpPlus = p[i + 1] == u'+';
      i += 2;
      while (i < p.size() && p[i] == u'0') {
        // The exponent keeps at most four digits, but extra "0"s are still consumed.
        if (s.ExpDigits < 4) ++s.ExpDigits;
        ++i;
      }
      // Steps back one so that the loop's ++i lands on the first character after the exponent.
      --i;
      inDigits = false;
      afterDigits = true;
      continue;
    }
    bool digitChar = c == u'0' || c == u'#' || c == u',' || c == u'.';
    // Once the digits have ended, a later "0" or "." is plain suffix text.
    if (digitChar && !afterDigits) {
      inDigits = true;
      if (c == u'.') {
        if (!afterPoint) s.HasPoint = true;
        afterPoint = true;
      } else if (c == u',') {
        if (!afterPoint) s.Thousands = true;
      } else if (afterPoint) {
        ++s.MaxDec;
        // MinDec is the position of the last "0" after the point. Example: in "0.0##" MinDec is 1
        // and MaxDec is 3.
        if (c == u'0') s.MinDec = s.MaxDec;
      } else if (c == u'0') {
        ++s.MinInt;
        ++s.IntPlaces;
      } else {
        ++s.IntPlaces;
        if (s.MinInt > 0) ++s.MinInt;  // a "#" after a "0" still shows a digit
      }
      continue;
    }
    if (inDigits) afterDigits = true, inDigits = false;
    (afterDigits ? s.Suffix : s.Prefix) += c;
  }
  return s;
}

String Render(Decimal d, const String& pattern, const TFormatSettings& fs) {
  // Sections: positive;negative;zero.
  String sections[3];
  int count = 0;
  {
    String cur;
    for (size_t i = 0; i < pattern.size(); ++i) {
      Char c = pattern[i];
      if (c == u'"' || c == u'\'') {
        size_t j = pattern.find(c, i + 1);
        // An unclosed quote keeps the rest of the pattern inside the current section.
        if (j == String::npos) j = pattern.size() - 1;
        cur += pattern.substr(i, j - i + 1);
        i = j;
        continue;
      }
      // Only the first two ';' split sections. A later one stays in the zero section's text.
      if (c == u';' && count < 2) {
        sections[count++] = cur;
        cur.clear();
        continue;
      }
      cur += c;
    }
    sections[count++] = cur;
  }
  Section sec = ParseSection(sections[0]);
  // An empty negative section falls back to the positive one, which then gets a '-'.
  bool useNegSection = d.Negative && count >= 2 && !sections[1].empty();
  if (useNegSection) sec = ParseSection(sections[1]);
  int exponent = 0;
  if (sec.Scientific) {
    // As many integer digits as the pattern has places before the point, the rest in the exponent.
    const int places = std::max(1, sec.IntPlaces);
    // Example: 12345 with "0.00E+00" keeps "123", so exponent is 5-1 = 4 and the output is
    // "1.23E+04".
    RoundSignificant(d, places + sec.MaxDec);
    if (!d.Digits.empty()) {
      exponent = d.Exp - places;
      d.Exp = places;
    }
  } else {
    RoundDecimals(d, sec.MaxDec);
  }
  // Chosen after rounding, so a value that only rounds to zero also uses the zero section.
  if (d.Digits.empty() && count >= 3 && !sections[2].empty()) {
    sec = ParseSection(sections[2]);
    useNegSection = true;  // the zero section carries no sign
  }

  // Integer digits.
  std::string intPart;
  if (d.Exp > 0) {
    intPart = d.Digits.substr(0, static_cast<size_t>(std::min<int>(d.Exp, static_cast<int>(d.Digits.size()))));
    // Pads with zeros when the digits end before the point. Example: Digits "15" with Exp 4 gives
    // "1500".
    intPart.append(static_cast<size_t>(std::max<int>(0, d.Exp - static_cast<int>(d.Digits.size()))), '0');
  }
  int minInt = sec.MinInt;
  // With no "0" places, a value below 1 has an empty integer part ("#.##" gives ".5").
  if (static_cast<int>(intPart.size()) < minInt) intPart.insert(0, static_cast<size_t>(minInt) - intPart.size(), '0');

  std::string frac;
  for (int i = 0; i < sec.MaxDec; ++i) {
    int idx = d.Exp + i;
    // Negative indexes are the zeros just after the point. Example: Digits "5" with Exp -1 and 3
    // places gives "050", which the trim makes "05".
    frac += idx >= 0 && idx < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<size_t>(idx)] : '0';
  }
  while (static_cast<int>(frac.size()) > sec.MinDec && !frac.empty() && frac.back() == '0') frac.pop_back();

  String r = sec.Prefix;
  // No '-' for a value that rounds to zero, or when a negative or zero section is used.
  if (d.Negative && !d.Digits.empty() && !useNegSection) r += u'-';
  for (size_t i = 0; i < intPart.size(); ++i) {
    // Example: "1234567" gets a separator before i=1 and i=4, giving "1,234,567".
    if (sec.Thousands && i > 0 && (intPart.size() - i) % 3 == 0) r += fs.ThousandSeparator;
    r += static_cast<Char>(intPart[i]);
  }
  if (!frac.empty()) {
    r += fs.DecimalSeparator;
    for (char c : frac) r += static_cast<Char>(c);
  }
  if (sec.Scientific) {
    r += sec.ExpChar;
    if (exponent < 0)
      r += u'-';
    else if (sec.ExpPlus)
      r += u'+';
    String digits = IntToStr(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < sec.ExpDigits)
      digits.insert(0, static_cast<size_t>(sec.ExpDigits) - digits.size(), u'0');
    r += digits;
  }
  r += sec.Suffix;
  return r;
}

}  // namespace

String FormatFloat(const String& pattern, long double value, const TFormatSettings& fs) {
  Decimal d = DecimalFromExtended(value);
  // An empty pattern gives the general format with 15 significant digits.
  return pattern.empty() ? GeneralDecimalText(d, 15, fs.DecimalSeparator) : Render(d, pattern, fs);
}

String FormatCurr(const String& pattern, Currency value, const TFormatSettings& fs) {
  Decimal d = DecimalFromCurrency(value);
  return pattern.empty() ? GeneralDecimalText(d, 15, fs.DecimalSeparator) : Render(d, pattern, fs);
}

// ---- FormatDateTime ----

namespace {

Char Up(Char c) { return c >= u'a' && c <= u'z' ? static_cast<Char>(c - 32) : c; }

String Pad(int v, int width) {
  String s = IntToStr(v);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), u'0');
  return s;
}

bool StartsWithCI(const String& s, size_t i, const char16_t* what) {
  for (size_t k = 0; what[k]; ++k)
    if (i + k >= s.size() || Up(s[i + k]) != Up(what[k])) return false;
  return true;
}

// Depth caps the nesting at two, so settings formats that name c, t or ddddd cannot recurse
// endlessly. A deeper call writes nothing.
struct DateTimeWriter {
  const TFormatSettings& Fs;
  DateParts D;
  TimeParts T;
  TDateTime Value;
  String Out;
  int Depth = 0;

  bool HasAmPm(const String& f, size_t from) const {
    for (size_t i = from; i < f.size(); ++i) {
      Char c = f[i];
      if (c == u'"' || c == u'\'') {
        size_t j = f.find(c, i + 1);
        // From an unclosed quote onward, no AM/PM is looked for.
        if (j == String::npos) return false;
        i = j;
        continue;
      }
      if (Up(c) == u'A' && (StartsWithCI(f, i, u"AM/PM") || StartsWithCI(f, i, u"A/P") || StartsWithCI(f, i, u"AMPM")))
        return true;
    }
    return false;
  }

  void Write(const String& f) {
    if (++Depth > 2) {
      --Depth;
      return;
    }
    Char lastToken = 0;
    // The scan covers the whole format, so an AM/PM marker anywhere makes every h 12-hour.
    bool use12 = HasAmPm(f, 0);
    size_t i = 0;
    while (i < f.size()) {
      Char c = f[i];
      Char u = Up(c);
      size_t n = 1;
      while (i + n < f.size() && Up(f[i + n]) == u) ++n;
      if (u >= u'A' && u <= u'Z') {
        // Only letters set lastToken, so in "hh:mm" the m after ':' still counts as minutes.
        if (u == u'M' && lastToken == u'H') u = u'N';
        lastToken = u;
      }
      switch (u) {
        case u'"':
        case u'\'': {
          size_t j = f.find(c, i + 1);
          if (j == String::npos) j = f.size();
          Out += f.substr(i + 1, j - i - 1);
          // Skips past the closing quote. The continue avoids the i += n below.
          i = j + 1;
          continue;
        }
        case u'Y':
          // "y" and "yy" give two digits, and three or more give four.
          Out += n <= 2 ? Pad(D.Year % 100, 2) : Pad(D.Year, 4);
          break;
        case u'M':
          if (n == 1) {
            Out += IntToStr(D.Month);
          } else if (n == 2) {
            Out += Pad(D.Month, 2);
          } else if (n == 3) {
            Out += Fs.ShortMonthNames[D.Month - 1];
          } else {
            Out += Fs.LongMonthNames[D.Month - 1];
          }
          break;
        case u'D':
          if (n == 1)
            Out += IntToStr(D.Day);
          else if (n == 2)
            Out += Pad(D.Day, 2);
          else if (n == 3)
            Out += Fs.ShortDayNames[DayOfWeek(Value) - 1];
          else if (n == 4)
            Out += Fs.LongDayNames[DayOfWeek(Value) - 1];
          else if (n == 5)
            Write(Fs.ShortDateFormat);
          else
            Write(Fs.LongDateFormat);
          break;
        case u'H': {
          int h = T.Hour;
          if (use12) {
            // Example: hour 0 shows as 12, and hour 13 as 1.
            h %= 12;
            if (h == 0) h = 12;
          }
          Out += n == 1 ? IntToStr(h) : Pad(h, 2);
          break;
        }
        case u'N':
          Out += n == 1 ? IntToStr(T.Minute) : Pad(T.Minute, 2);
          break;
        case u'S':
          Out += n == 1 ? IntToStr(T.Second) : Pad(T.Second, 2);
          break;
        case u'Z':
          // "z" and "zz" are not padded.
          Out += n >= 3 ? Pad(T.MSec, 3) : IntToStr(T.MSec);
          break;
        case u'T':
          Write(n == 1 ? Fs.ShortTimeFormat : Fs.LongTimeFormat);
          break;
        case u'C':
          Write(Fs.ShortDateFormat);
          // The time is added only when the value is not exactly midnight.
          if (T.Hour || T.Minute || T.Second || T.MSec) {
            Out += u' ';
            Write(Fs.LongTimeFormat);
          }
          break;
        case u'A':
          if (StartsWithCI(f, i, u"AM/PM")) {
            // The case of the first letter picks lower or upper case. n becomes the specifier's
            // full length, so the whole of it is consumed.
            Out += T.Hour >= 12 ? (f[i] == u'a' ? u"pm" : u"PM") : (f[i] == u'a' ? u"am" : u"AM");
            n = 5;
          } else if (StartsWithCI(f, i, u"A/P")) {
            Out += T.Hour >= 12 ? (f[i] == u'a' ? u"p" : u"P") : (f[i] == u'a' ? u"a" : u"A");
            n = 3;
          } else if (StartsWithCI(f, i, u"AMPM")) {
            Out += T.Hour >= 12 ? Fs.TimePMString : Fs.TimeAMString;
            n = 4;
          } else {
            Out += c;
            n = 1;
          }
          break;
        case u'/':
          Out += Fs.DateSeparator;
          n = 1;
          break;
        case u':':
          Out += Fs.TimeSeparator;
          n = 1;
          break;
        default:
          Out += c;
          // Other characters are copied one at a time, even in a run.
          n = 1;
          break;
      }
      i += n;
    }
    --Depth;
  }
};

}  // namespace

String FormatDateTime(const String& format, TDateTime value, const TFormatSettings& fs) {
  // DecodeDateTime throws EConvertError before anything is written if the value is out of range.
  DateTimeWriter w{fs, {}, {}, value, {}, 0};
  DecodeDateTime(value, w.D, w.T);
  // An empty format writes the "c" form.
  w.Write(format.empty() ? u"c" : format);
  return w.Out;
}

}  // namespace rtl

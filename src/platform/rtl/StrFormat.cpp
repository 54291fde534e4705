/*
 * Formats text from a format string and a list of typed arguments. Format walks the format,
 * copying plain characters and turning "%%" into "%"; for each specifier it reads an optional
 * index, "-", width and precision, then hands the next argument to Convert and pads the result to
 * the width. Convert picks the conversion by type letter, checks the argument's kind, and writes
 * integers and hex itself, floats and Currency through FormatFloat or FormatCurr patterns, and "g"
 * through GeneralDecimalText. Every error is an EConvertError naming the whole format text.
 */
#include "platform/rtl/StrFormat.h"

#include <vector>

#include "platform/rtl/Decimal.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace rtl {
namespace {

[[noreturn]] void InvalidFormat(std::u16string_view format) {
  throw EConvertError(u"Format '" + String(format) + u"' invalid or incompatible with argument");
}

[[noreturn]] void ArgumentMissing(std::u16string_view format) {
  throw EConvertError(u"No argument for format '" + String(format) + u"'");
}

// "." and that many "0"s; nothing for none.
String Decimals(int n) {
  String p;
  if (n > 0) {
    p += u'.';
    p.append(static_cast<size_t>(n), u'0');
  }
  return p;
}

// A digit pattern for FormatFloat / FormatCurr: "0" or "#,##0", then decimals.
String FixedPattern(int decimals, bool thousands) {
  String p = thousands ? u"#,##0" : u"0";
  p += Decimals(decimals);
  return p;
}

String WithPattern(const TVarRec& a, const String& pattern, const TFormatSettings& fs) {
  return a.VType() == TVarRec::Kind::Currency ? FormatCurr(pattern, a.AsCurrency(), fs)
                                              : FormatFloat(pattern, a.AsExtended(), fs);
}

Decimal ToDecimal(const TVarRec& a) {
  return a.VType() == TVarRec::Kind::Currency ? DecimalFromCurrency(a.AsCurrency())
                                              : DecimalFromExtended(a.AsExtended());
}

bool IsNegative(const TVarRec& a) {
  return a.VType() == TVarRec::Kind::Currency ? a.AsCurrency().Raw() < 0 : a.AsExtended() < 0;
}

// The locale's currency forms, "$" standing for the currency text and "n" for the number:
// CurrencyFormat for positive and NegCurrFormat for negative amounts.
String CurrencyText(const String& number, bool negative, const TFormatSettings& fs) {
  static const char16_t* const positive[4] = {u"$n", u"n$", u"$ n", u"n $"};
  static const char16_t* const negatives[16] = {u"($n)", u"-$n",  u"$-n",   u"$n-",  u"(n$)", u"-n$",
                                                u"n-$",  u"n$-",  u"-n $",  u"-$ n", u"n $-", u"$ n-",
                                                u"$ -n", u"n- $", u"($ n)", u"(n $)"};
  // Out-of-range forms fall back to form 15 for negative and form 0 for positive amounts;
  // NegCurrFormat 1 with "$" and "12.50" gives "-$12.50".
  const int form = negative ? fs.NegCurrFormat : fs.CurrencyFormat;
  const char16_t* pattern =
      negative ? negatives[form >= 0 && form < 16 ? form : 15] : positive[form >= 0 && form < 4 ? form : 0];
  String r;
  for (const char16_t* p = pattern; *p; ++p) {
    if (*p == u'$')
      r += fs.CurrencyString;
    else if (*p == u'n')
      r += number;
    else
      r += *p;
  }
  return r;
}

// Digits are built from the lowest nibble upward; the do loop gives "0" for zero, and zeros pad to
// minDigits: 255 with 4 gives "00FF".
String Hex(uint64_t v, int minDigits) {
  static const char digits[] = "0123456789ABCDEF";
  String r;
  do {
    r.insert(r.begin(), static_cast<Char>(digits[v & 15]));
    v >>= 4;
  } while (v);
  if (static_cast<int>(r.size()) < minDigits) r.insert(0, static_cast<size_t>(minDigits) - r.size(), u'0');
  return r;
}

String Convert(Char type, const TVarRec& a, int prec, std::u16string_view formatText, const TFormatSettings& fs) {
  // formatText: the whole format text, which the error messages name.
  using K = TVarRec::Kind;
  const bool integer = a.VType() == K::Integer || a.VType() == K::Int64;
  const bool floating = a.VType() == K::Extended || a.VType() == K::Currency;
  switch (type) {
    case u'D':
    case u'U': {
      if (!integer) InvalidFormat(formatText);
      int64_t v = a.AsInteger();
      uint64_t mag;
      bool neg = false;
      // A 32-bit Integer is read as unsigned 32-bit, so -1 gives 4294967295; an Int64 is read as
      // unsigned 64-bit.
      if (type == u'U')
        mag = a.VType() == K::Integer ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
      else {
        neg = v < 0;
        // Negating in unsigned arithmetic keeps the lowest 64-bit value in range.
        mag = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
      }
      String digits = FromUtf8(std::to_string(mag));
      // Precision pads the digits, not the sign, with zeros: -5 at ".3" gives "-005".
      if (static_cast<int>(digits.size()) < prec)
        digits.insert(0, static_cast<size_t>(prec) - digits.size(), u'0');
      return neg ? u"-" + digits : digits;
    }
    case u'X':
      if (!integer) InvalidFormat(formatText);
      // Same width rule as "u": -1 as Integer gives "FFFFFFFF", as Int64 sixteen F's.
      return Hex(a.VType() == K::Integer ? static_cast<uint32_t>(a.AsInteger())
                                         : static_cast<uint64_t>(a.AsInteger()),
                 prec);
    case u'P':
      if (a.VType() != K::Pointer) InvalidFormat(formatText);
      // Two hex digits per pointer byte, whatever the precision: 16 on a 64-bit build.
      return Hex(static_cast<uint64_t>(a.AsInteger()), static_cast<int>(sizeof(void*) * 2));
    case u'S': {
      if (a.VType() != K::String) InvalidFormat(formatText);
      const String& s = a.AsString();
      // Precision cuts the text to that many characters; without one the text stays whole.
      return prec >= 0 && static_cast<size_t>(prec) < s.size() ? s.substr(0, static_cast<size_t>(prec)) : s;
    }
    case u'F':
    case u'N':
      if (!floating) InvalidFormat(formatText);
      // Two decimals by default and at most 18; "N" adds thousands grouping.
      return WithPattern(a, FixedPattern(prec < 0 ? 2 : std::min(prec, 18), type == u'N'), fs);
    case u'E': {
      if (!floating) InvalidFormat(formatText);
      // Precision counts significant digits, one before the point: ".3" builds "0.00E+000".
      int digits = prec < 0 ? 15 : std::max(1, std::min(prec, 18));
      String pattern = u"0";
      pattern += Decimals(digits - 1);
      pattern += u"E+000";
      return WithPattern(a, pattern, fs);
    }
    case u'G':
      if (!floating) InvalidFormat(formatText);
      // Precision below 0 or above 18 becomes 15, and 0 becomes 1.
      return GeneralDecimalText(ToDecimal(a), prec < 0 || prec > 18 ? 15 : std::max(prec, 1),
                                fs.DecimalSeparator);
    case u'M': {
      if (!floating) InvalidFormat(formatText);
      String number =
          WithPattern(a, FixedPattern(prec < 0 ? fs.CurrencyDecimals : std::min(prec, 18), true), fs);
      // The minus is stripped so the locale's form can place the sign; the negative form is used
      // only when the text had a minus and the value itself is below zero.
      bool negative = !number.empty() && number[0] == u'-';
      if (negative) number.erase(0, 1);
      return CurrencyText(number, negative && IsNegative(a), fs);
    }
    default:
      InvalidFormat(formatText);
  }
}

}  // namespace

String Format(std::u16string_view format, std::initializer_list<TVarRec> args, const TFormatSettings& fs) {
  // Pointers to the arguments let "*" and index specifiers reach them by position.
  const std::vector<const TVarRec*> list = [&] {
    std::vector<const TVarRec*> v;
    for (const auto& a : args) v.push_back(&a);
    return v;
  }();
  size_t next = 0;
  String out;
  size_t i = 0;
  while (i < format.size()) {
    Char c = format[i];
    if (c != u'%') {
      out += c;
      ++i;
      continue;
    }
    ++i;
    if (i < format.size() && format[i] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    // Reads a number or "*"; -1 when neither is there.
    auto number = [&]() -> int64_t {
      if (i < format.size() && format[i] == u'*') {
        ++i;
        if (next >= list.size()) ArgumentMissing(format);
        const TVarRec* a = list[next++];
        // "*" takes the next argument, which must be a 32-bit Integer; an Int64 is rejected.
        if (a->VType() != TVarRec::Kind::Integer) InvalidFormat(format);
        return a->AsInteger();
      }
      if (i >= format.size() || format[i] < u'0' || format[i] > u'9') return -1;
      int64_t v = 0;
      while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
        v = v * 10 + (format[i++] - u'0');
        if (v > 0x7FFFFFFF) InvalidFormat(format);
      }
      return v;
    };
    int64_t n = number();
    // An index moves the argument cursor, and later specifiers go on from there: "%1:s %s" with
    // "a", "b", "c" gives "b c". "%:" alone means index 0, and the width is then read afresh.
    if (i < format.size() && format[i] == u':') {
      ++i;
      if (n < 0) n = 0;
      next = static_cast<size_t>(n);
      n = -1;
    }
    bool left = false;
    // "-" is taken only before the width and after any index, as in "%-5d" or "%1:-5d".
    if (n < 0 && i < format.size() && format[i] == u'-') {
      left = true;
      ++i;
    }
    int64_t width = n >= 0 ? n : number();
    int64_t prec = -1;
    if (i < format.size() && format[i] == u'.') {
      ++i;
      prec = number();
      // A "." with no number means precision 0.
      if (prec < 0) prec = 0;
    }
    if (i >= format.size()) InvalidFormat(format);
    Char type = format[i++];
    if (type >= u'a' && type <= u'z') type = static_cast<Char>(type - 32);
    if (next >= list.size()) ArgumentMissing(format);
    String text = Convert(type, *list[next++], static_cast<int>(prec), format, fs);
    // Width pads with spaces, on the right after "-"; text already that wide is never cut.
    if (width > static_cast<int64_t>(text.size())) {
      String pad(static_cast<size_t>(width) - text.size(), u' ');
      text = left ? text + pad : pad + text;
    }
    out += text;
  }
  return out;
}

}  // namespace rtl

#include "classlib/StringCL.h"

#include <algorithm>

// ---- Text cleaning, search, tokens and CSV ------------------------------------------------------

namespace {

constexpr char16_t kInvalidFileChars[] = u" \"*/:<>?\\|";
constexpr char16_t kInvalidComponentNameChars[] = u" \"*/:<>?\\|-.";
constexpr char16_t kCRLF[] = u"\r\n";
// A localizable text.
constexpr char16_t kEmptyText[] = u"(Empty)";

bool Contains(std::u16string_view chars, rtl::Char c) {
  return chars.find(c) != std::u16string_view::npos;
}

// Each character in chars replaced by replacement (which may be empty or longer than one).
String ReplaceChars(const String& s, std::u16string_view chars, const String& replacement) {
  String r;
  for (rtl::Char c : s)
    if (Contains(chars, c))
      r += replacement;
    else
      r += c;
  return r;
}

// Every occurrence of from replaced by to, left to right, without overlap.
String ReplaceAll(const String& s, std::u16string_view from, std::u16string_view to) {
  String r;
  size_t b = 0;
  for (size_t p; (p = s.find(from, b)) != String::npos; b = p + from.size()) r.append(s, b, p - b).append(to);
  return r.append(s, b);
}

// The run-time's Pos: from 1, 0 when absent; an empty text is never found.
int Pos(std::u16string_view sub, std::u16string_view s) {
  if (sub.empty()) return 0;
  size_t p = s.find(sub);
  return p == std::u16string_view::npos ? 0 : static_cast<int>(p) + 1;
}

String Join(std::span<const String> parts, std::u16string_view separator) {
  String r;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) r += separator;
    r += parts[i];
  }
  return r;
}

}  // namespace

String TString::StripBrackets(const String& AString) {
  return ReplaceChars(AString, u"[]", String());
}

String TString::StripInvalidFileChars(const String& Value, const String& AReplaceChar) {
  return ReplaceChars(Value, kInvalidFileChars, AReplaceChar);
}

String TString::StripInvalidComponentNameChars(const String& Value, const String& AReplaceChar) {
  return ReplaceChars(Value, kInvalidComponentNameChars, AReplaceChar);
}

String TString::StripInvalidChars(const String& AString, const String& AValidChars,
                                  const String& AReplaceChar) {
  String r;
  for (rtl::Char c : AString)
    if (Contains(AValidChars, c))
      r += c;
    else if (!AReplaceChar.empty())
      r += AReplaceChar[0];
  return r;
}

String TString::StripInvalidChars(const String& AString, const String& AValidChars, bool AOnlyLeading,
                                  rtl::Char ALeadingChar, const String& AReplaceChar) {
  if (!AOnlyLeading) return StripInvalidChars(AString, AValidChars, AReplaceChar);
  size_t i = 0;
  while (i < AString.size() && AString[i] == ALeadingChar) ++i;
  if (i == AString.size()) return String();
  String r(1, AString[i]);
  for (++i; i < AString.size(); ++i)
    if (Contains(AValidChars, AString[i]))
      r += AString[i];
    else
      r += AReplaceChar;
  return r;
}

String TString::StripInvalidSQLChars(const String& Value) {
  return ReplaceChars(Value, u"\"'", String());
}

String TString::StripHTMLTags(const String& AHTML) {
  String r;
  bool inTag = false;
  for (size_t i = 0; i < AHTML.size(); ++i) {
    rtl::Char c = AHTML[i];
    if (c == u'\r' || c == u'\n') continue;
    if (c == u'<') {
      inTag = true;
      continue;
    }
    if (c == u'>') {
      inTag = false;
      continue;
    }
    if (inTag) continue;
    // A run of white space shrinks to its last character; white space before a tag goes.
    if ((c == u'\t' || c == u' ') && i + 1 < AHTML.size() && Contains(u"\t\n\r <", AHTML[i + 1])) continue;
    r += c;
  }
  r = ReplaceAll(r, u"&quot;", u"\"");
  r = ReplaceAll(r, u"&apos;", u"'");
  r = ReplaceAll(r, u"&gt;", u">");
  r = ReplaceAll(r, u"&lt;", u"<");
  return ReplaceAll(r, u"&amp;", u"&");
}

String TString::StripRTFTags(const String& ARTF) {
  String r;
  size_t i = 0;
  while (i < ARTF.size()) {
    rtl::Char c = ARTF[i];
    if (c != u'\\') {
      r += c;
      ++i;
    } else if (i + 1 < ARTF.size() && Contains(u"\\{}", ARTF[i + 1])) {
      r += ARTF[i + 1];
      i += 2;
    } else {
      // A control sequence, up to and including its ";".
      size_t end = ARTF.find(u';', i);
      i = end == String::npos ? ARTF.size() : end + 1;
    }
  }
  return r;
}

String TString::TrimTrailingLineFeed(const String& AString) {
  if (AString.ends_with(kCRLF)) return AString.substr(0, AString.size() - 2);
  return AString;
}

String TString::RightTrimChars(const String& S, const String& Chars) {
  size_t e = S.size();
  while (e > 0 && Contains(Chars, S[e - 1])) --e;
  return S.substr(0, e);
}

String TString::FastKeepChars(const String& AText, const TSysCharSet& AChars) {
  String r;
  for (rtl::Char c : AText)
    if (c < 256 && AChars.test(c)) r += c;
  return r;
}

String TString::Empty(const String& AStr) {
  String s = rtl::Trim(AStr);
  return s.empty() ? String(kEmptyText) : s;
}

int TString::CharacterCount(rtl::Char ACharValue, const String& AString) {
  return static_cast<int>(std::count(AString.begin(), AString.end(), ACharValue));
}

int TString::CountPos(const String& SubStr, const String& S) {
  if (SubStr.empty() || S.empty()) return 0;
  return static_cast<int>((S.size() - ReplaceAll(S, SubStr, u"").size()) / SubStr.size());
}

int TString::LastPos(const String& SubStr, const String& S) {
  if (SubStr.empty()) return 0;
  size_t p = S.rfind(SubStr);
  return p == String::npos ? 0 : static_cast<int>(p) + 1;
}

int TString::StringArrayElementMaxLength(std::span<const String> AStringArray) {
  size_t n = 0;
  for (const String& s : AStringArray) n = std::max(n, s.size());
  return static_cast<int>(n);
}

bool TString::TextInString(std::span<const String> Texts, const String& AString) {
  String text = rtl::UpperCase(AString);
  for (const String& t : Texts)
    if (Pos(rtl::UpperCase(t), text) == 0) return false;
  return true;
}

bool TString::IndexOf(const String& Value, std::span<const String> Array) {
  return std::any_of(Array.begin(), Array.end(), [&](const String& s) { return rtl::SameText(s, Value); });
}

int TString::CompareStr(String& Str, const String& AStr, TCompareOptionSet CompareOptionSet) {
  String other = AStr;
  if (CompareOptionSet.Contains(coCaseInsensitive)) {
    Str = rtl::AnsiUpperCase(Str);
    other = rtl::AnsiUpperCase(AStr);
  }
  int result = rtl::AnsiCompareStr(Str, other);
  if (result == 0 || !CompareOptionSet.Contains(coByChar) || Str.empty() || other.empty()) return result;
  String kept;
  int missing = 0;
  for (rtl::Char c : Str)
    if (Contains(other, c))
      kept += c;
    else
      ++missing;
  if (CompareOptionSet.Contains(coRemoveInvalidChars)) Str = kept;
  return missing;
}

int TString::PosCSV(const String& SubStr, const String& Str, int EmptyValue, const String& Sep) {
  if (Str.empty()) return EmptyValue;
  return Pos(rtl::AnsiUpperCase(Sep + SubStr + Sep), rtl::AnsiUpperCase(Str));
}

int TString::PosToken(const String& SubStr, const String& Str, std::span<const String> StartValues,
                      std::span<const String> EndValues, bool BreakAfterFirstMatch) {
  static const String kNone[1];
  if (StartValues.empty()) StartValues = kNone;
  if (EndValues.empty()) EndValues = kNone;
  int best = 0;
  for (const String& prefix : StartValues)
    for (const String& suffix : EndValues) {
      int p = Pos(prefix + SubStr + suffix, Str);
      if (p == 0) continue;
      if (BreakAfterFirstMatch) return p;
      if (best == 0 || p < best) best = p;
    }
  return best;
}

String TString::ResolveNextToken(String& S, rtl::Char Token) {
  size_t p = S.find(Token);
  String token = S.substr(0, p);
  S.erase(0, p == String::npos ? String::npos : p + 1);
  return token;
}

std::vector<String> TString::Explode(const String& AStr, rtl::Char ASeparator) {
  std::vector<String> parts;
  if (AStr.empty()) return parts;
  size_t b = 0;
  for (size_t p; (p = AStr.find(ASeparator, b)) != String::npos; b = p + 1)
    parts.push_back(AStr.substr(b, p - b));
  parts.push_back(AStr.substr(b));
  return parts;
}

String TString::Implode(std::span<const String> AList, rtl::Char ASeparator) {
  return Join(AList, std::u16string_view(&ASeparator, 1));
}

String TString::ArrayToCSV(const String& ASeparatorStr, const String& ABeginStr, const String& AEndStr,
                           std::span<const String> AArray) {
  std::vector<String> wrapped;
  for (const String& s : AArray) wrapped.push_back(ABeginStr + s + AEndStr);
  return Join(wrapped, ASeparatorStr);
}

String TString::ConcatWithWildcard(const String& Target, const String& Source, const String& Wildcard) {
  return Target.empty() ? Source : Target + Wildcard + Source;
}

String TString::TagAdd(const String& ATag, const String& AString) {
  String tag = rtl::Trim(ATag);
  return u"<" + tag + u">" + rtl::Trim(AString) + u"</" + tag + u">";
}

bool TString::TaggedToString(const String& ATag, const String& ATaggedValue, String& AString) {
  String tag = rtl::Trim(ATag);
  String open = u"<" + tag + u">";
  AString.clear();
  size_t p = ATaggedValue.find(open);
  if (p == String::npos) return false;
  size_t start = p + open.size();
  size_t close = ATaggedValue.find(u"</" + tag + u">");
  if (close != String::npos && close >= start) AString = ATaggedValue.substr(start, close - start);
  return true;
}

String TString::EscapeString(const String& AStr) {
  String r;
  for (rtl::Char c : AStr)
    if (c == u'\'')
      r += u"''";
    else if (Contains(u"%-[]_", c))
      r += String(u"[") + c + u"]";
    else
      r += c;
  return r;
}

String TString::ReservationStatusToCSV(TReservationStatusSet AStatusSet) {
  return SetToCSV(AStatusSet);
}

String TString::ReservationTypeToCSV(TReservationTypeSet ATypeSet) {
  return SetToCSV(ATypeSet);
}

String TString::SmokerToStr(TSmokerStatus ASmoker) {
  switch (ASmoker) {
    case ssNotSmoker:
      return u"No";
    case ssSmoker:
      return u"Yes";
    default:
      return u"Unknown";
  }
}

TSmokerStatus TString::StrToSmoker(const String& AString) {
  if (rtl::SameText(AString, u"No")) return ssNotSmoker;
  if (rtl::SameText(AString, u"Yes")) return ssSmoker;
  return ssUnknown;
}

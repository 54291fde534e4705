#include "platform/dbx/OdbcDriver.h"

namespace dbx {
namespace {

// A value with a character that the connection string's grammar gives a meaning (or blanks at an
// end, which drivers trim) is written in braces with "}" doubled; any other value as it is, since
// not every driver takes the braces off (SQLite's does not).
String QuotedValue(const String& value) {
  bool braces = !value.empty() && (value.front() <= u' ' || value.back() <= u' ');
  for (rtl::Char c : value)
    if (c < u' ' || String(u"{};=()[],?*!@").find(c) != String::npos) braces = true;
  if (!braces) return value;
  String out = u"{";
  for (rtl::Char c : value) {
    out += c;
    if (c == u'}') out += c;
  }
  return out + u"}";
}

bool IsPlainKey(const String& key) {
  if (key.empty()) return false;
  for (rtl::Char c : key)
    if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
          c == u' '))
      return false;
  return true;
}

}  // namespace

String OdbcConnectionString(const TConnectParams& params) {
  static const struct {
    const char16_t* Param;
    const char16_t* Key;
  } known[] = {{u"Driver", u"DRIVER"},     {u"DSN", u"DSN"},       {u"HostName", u"SERVER"},
               {u"Database", u"DATABASE"}, {u"User_Name", u"UID"}, {u"Password", u"PWD"}};
  String out;
  for (const auto& [name, value] : params) {
    String key;
    for (const auto& k : known)
      if (rtl::SameText(name, k.Param)) key = k.Key;
    if (key.empty() && name.size() > 5 && rtl::SameText(name.substr(0, 5), u"ODBC.")) {
      key = name.substr(5);
      if (!IsPlainKey(key)) throw EDBXError(u"Invalid ODBC connection key '" + key + u"'");
    }
    if (key.empty()) continue;
    if (!out.empty()) out += u';';
    out += key + u'=' + QuotedValue(value);
  }
  return out;
}

}  // namespace dbx

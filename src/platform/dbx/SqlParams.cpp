/*
 * Rewrites :name parameters to "?" in one left-to-right pass while collecting each name in order.
 * Quoted text, bracketed names and comments are copied whole, so a colon inside them never starts
 * a parameter. DistinctParamNames then folds repeats, ignoring ASCII case.
 */
#include "platform/dbx/SqlParams.h"

namespace dbx {
namespace {

bool IsNameChar(rtl::Char c) {
  // Any char from 0xC0 up counts as a name char, so non-ASCII names pass.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c >= 0xC0;
}

// The end of a quoted part that starts at i with the opening character; a doubled closing
// character stays inside.
size_t SkipQuoted(const String& s, size_t i, rtl::Char close) {
  for (++i; i < s.size(); ++i) {
    if (s[i] != close) continue;
    // A doubled closing char is an escaped one, so 'it''s' is skipped as one quoted part.
    if (i + 1 < s.size() && s[i + 1] == close) {
      ++i;
      continue;
    }
    return i + 1;
  }
  // An unclosed quote runs to the end of the statement.
  return s.size();
}

size_t SkipBlockComment(const String& s, size_t i) {
  int depth = 0;
  while (i < s.size()) {
    if (s[i] == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
      ++depth;
      i += 2;
    } else if (s[i] == u'*' && i + 1 < s.size() && s[i + 1] == u'/') {
      i += 2;
      if (--depth == 0) return i;
    } else {
      ++i;
    }
  }
  return s.size();
}

}  // namespace

TParsedSql ParseSqlParams(const String& sql) {
  TParsedSql out;
  size_t i = 0;
  while (i < sql.size()) {
    rtl::Char c = sql[i];
    size_t end = i + 1;
    if (c == u'\'') {
      end = SkipQuoted(sql, i, u'\'');
    } else if (c == u'"') {
      end = SkipQuoted(sql, i, u'"');
    } else if (c == u'[') {
      end = SkipQuoted(sql, i, u']');
    } else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
      // The line break itself is not skipped; the next pass copies it.
      end = sql.find_first_of(u"\r\n", i);
      if (end == String::npos) end = sql.size();
    } else if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
      end = SkipBlockComment(sql, i);
    } else if (c == u':' && i + 1 < sql.size() && sql[i + 1] == u':') {
      // Both colons are copied together so the second cannot start a parameter: x::int stays as it
      // is.
      end = i + 2;
    } else if (c == u':' && i + 1 < sql.size() && IsNameChar(sql[i + 1])) {
      end = i + 1;
      while (end < sql.size() && IsNameChar(sql[end])) ++end;
      // "WHERE a = :Id OR b = :Id" gives Sql "WHERE a = ? OR b = ?" and Names {Id, Id}.
      out.Names.push_back(sql.substr(i + 1, end - i - 1));
      out.Sql += u'?';
      i = end;
      continue;
    }
    out.Sql.append(sql, i, end - i);
    i = end;
  }
  return out;
}

std::vector<String> DistinctParamNames(const TParsedSql& parsed) {
  std::vector<String> names;
  for (const String& n : parsed.Names) {
    bool seen = false;
    // Keeps the spelling of the first occurrence, so :Id followed by :ID gives {Id}.
    for (const String& m : names) seen = seen || rtl::SameText(m, n);
    if (!seen) names.push_back(n);
  }
  return names;
}

}  // namespace dbx

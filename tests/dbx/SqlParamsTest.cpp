/*
 * ParseSqlParams turns each colon-prefixed name into a "?" placeholder and lists the names in
 * order, repeats included. Colons inside single-quoted strings, double-quoted or bracketed names,
 * line comments and nested block comments stay as written, as do "::" and a colon followed by a
 * space. A name may start with a digit, as ":1st" shows. DistinctParamNames then keeps only the
 * first spelling of names that differ just in case.
 */
#include <gtest/gtest.h>

#include "platform/dbx/SqlParams.h"

namespace {

TEST(SqlParams, ColonNamesOutsideQuotesCommentsAndBrackets) {
  struct Case {
    const char16_t* sql;
    const char16_t* positional;
    std::vector<String> names;
  } cases[] = {
      {u"SELECT * FROM T WHERE A=:A AND B = :B_2", u"SELECT * FROM T WHERE A=? AND B = ?", {u"A", u"B_2"}},
      {u"WHERE IsNull(C, :C) = :C", u"WHERE IsNull(C, ?) = ?", {u"C", u"C"}},
      {u"SELECT ':x', \"a:b\", [c:d] FROM T WHERE E = :E",
       u"SELECT ':x', \"a:b\", [c:d] FROM T WHERE E = ?",
       {u"E"}},
      {u"SELECT 'it''s :x' + :Y", u"SELECT 'it''s :x' + ?", {u"Y"}},
      {u"/*TExtQuery.CreateSQL :no*/ SELECT :A -- :no\r\n, :B",
       u"/*TExtQuery.CreateSQL :no*/ SELECT ? -- :no\r\n, ?",
       {u"A", u"B"}},
      {u"/* outer /* inner :x */ still :y */ :Z", u"/* outer /* inner :x */ still :y */ ?", {u"Z"}},
      {u"SELECT * FROM ::fn_x(), [a]]:b] WHERE t = '12:30'",
       u"SELECT * FROM ::fn_x(), [a]]:b] WHERE t = '12:30'",
       {}},
      {u"VALUES (:1st, : x)", u"VALUES (?, : x)", {u"1st"}},
  };
  for (const auto& c : cases) {
    dbx::TParsedSql p = dbx::ParseSqlParams(c.sql);
    EXPECT_EQ(p.Sql, c.positional) << rtl::ToUtf8(c.sql);
    EXPECT_EQ(p.Names, c.names) << rtl::ToUtf8(c.sql);
  }
  // ":A :b :a :B :C" gives A, b, C, because ":a" and ":B" repeat earlier names when case is
  // ignored.
  EXPECT_EQ(dbx::DistinctParamNames(dbx::ParseSqlParams(u":A :b :a :B :C")),
            (std::vector<String>{u"A", u"b", u"C"}));
}

}  // namespace

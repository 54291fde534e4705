// The ODBC driver's generic paths against SQLite's ODBC driver through the driver manager.
#include <gtest/gtest.h>

#include "platform/dbx/OdbcDriver.h"
#include "platform/rtl/DateTime.h"
#include "support/TempDir.h"

namespace {

using dbx::TParamValue;
using rtl::Variant;

// Keys map to ODBC names. Values such as the password, holding ';', '=' or braces, are wrapped in
// braces with each closing brace doubled, so x};PWD=y;A={ becomes {x}};PWD=y;A={}. An
// ODBC.-prefixed key passes through without its prefix, the isolation key is dropped, and a
// prefixed key that itself contains '=' or ';' throws.
TEST(OdbcConnectionString, AValueThatCouldAddAKeyIsBraced) {
  dbx::TConnectParams params = {{u"Driver", u"FreeTDS"},
                                {u"HostName", u"SRV1"},
                                {u"Database", u"Hotel"},
                                {u"User_Name", u"sa"},
                                {u"Password", u"x};PWD=y;A={"},
                                {u"ODBC.Port", u"1433"},
                                {u"DevartSQLServer TransIsolation", u"dirtyread"}};
  EXPECT_EQ(dbx::OdbcConnectionString(params),
            u"DRIVER=FreeTDS;SERVER=SRV1;DATABASE=Hotel;UID=sa;PWD={x}};PWD=y;A={};Port=1433");
  EXPECT_EQ(
      dbx::OdbcConnectionString({{u"Driver", u"SQL Server Native Client 11.0"}, {u"Password", u" pw=1 "}}),
      u"DRIVER=SQL Server Native Client 11.0;PWD={ pw=1 }");
  EXPECT_THROW(dbx::OdbcConnectionString({{u"ODBC.PWD=x;A", u"1"}}), dbx::EDBXError);
}

class OdbcSqlite : public ::testing::Test {
 protected:
  // Skipped on Windows, and elsewhere when the SQLite3 driver isn't registered; otherwise each
  // test opens test.db in its own temporary directory.
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "SQLite's ODBC driver is tested natively only";
#else
    if (!dbx::OdbcDriverInstalled(u"SQLite3")) GTEST_SKIP() << "SQLite3 ODBC driver not registered";
    conn = Open(u"test.db");
#endif
  }

  // Database is the file's native path, converted back to a String.
  std::unique_ptr<dbx::TConnection> Open(const String& file) {
    return dbx::OdbcDriver().Connect(
        {{u"Driver", u"SQLite3"}, {u"Database", rtl::FromUtf8((dir.Native() / rtl::ToUtf8(file)).string())}});
  }

  // Reads the first cell of the first row of the first result set as a 64-bit count.
  int64_t Count(const String& table) {
    auto r = conn->Execute(u"SELECT COUNT(*) FROM " + table);
    return r.ResultSets.at(0).Rows.at(0).at(0).AsInt64();
  }

  TempDir dir;
  std::unique_ptr<dbx::TConnection> conn;
};

// Parameter names match case-insensitively (name binds :Name), and a repeated name binds every
// occurrence; the text containing quotes and a semicolon is stored verbatim, showing it is bound
// rather than spliced into the SQL. Row 8 leaves Amount unset and binds Name as null, and both
// read back as null.
TEST_F(OdbcSqlite, BoundValuesOfEveryKindComeBackTyped) {
  conn->Execute(
      u"CREATE TABLE Guest (Id INTEGER PRIMARY KEY, Name VARCHAR(40), Copy VARCHAR(40), Amount DOUBLE,"
      u" Born TIMESTAMP, Photo BLOB, Big BIGINT)");
  const rtl::TDateTime born = rtl::EncodeDateTime(1970, 5, 17, 8, 30, 15, 0);
  auto r = conn->Execute(
      u"INSERT INTO Guest (Id, Name, Copy, Amount, Born, Photo, Big) VALUES (:Id, :Name, :Name, :Amount, "
      u":Born, :Photo, :Big)",
      {TParamValue{u"Id", data::ftInteger, 7},
       TParamValue{u"name", data::ftString, u"Søren 'x'; DROP TABLE Guest; --"},
       TParamValue{u"Amount", data::ftFloat, 12.5},
       TParamValue{u"Born", data::ftDateTime, Variant::FromDate(born)},
       TParamValue{u"Photo", data::ftBlob, rtl::Bytes{0, 1, 255}},
       TParamValue{u"Big", data::ftLargeint, int64_t{9000000000}}});
  EXPECT_EQ(r.RowsAffected, 1);
  conn->Execute(
      u"INSERT INTO Guest (Id, Name) VALUES (:Id, :Name)",
      {TParamValue{u"Id", data::ftInteger, 8}, TParamValue{u"Name", data::ftString, Variant::Null()}});

  auto rows = conn->Execute(
      u"SELECT Id, Name, Copy, Amount, Born, Photo, Big FROM Guest WHERE Id >= :Min ORDER BY Id",
      {TParamValue{u"Min", data::ftInteger, 7}});
  ASSERT_EQ(rows.ResultSets.size(), 1u);
  const auto& rs = rows.ResultSets[0];
  ASSERT_EQ(rs.Rows.size(), 2u);
  EXPECT_EQ(rs.Columns[0].Name, u"Id");
  EXPECT_EQ(rs.Columns[0].DataType, data::ftInteger);
  EXPECT_EQ(rs.Columns[3].DataType, data::ftFloat);
  // A TIMESTAMP column reports ftTimeStamp even though its value was bound as ftDateTime.
  EXPECT_EQ(rs.Columns[4].DataType, data::ftTimeStamp);
  EXPECT_EQ(rs.Rows[0][0], Variant(7));
  EXPECT_EQ(rs.Rows[0][1], Variant(u"Søren 'x'; DROP TABLE Guest; --"));
  EXPECT_EQ(rs.Rows[0][2], rs.Rows[0][1]);  // a repeated name binds every occurrence
  EXPECT_EQ(rs.Rows[0][3], Variant(12.5));
  EXPECT_DOUBLE_EQ(rs.Rows[0][4].AsDateTime(), born);
  EXPECT_EQ(rs.Rows[0][5], Variant(rtl::Bytes{0, 1, 255}));
  EXPECT_EQ(rs.Rows[0][6].AsInt64(), 9000000000);
  EXPECT_TRUE(rs.Rows[1][1].IsNull());
  EXPECT_TRUE(rs.Rows[1][3].IsNull());
  EXPECT_EQ(Count(u"Guest"), 2);
}

// Rollback discards the insert and clears InTransaction; an update that matches no row reports 0
// rows affected.
TEST_F(OdbcSqlite, TransactionsCommitAndRollBack) {
  conn->Execute(u"CREATE TABLE T (A INTEGER)");
  conn->BeginTransaction();
  EXPECT_TRUE(conn->InTransaction());
  conn->Execute(u"INSERT INTO T (A) VALUES (1)");
  conn->Rollback();
  EXPECT_FALSE(conn->InTransaction());
  EXPECT_EQ(Count(u"T"), 0);
  conn->BeginTransaction();
  conn->Execute(u"INSERT INTO T (A) VALUES (2)");
  conn->Commit();
  EXPECT_EQ(Count(u"T"), 1);
  auto r = conn->Execute(u"UPDATE T SET A = 3 WHERE A = 99");
  EXPECT_EQ(r.RowsAffected, 0);
}

// The driver's own error text is kept inside the message; an unbound parameter and any statement
// after Close both throw.
TEST_F(OdbcSqlite, ServerErrorsKeepTheirText) {
  try {
    conn->Execute(u"SELECT * FROM Missing");
    FAIL() << "no error";
  } catch (const dbx::EDBXError& e) {
    EXPECT_NE(e.Message().find(u"no such table: Missing"), String::npos) << rtl::ToUtf8(e.Message());
  }
  EXPECT_THROW(conn->Execute(u"SELECT :Nobody"), dbx::EDBXError);  // no value for the parameter
  conn->Close();
  EXPECT_FALSE(conn->Connected());
  EXPECT_THROW(conn->Execute(u"SELECT 1"), dbx::EDBXError);
}

}  // namespace

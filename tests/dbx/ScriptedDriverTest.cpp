/*
 * Tests the scripted server: rules that answer statements with rows, counts or errors, its
 * built-in model of spid, trancount and server time, broken and refused connections, the problem
 * list of strict mode, and stored procedure calls. Each test starts from one connection opened by
 * the fixture, registers rules on the server before running statements, and then inspects the
 * statements the server recorded, each with its params.
 */
#include <gtest/gtest.h>

#include "platform/dbx/ScriptedDriver.h"

namespace {

using dbx::TParamValue;
using rtl::Variant;

class Scripted : public ::testing::Test {
 protected:
  dbx::TScriptedServer server;
  // This connection is the first one made, so its spid is 51.
  std::unique_ptr<dbx::TConnection> conn = server.Connect({{u"HostName", u"SRV1"}});
};

TEST_F(Scripted, RulesAnswerWithRowsCountsAndErrors) {
  server.Expect(u"SELECT Name, Nr FROM Customer WHERE Nr = :Nr")
      .Returns({u"Name", u"Nr"}, {{u"Hansen", 1}, {Variant::Null(), 2}});
  server.ExpectContaining(u"UPDATE Customer").ReturnsRowCount(3).Times(2);
  server.Expect(u"DELETE FROM Customer").Fails(u"Lock request time out period exceeded.", 1222);

  auto r = conn->Execute(u"SELECT Name, Nr FROM Customer WHERE Nr = :Nr",
                         {TParamValue{u"Nr", data::ftInteger, 12}});
  ASSERT_EQ(r.ResultSets.size(), 1u);
  EXPECT_EQ(r.ResultSets[0].Columns[0].DataType, data::ftString);
  EXPECT_EQ(r.ResultSets[0].Columns[1].DataType, data::ftInteger);
  EXPECT_TRUE(r.ResultSets[0].Rows[1][0].IsNull());
  EXPECT_EQ(conn->Execute(u"/*x*/UPDATE Customer SET A=1").RowsAffected, 3);
  EXPECT_EQ(conn->Execute(u"UPDATE Customer SET A=2").RowsAffected, 3);
  EXPECT_EQ(conn->Execute(u"UPDATE Customer SET A=3").RowsAffected, 0);  // used up: unexpected, empty answer
  try {
    conn->Execute(u"DELETE FROM Customer");
    FAIL();
  } catch (const dbx::EDBXError& e) {
    EXPECT_EQ(e.Message(), u"Lock request time out period exceeded.");
    EXPECT_EQ(e.NativeCode(), 1222);
  }
  // All five executions are recorded, including the failed and the unmatched one; ToText shows
  // each param with its value and type.
  ASSERT_EQ(server.Statements().size(), 5u);
  EXPECT_EQ(server.Statements()[0].ToText(),
            u"SELECT Name, Nr FROM Customer WHERE Nr = :Nr\n  :Nr = 12 (Integer)");
  EXPECT_EQ(server.Statements()[0].Params[0].Value, Variant(12));
}

// Spids count up from 51 per connection. Trancount is tracked per connection: BeginTransaction and
// BEGIN TRAN make 2, rolling back to a save point keeps 2, Commit takes off one, Rollback goes to
// zero, and Commit at zero throws native code 3902.
TEST_F(Scripted, ModelAnswersSpidTrancountAndServerTime) {
  auto second = server.Connect({});
  server.SetServerTime(rtl::EncodeDateTime(2024, 2, 29, 23, 59, 0, 0));
  auto value = [](dbx::TConnection& c, const String& sql) {
    return c.Execute(sql).ResultSets.at(0).Rows.at(0).at(0);
  };
  EXPECT_EQ(value(*conn, u"/*TSQLQuery.SetSPID*/SELECT @@spid"), Variant(51));
  EXPECT_EQ(value(*second, u"SELECT @@SPID"), Variant(52));
  EXPECT_DOUBLE_EQ(value(*conn, u"/*TSQLQuery.GetServerDateTime*/ SELECT getdate()").AsDateTime(),
                   rtl::EncodeDateTime(2024, 2, 29, 23, 59, 0, 0));
  conn->BeginTransaction();
  conn->Execute(u"BEGIN TRAN");
  conn->Execute(u"SAVE TRANSACTION Level0");
  conn->Execute(u"ROLLBACK TRANSACTION Level0");  // to the savepoint: still two
  EXPECT_EQ(value(*conn, u"SELECT @@trancount"), Variant(2));
  EXPECT_EQ(value(*second, u"SELECT @@trancount"), Variant(0));
  conn->Commit();
  EXPECT_EQ(value(*conn, u"SELECT @@trancount"), Variant(1));
  conn->Rollback();
  EXPECT_EQ(value(*conn, u"SELECT @@trancount"), Variant(0));
  try {
    conn->Commit();
    FAIL();
  } catch (const dbx::EDBXError& e) {
    EXPECT_EQ(e.NativeCode(), 3902);
  }
  EXPECT_FALSE(conn->InTransaction());
}

// BreaksConnection fails that statement and every later one on the same connection with a network
// error; BreakConnections breaks every open one, while a new connect still works until
// RefuseConnects. Four connect attempts, the fixture's included, leave three open: broken links
// still count as open, the refused one was never opened.
TEST_F(Scripted, ABrokenConnectionFailsFromThatStatementOn) {
  auto other = server.Connect({});
  server.Expect(u"SELECT 1").BreaksConnection();
  EXPECT_THROW(conn->Execute(u"SELECT 1"), dbx::EDBXError);
  try {
    conn->Execute(u"SELECT @@trancount");
    FAIL();
  } catch (const dbx::EDBXError& e) {
    EXPECT_NE(e.Message().find(u"General network error"), String::npos);
  }
  EXPECT_NO_THROW(other->Execute(u"SELECT @@trancount"));  // only that connection broke
  server.BreakConnections(u"Connection failure", 0);
  EXPECT_THROW(other->Execute(u"SELECT @@trancount"), dbx::EDBXError);
  auto fresh = server.Connect({});  // a reconnect gets a live link
  EXPECT_EQ(fresh->Execute(u"SELECT @@spid").ResultSets[0].Rows[0][0], Variant(53));
  server.RefuseConnects(u"Login failed for user 'sa'.", 18456);
  EXPECT_THROW(server.Connect({}), dbx::EDBXError);
  EXPECT_EQ(server.Connects().size(), 4u);
  EXPECT_EQ(server.OpenConnections(), 3);
}

// In strict mode an unmatched statement throws and is listed; Problems also lists rules with uses
// left, and Always needs one use before it stops being listed. The model's trancount query is
// never unexpected; once the remaining uses are made, only the unexpected statement is still
// listed.
TEST_F(Scripted, StrictModeFailsOnUnexpectedStatementsAndUnusedRules) {
  server.SetStrict(true);
  server.Expect(u"SET LOCK_TIMEOUT 2000").ReturnsRowCount(-1);
  server.Expect(u"SELECT 2").Times(2);
  server.Expect(u"SELECT 3").Always();
  conn->Execute(u"SET LOCK_TIMEOUT 2000");
  conn->Execute(u"SELECT 2");
  EXPECT_THROW(conn->Execute(u"SELECT 4"), dbx::EDBXError);
  EXPECT_NO_THROW(conn->Execute(u"SELECT @@trancount"));  // the model's statements are always known
  EXPECT_EQ(server.Problems(), (std::vector<String>{u"unexpected statement: SELECT 4",
                                                    u"unused rule: SELECT 2 (1 more expected)",
                                                    u"unused rule: SELECT 3 (1 more expected)"}));
  conn->Execute(u"SELECT 2");
  conn->Execute(u"SELECT 3");
  EXPECT_EQ(server.Problems().size(), 1u);
}

TEST_F(Scripted, StoredProcedureCallBindsInputsAndReadsOutputs) {
  // ExecProc sends one batch that declares the Output and Result variables, passes the inputs as
  // bound params and selects the outputs back; the selected row fills those params, and no result
  // set is returned. An input's value is bound unchanged, but a name holding '=' and ';' throws.
  server
      .Expect(
          u"DECLARE @Identity INT\n"
          u"DECLARE @Ret INT\n"
          u"EXEC @Ret = [dbo].[GetNextNumber] @TableName = :TableName, @Increase = :Increase, @Identity = "
          u"@Identity OUTPUT\n"
          u"SELECT @Identity AS [Identity], @Ret AS [Ret]")
      .Returns({u"Identity", u"Ret"}, {{1041, 0}});
  std::vector<dbx::TProcParam> params = {
      {u"TableName", data::ftString, 0, dbx::TParamDirection::Input, u"Invoice'; --"},
      {u"Increase", data::ftInteger, 0, dbx::TParamDirection::Input, 1},
      {u"Identity", data::ftInteger, 0, dbx::TParamDirection::Output, Variant::Null()},
      {u"Ret", data::ftInteger, 0, dbx::TParamDirection::Result, Variant::Null()},
  };
  auto r = conn->ExecProc(u"dbo", u"GetNextNumber", params);
  EXPECT_TRUE(r.ResultSets.empty());
  EXPECT_EQ(params[2].Value, Variant(1041));
  EXPECT_EQ(params[3].Value, Variant(0));
  EXPECT_EQ(server.Statements().back().Params[0].Value, Variant(u"Invoice'; --"));
  params[0].Name = u"x = 1; DROP TABLE y";
  EXPECT_THROW(conn->ExecProc(u"dbo", u"GetNextNumber", params), dbx::EDBXError);
}

}  // namespace

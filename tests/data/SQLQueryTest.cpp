/*
 * Runs the SQL query and stored-procedure datasets against a scripted server registered under the
 * driver name "Scripted". Each test scripts the statements it expects and their results, acts,
 * then inspects what the connection sent. The members are built in order: server, then the scope
 * tying the driver name to it, then the connection. The scope therefore exists before the
 * connection and is destroyed after it.
 */
#include <gtest/gtest.h>

#include "platform/data/SQLQuery.h"
#include "platform/data/SQLStoredProc.h"
#include "platform/dbx/ScriptedDriver.h"

namespace {

using rtl::Variant;

class SQLQueryTest : public ::testing::Test {
 protected:
  SQLQueryTest() {
    connection.SetDriverName(u"Scripted");
    connection.Params().Add(u"HostName=SRV1");
    connection.Params().Add(u"Password=a;b");
  }
  dbx::TScriptedServer server;
  dbx::TDriverScope scope{u"Scripted", server};
  data::TSQLConnection connection;
};

TEST_F(SQLQueryTest, OpensWithBoundParametersAndBuffersEveryRow) {
  server.Expect(u"SELECT Nr, Name FROM Customer\r\nWHERE Nr > :Nr OR Name = :Name\r\n")
      .Returns({u"Nr", u"Name"}, {{1, u"Hansen"}, {2, Variant::Null()}, {3, u"Ærø"}});
  data::TSQLQuery q;
  q.SetSQLConnection(&connection);
  q.SQL().Add(u"SELECT Nr, Name FROM Customer");
  q.SQL().Add(u"WHERE Nr > :Nr OR Name = :Name");
  // Parameters come from ":Name" markers in the text. ParamByName ignores case, since "nr" finds
  // Nr.
  ASSERT_EQ(q.Params().Count(), 2);
  q.ParamByName(u"nr").SetAsInteger(0);
  q.ParamByName(u"Name").SetAsString(u"x'; --");
  std::vector<std::string> events;
  q.AfterOpen = [&](data::TDataSet&) { events.push_back("AfterOpen"); };
  q.AfterScroll = [&](data::TDataSet&) { events.push_back("AfterScroll"); };
  q.Open();
  // Open fires AfterOpen and then AfterScroll for the first row.
  EXPECT_EQ(events, (std::vector<std::string>{"AfterOpen", "AfterScroll"}));
  EXPECT_TRUE(connection.Connected());  // connected on demand
  EXPECT_EQ(server.Connects()[0], (dbx::TConnectParams{{u"HostName", u"SRV1"}, {u"Password", u"a;b"}}));
  // The SQL lines are joined with CRLF, and the values travel beside the text with their types.
  // The quote in the Name value is never put into the statement.
  EXPECT_EQ(server.Statements()[0].ToText(),
            u"SELECT Nr, Name FROM Customer\r\nWHERE Nr > :Nr OR Name = :Name\r\n\n"
            u"  :Nr = 0 (Integer)\n  :Name = 'x'; --' (UnicodeString)");
  EXPECT_EQ(q.RecordCount(), 3);
  q.Last();
  EXPECT_EQ(q.FieldByName(u"Name").AsString(), u"Ærø");
  q.Prior();
  EXPECT_TRUE(q.FieldByName(u"Name").IsNull());
  EXPECT_EQ(q.FieldByName(u"Nr").DataType(), data::ftInteger);
  // The query's result is read-only, so Edit and Append throw.
  EXPECT_THROW(q.Edit(), data::EDatabaseError);  // read-only
  EXPECT_THROW(q.Append(), data::EDatabaseError);
  EXPECT_EQ(connection.DataSetCount(), 1);
  connection.Close();  // closing the connection closes its datasets
  EXPECT_FALSE(q.Active());
}

TEST_F(SQLQueryTest, ChangingTheTextKeepsTheValuesOfNamesStillThere) {
  data::TSQLQuery q;
  q.SetSQLConnection(&connection);
  q.SQL().Add(u"UPDATE T SET A = :A");
  q.ParamByName(u"A").SetAsCurrency(rtl::Currency::FromRaw(12345));
  q.Prepare();
  EXPECT_TRUE(q.Prepared());
  // Changing the text unprepares the query and parses the parameters again. A keeps its value and
  // currency type, B is added. ':C' inside quotes and :D after "--" are not parameters, which
  // gives a count of 2.
  q.SQL().Add(u"WHERE B = :B AND C = ':C' -- :D");
  EXPECT_FALSE(q.Prepared());
  ASSERT_EQ(q.Params().Count(), 2);
  EXPECT_EQ(q.ParamByName(u"A").DataType(), data::ftCurrency);
  EXPECT_THROW(q.ParamByName(u"C"), data::EDatabaseError);
  try {
    q.ExecSQL();  // B has no value
    FAIL();
  } catch (const data::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"No value for parameter 'B'");
  }
  // The missing value is caught before anything reaches the server.
  EXPECT_TRUE(server.Statements().empty());
  server.ExpectContaining(u"UPDATE T").ReturnsRowCount(3);
  q.ParamByName(u"B").Clear();  // an explicit NULL is a value
  // ExecSQL returns the row count the server reported.
  EXPECT_EQ(q.ExecSQL(), 3);
  const auto& sent = server.Statements().at(0);
  EXPECT_EQ(sent.Params.at(0).Value, Variant(rtl::Currency::FromRaw(12345)));
  EXPECT_TRUE(sent.Params.at(1).Value.IsNull());
}

TEST_F(SQLQueryTest, StatementsWithoutRowsAndServerErrors) {
  server.Expect(u"DELETE FROM T\r\n").ReturnsRowCount(2);
  server.Expect(u"SELECT * FROM Locked\r\n").Fails(u"Lock request time out period exceeded.", 1222);
  data::TSQLQuery q;
  q.SetName(u"Query1");
  q.SetSQLConnection(&connection);
  q.SQL().SetText(u"DELETE FROM T");
  try {
    // Open on a statement that returns no rows throws, with the component's name in front of the
    // message.
    q.Open();
    FAIL();
  } catch (const data::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Query1: Cursor not returned from Query");
  }
  q.SQL().SetText(u"SELECT * FROM Locked");
  try {
    q.Open();
    FAIL();
  } catch (const dbx::EDBXError& e) {
    EXPECT_EQ(e.Message(), u"Lock request time out period exceeded.");
    EXPECT_EQ(e.NativeCode(), 1222);
  }
  EXPECT_FALSE(q.Active());
  data::TSQLQuery unbound;
  // A query without a connection cannot open.
  EXPECT_THROW(unbound.Open(), data::EDatabaseError);
}

TEST_F(SQLQueryTest, StoredProcedureReadsItsParametersAndReturnsOutputs) {
  // The test ends by checking that the strict server recorded no problems.
  server.SetStrict(true);
  server.ExpectContaining(u"FROM INFORMATION_SCHEMA.PARAMETERS")
      .Returns({u"PARAMETER_NAME", u"DATA_TYPE", u"PARAMETER_MODE", u"CHARACTER_MAXIMUM_LENGTH"},
               {{u"@TableName", u"varchar", u"IN", 50},
                {u"@Increase", u"int", u"IN", Variant::Null()},
                {u"@Identity", u"int", u"INOUT", Variant::Null()}});
  server
      .Expect(
          u"DECLARE @Identity INT\n"
          u"SET @Identity = :Identity\n"
          u"EXEC [dbo].[GetNextNumber] @TableName = :TableName, @Increase = :Increase, @Identity = @Identity "
          u"OUTPUT\n"
          u"SELECT @Identity AS [Identity]")
      .Returns({u"Identity"}, {{1001}});
  connection.Open();
  data::TSQLStoredProc sp;
  sp.SetSQLConnection(&connection);
  sp.SetSchemaName(u"dbo");
  // Setting the name reads the parameter list from the schema view, and the procedure name is
  // passed as the second bound value of that query. INOUT becomes ptInputOutput.
  sp.SetStoredProcName(u"GetNextNumber");
  ASSERT_EQ(sp.Params().Count(), 3);
  EXPECT_EQ(server.Statements()[0].Params[1].Value, Variant(u"GetNextNumber"));
  EXPECT_EQ(sp.ParamByName(u"Identity").ParamType(), data::TParamType::ptInputOutput);
  sp.ParamByName(u"TableName").SetAsString(u"Invoice");
  sp.ParamByName(u"Increase").SetAsInteger(1);
  sp.ParamByName(u"Identity").Clear();
  // ExecProc declares the in-out parameter as a variable, executes with it as OUTPUT, and selects
  // it back. That returned row (1001) is copied into the parameter.
  sp.ExecProc();
  EXPECT_EQ(sp.ParamByName(u"Identity").AsInteger(), 1001);
  EXPECT_TRUE(server.Problems().empty());
}

}  // namespace

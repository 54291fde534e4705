/*
 * Tests the connection state over the ODBC driver against a scripted ODBC server. The areas
 * covered are login parameters, the defaults sent after connecting, the cached process id, one
 * transaction at a time with numbered savepoints, and reconnecting a broken link when the listener
 * allows it. Password masking in errors and choosing the driver name from probe callbacks are
 * checked as well. Opened sets up, connects and sends the explicit defaults, in that order. Tests
 * then compare the statements the server saw with the sql constants.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "classlib/SystemTL.h"
#include "dbaccess/DbAdaptDBX.h"
#include "dbaccess/DbUser.h"
#include "dbaccess/ScriptedStates.h"
#include "platform/data/SQLConnection.h"
#include "support/TempDir.h"

namespace {

using Sqls = std::vector<String>;

class Adapter : public ::testing::Test {
 protected:
  TScriptedOdbc odbc;
  dbx::TScriptedServer& server = odbc.Server;
  TReconnectListener listener;

  std::unique_ptr<TPSQLConnection> Opened(bool readOnly = false) {
    auto state = std::make_unique<TPSQLConnection>();
    rtl::TStringList params;
    params.SetText(u"HostName=[SRV1]\r\nDatabase=[Hotel]\r\nUser_Name=hotel\r\nPassword=p[1];x");
    state->SetupConnection(u"3", params, readOnly, 2000);
    state->SetConnected(true);
    state->SetExplicitDefaults();
    return state;
  }
};

TEST_F(Adapter, OpensWithTheUsersLoginAndSendsTheConnectionDefaults) {
  auto state = Opened();
  ASSERT_EQ(server.Connects().size(), 1u);
  const dbx::TConnectParams expected = {
      {u"HostName", u"SRV1"}, {u"Database", u"Hotel"}, {u"User_Name", u"hotel"}, {u"Password", u"p[1];x"}};
  EXPECT_EQ(server.Connects()[0], expected) << "brackets go from the names only, never from the password";
  EXPECT_EQ(state->SQLConnection()->ConnectionName(), u"3");
  EXPECT_EQ(state->SQLConnection()->DriverName(), u"ODBC");
  EXPECT_TRUE(state->Writeable());
  EXPECT_EQ(server.Sqls(), (Sqls{sql::Isolation, sql::LockTimeOut}));
  // The pairs are joined with ";", and the password pair, which itself contains ";", is quoted.
  EXPECT_EQ(state->ConnectString(), u"HostName=SRV1;Database=Hotel;User_Name=hotel;\"Password=p[1];x\"");

  EXPECT_EQ(state->SPID(), 51);
  EXPECT_EQ(state->SPID(), 51);
  EXPECT_EQ(state->GetServerDateTime(), rtl::EncodeDateTime(2024, 1, 15, 12, 0, 0, 0));
  EXPECT_EQ(state->TransactionCount(), 0);
  EXPECT_TRUE(state->IsAlive());
  // Two SPID calls send only one process-id query. TransactionCount and IsAlive each ask for the
  // transaction count.
  EXPECT_EQ(server.Sqls(), (Sqls{sql::Isolation, sql::LockTimeOut, sql::Spid, sql::ServerTime, sql::TranCount,
                                 sql::TranCount}))
      << "the process id is read once";

  state->SetConnected(false);
  server.ClearStatements();
  // A closed connection answers -1 and not alive without sending anything.
  EXPECT_EQ(state->TransactionCount(), -1);
  EXPECT_FALSE(state->IsAlive());
  EXPECT_TRUE(server.Sqls().empty()) << "a closed connection is not asked";
  state->SetConnected(true);
  EXPECT_EQ(state->SPID(), 52) << "closing forgets the process id";
}

TEST_F(Adapter, ATransactionAtATimeWithSavepointsInside) {
  auto state = Opened();
  server.ClearStatements();
  TNestedTransaction& nested = state->NestedTran();
  // NestedTran returns the same object on every call.
  EXPECT_EQ(&nested, &state->NestedTran());
  EXPECT_EQ(
      RaisedText([&] { nested.BeginTran(); }),
      u"TPDbxNestedTransaction.BeginTran: Begin Nested Transaction require State.InTransaction = true.");

  state->BeginTrans();
  // A second BeginTrans sends no second Begin, as the statement list below shows.
  state->BeginTrans();
  EXPECT_TRUE(state->InTransaction());
  nested.BeginTran();
  nested.BeginTran();
  nested.BeginTran();
  EXPECT_EQ(nested.Text(), u"Level0\r\nLevel1\r\nLevel2\r\n");
  nested.Rollback();
  EXPECT_EQ(nested.Text(), u"Level0\r\nLevel1\r\n");
  // Committing a savepoint only drops Level1 from the list and sends no statement.
  nested.Commit();
  EXPECT_EQ(nested.Text(), u"Level0\r\n");
  state->Commit();
  EXPECT_FALSE(state->InTransaction());
  const String save =
      u"/*TPDbxNestedTransaction.BeginTran*/IF (SELECT @@trancount) >= 1 Save Transaction Level";
  EXPECT_EQ(server.Sqls(),
            (Sqls{sql::Begin, save + u"0", save + u"1", save + u"2",
                  u"/* TPDbxNestedTransaction.Rollback*/DECLARE @Version VARCHAR(60), @IX INT\r"
                  u"SELECT @Version = @@version\rSELECT @IX =CHARINDEX('2000', @Version)\rIF @IX = 0\rBEGIN\r"
                  u"  IF (SELECT @@trancount) >= 1 AND XACT_STATE() <> -1 Rollback Transaction Level2\rEND\r"
                  u"  ELSE IF (SELECT @@trancount) >= 1 Rollback Transaction Level2",
                  sql::Commit}));

  server.ClearStatements();
  state->BeginTrans();
  state->SetLockTimeOut(500);
  state->RollBack();
  // The lock timeout is sent at once and is kept after the rollback.
  EXPECT_EQ(state->LockTimeOut(), 500);
  EXPECT_EQ(server.Sqls(),
            (Sqls{sql::Begin, u"/*TPSQLConnection.SetLockTimeOut*/SET LOCK_TIMEOUT 500", sql::Rollback}));
}

TEST_F(Adapter, ASavepointIsForgottenAlsoWhenItsRollbackFails) {
  auto state = Opened();
  state->BeginTrans();
  state->NestedTran().BeginTran();
  server.ExpectContaining(u"Rollback Transaction Level0").Fails(u"Cannot roll back Level0.", 6401);
  EXPECT_THROW(state->NestedTran().Rollback(), dbx::EDBXError);
  // The savepoint is removed even though its rollback statement failed.
  EXPECT_EQ(state->NestedTran().Count(), 0);
}

TEST_F(Adapter, TheReadOnlyStateRefusesToCommit) {
  auto state = Opened(true);
  EXPECT_FALSE(state->Writeable());
  state->BeginTrans();
  EXPECT_EQ(RaisedText([&] { state->Commit(); }),
            u"TPSQLConnection.Commit: You are not allowed to write to a ReadOnly connection!");
  // The refused commit leaves the transaction open and sends nothing.
  EXPECT_TRUE(state->InTransaction());
  EXPECT_EQ(server.Sqls().back(), sql::Begin) << "nothing is committed";
}

TEST_F(Adapter, ADeadConnectionAtCommitIsReopenedWithItsDefaultsAndReported) {
  auto state = Opened();
  state->BeginTrans();
  state->NestedTran().BeginTran();
  server.BreakConnections(u"Communication link failure", 11);
  server.ClearStatements();
  EXPECT_EQ(
      RaisedText([&] { state->Commit(); }),
      u"TPSQLConnection.StateTransactionEnd: Broken connection (Commit failed)Communication link failure");
  EXPECT_EQ(listener.Announced, 1);
  // After the failed Commit a transaction-count probe detects the dead link. The connection is
  // reopened, the listener is told once, and the defaults are sent again on the new process id 52.
  // The transaction and its savepoints are dropped, and the error names the operation.
  EXPECT_EQ(server.Sqls(), (Sqls{sql::Commit, sql::TranCount, sql::Isolation, sql::LockTimeOut}));
  EXPECT_EQ(server.Statements().back().Spid, 52) << "the defaults go to the new connection";
  EXPECT_FALSE(state->InTransaction());
  EXPECT_EQ(state->NestedTran().Count(), 0) << "the savepoints went with the transaction";
  EXPECT_EQ(state->SPID(), 52);
  state->BeginTrans();
  EXPECT_TRUE(state->InTransaction()) << "a new transaction can begin";
}

TEST_F(Adapter, AReconnectRefusedByTheListenersLeavesTheConnectionClosed) {
  auto state = Opened();
  state->BeginTrans();
  server.BreakConnections();
  listener.Allow = false;
  EXPECT_EQ(RaisedText([&] { state->Commit(); }),
            u"TPSQLConnection.Reconnect: Reconnect not allowed while NightAudit or Webupdate is running.");
  // When the listener refuses, the state stays closed and no server connection is left open.
  EXPECT_FALSE(state->Connected());
  EXPECT_EQ(server.OpenConnections(), 0);

  TPSQLConnection fresh;
  // A state that never connected has no reconnect permission, so Reconnect throws.
  EXPECT_FALSE(fresh.ReconnectAllowed());
  EXPECT_THROW(fresh.Reconnect(), EBrokenConnectionException);
}

TEST_F(Adapter, BeginOnADeadConnectionReconnectsOnceAndRetries) {
  auto state = Opened();
  server.BreakConnections();
  server.ClearStatements();
  state->BeginTrans();
  EXPECT_TRUE(state->InTransaction());
  // Begin fails on the dead link, the count probe confirms it, and the connection is reopened with
  // its defaults. Begin is then sent once more.
  EXPECT_EQ(server.Sqls(), (Sqls{sql::Begin, sql::TranCount, sql::Isolation, sql::LockTimeOut, sql::Begin}));

  server.Expect(sql::Rollback).Fails(u"The transaction ended in the trigger.", 3609);
  EXPECT_THROW(state->RollBack(), dbx::EDBXError) << "a live connection's failure is raised as it is";

  state->BeginTrans();
  server.Expect(sql::Begin).Fails(u"Lock request time out period exceeded.", 1222);
  state->RollBack();
  EXPECT_EQ(RaisedText([&] { state->BeginTrans(); }), u"Lock request time out period exceeded.");

  server.BreakConnections(u"Link gone", 11);
  state->Reconnect();
  state->BeginTrans();
  server.BreakConnections(u"Link gone", 11);
  // A break during a transaction turns RollBack into a broken-connection error and leaves no
  // transaction open.
  EXPECT_EQ(RaisedText([&] { state->RollBack(); }),
            u"TPSQLConnection.StateTransactionEnd: Broken connection (Rollback failed)Link gone");
  EXPECT_FALSE(state->InTransaction());
}

TEST_F(Adapter, NoPasswordInAFailedConnectsMessage) {
  server.RefuseConnects(u"Login failed for user 'hotel' with password 'p[1];x'.", 18456);
  // The password in the server's message is replaced by five asterisks.
  EXPECT_EQ(RaisedText([&] { Opened(); }), u"Login failed for user 'hotel' with password '*****'.");
}

TEST_F(Adapter, CancelIsRefused) {
  auto state = Opened();
  EXPECT_EQ(RaisedText([&] { state->Cancel(); }),
            u"TPSQLConnection.Cancel: Unsupported method. DBX does not support asynchronuos communication.");
}

TEST(ConnectionState, AnswersFromItsUserAndConnectionFile) {
  TempDir dir;
  dir.WriteFile(u"UserId.Sys", "[Database]\nServerName=SRV\nDatabaseName=[Hotel]\n[Service]\nPort=8080\n");
  TDbUserCollection users;
  TPSQLConnection state;
  EXPECT_EQ(state.Title(), u"");
  EXPECT_EQ(state.GetDatabaseName(), u"");
  EXPECT_EQ(state.GetServerName(), u"");
  // Without a user, every answer is empty, even where a default ("1") is given.
  EXPECT_EQ(state.GetServiceParam(u"Service", u"Port", u"1"), u"");

  state.SetDbUser(&rtl::TCollectionItem::Create<TDbUserSys>(users, dir.Join(u"UserId.Sys"), ptNormal));
  EXPECT_EQ(state.GetDatabaseName(), u"Hotel");
  EXPECT_EQ(state.GetServerName(), u"SRV");
  EXPECT_EQ(state.GetServiceParam(u"Service", u"Port", u"1"), u"8080");
  // A key missing from the user's file gives the caller's default.
  EXPECT_EQ(state.GetServiceParam(u"Service", u"Host", u"none"), u"none");

  state.SetDbUser(&rtl::TCollectionItem::Create<TDbUser>(users));
  EXPECT_EQ(state.GetServiceParam(u"Service", u"Port", u"1"), u"")
      << "a user from a connection string has no file";
}

TEST(NativeClient, TheLowestRegisteredVersionNamesTheDriver) {
  struct Case {
    std::set<int> installed;
    const char16_t* driver;
  } cases[] = {
      {{10, 11}, u"SQL Server Native Client 10.0"},
      {{11}, u"SQL Server Native Client 11.0"},
      {{20, 21}, u"SQL Server Native Client 20.0"},
      {{9, 21}, u""},
      {{}, u""},
  };
  for (const Case& c : cases) {
    std::vector<String> asked;
    // The probe starts at version 10.0 and the lowest installed version among those probed names
    // the driver. The cases show 20 among the probed versions, while 9 and 21 alone give an empty
    // name.
    String driver = TPSQLConnection::NativeClientFromRegistry([&](const String& key) {
      asked.push_back(key);
      for (int v : c.installed)
        if (key == u"SOFTWARE\\Microsoft\\Microsoft SQL Server Native Client " + rtl::IntToStr(v) + u".0")
          return true;
      return false;
    });
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(asked.front(), u"SOFTWARE\\Microsoft\\Microsoft SQL Server Native Client 10.0");
  }

  // Every probe succeeding gives the preferred name. Only that one missing gives the next
  // candidate, and none gives an empty name.
  EXPECT_EQ(TPSQLConnection::SqlServerOdbcDriver([](const String&) { return true; }), u"FreeTDS");
  EXPECT_EQ(TPSQLConnection::SqlServerOdbcDriver([](const String& d) { return d != u"FreeTDS"; }),
            u"ODBC Driver 18 for SQL Server");
  EXPECT_EQ(TPSQLConnection::SqlServerOdbcDriver([](const String&) { return false; }), u"");
}

TEST(NativeClient, TheDriverFoundAtStartIsEveryConnectionsDriver) {
  DbAdaptDBX::TUnitController::Initialization();
  const String found = TPSQLConnection::NativeClientDriver();
  // Initialization probes once and stores the result. Each new state takes it as its Driver
  // parameter, and Finalization clears it.
  EXPECT_EQ(found, TPSQLConnection::ProbeNativeClient());
  TPSQLConnection state;
  EXPECT_EQ(state.Params().Values(u"Driver"), found);
  DbAdaptDBX::TUnitController::Finalization();
  EXPECT_EQ(TPSQLConnection::NativeClientDriver(), u"");
}

}  // namespace

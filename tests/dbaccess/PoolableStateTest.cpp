/*
 * Tests the pool of database states: the shared read-only default state, named states taken from a
 * range or reserved, their announcement to broadcaster listeners, the transaction check on return,
 * dropping states that fail to connect or to be announced, closing range states idle too long,
 * states built from explicit metadata, Init from the file or a connection string, and the pool's
 * destroy message. The fixture writes a connection file, restarts the pool unit, installs a
 * scripted server as the ODBC driver, answers reconnect messages and records connected and
 * destroyed messages. The clock is fixed and moved by hand, so idle times are exact.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "classlib/Poolable.h"
#include "classlib/SystemTL.h"
#include "dbaccess/DbAdaptDBX.h"
#include "dbaccess/PoolableState.h"
#include "dbaccess/ScriptedStates.h"
#include "platform/data/SQLConnection.h"
#include "platform/os/Env.h"
#include "support/HostEnv.h"
#include "support/KeepingLog.h"
#include "support/TempDir.h"

namespace {

using Sqls = std::vector<String>;

// The host runs from a folder with the connection file; the clock stands where the test puts it.
class HostEnv : public ::HostEnv {
 public:
  using ::HostEnv::HostEnv;
  // Returns the field, which a test advances to age returned states.
  rtl::TDateTime Now() override { return now; }
  rtl::TDateTime now = rtl::EncodeDateTime(2026, 12, 15, 3, 0, 0, 0);
};

// Messages 41 and 42 as they arrive, with their Data.
struct TMessages {
  // The connected message stores the state before OnConnected runs, so a state asked for inside
  // the callback is recorded after the one being announced; the destroyed message keeps the raw
  // Data pointer for comparison with the pool's address.
  TMessages() {
    FObserver = GetBroadcaster()->CreateAttached([this](TqxObserver*, int Msg, void* Data) {
      if (Msg == BroadcastStateConnected) {
        connected.push_back(static_cast<TDbState*>(Data));
        if (OnConnected) OnConnected(*static_cast<TDbState*>(Data));
      }
      if (Msg == BroadcastStatePoolDestroyed) destroyed.push_back(Data);
    });
  }
  std::vector<TDbState*> connected;
  std::vector<void*> destroyed;
  // Runs inside the broadcast, so an exception it throws reaches the code that asked the pool for
  // the state.
  std::function<void(TDbState&)> OnConnected;

 private:
  std::unique_ptr<TqxObserver> FObserver;
};

class StatePool : public ::testing::Test {
 protected:
  // The connection file exists before any state is asked for, and the pool unit starts from a
  // fresh initialization.
  StatePool() {
    WriteConnectionFile(u"Hotel");
    Poolable::TUnitController::Initialization();
  }
  // Finalizing and then initializing again leaves the unit running and empty for whatever test
  // runs next.
  ~StatePool() override {
    Poolable::TUnitController::Finalization();
    Poolable::TUnitController::Initialization();
  }
  // Rewriting the file mid-test changes only the database name; the password ends in a bracket,
  // which later checks show survives in params and is masked in errors.
  void WriteConnectionFile(const String& database) {
    dir.WriteFile(u"UserId.Sys", "[Database]\nServerName=[SRV1]\nDatabaseName=" + rtl::ToUtf8(database) +
                                     "\nUserName=hotel\nPassWord=s3cret]\n");
  }
  TStateCollection& Pool() { return *GetStateCollection(); }
  // Reserved asks for an exclusive named state; otherwise the name is served from the range of
  // shared states.
  TDbState& Named(const String& name, bool reserved) { return Pool().Get(name, reserved, daptDbx); }

  TempDir dir;
  HostEnv env{dir};
  os::EnvScope scope{env};
  TScriptedOdbc odbc;
  // A reference into odbc, which is declared first and so outlives it.
  dbx::TScriptedServer& server = odbc.Server;
  TReconnectListener listener;
  TMessages messages;
};

// Asking twice gives the same object, opened on the first request.
TEST_F(StatePool, TheDefaultStateIsOneSharedReadOnlyConnection) {
  TDbState& state = Pool().Get(daptDbx);
  EXPECT_EQ(&Pool().Get(daptDbx), &state);
  EXPECT_EQ(state.Title(), u"ReadOnlyState");
  EXPECT_EQ(state.ClassName(), u"TPSQLConnection");
  EXPECT_FALSE(state.Writeable());
  EXPECT_TRUE(state.Connected());
  EXPECT_EQ(state.DbUser(), Pool().DBUserList()->CurrentDbUser());
  EXPECT_EQ(server.Connects().size(), 1u);
  // Opening a connection sends exactly the isolation and lock timeout defaults.
  EXPECT_EQ(server.Sqls(), (Sqls{sql::Isolation, sql::LockTimeOut}));
  // The connection is named after its pool item's ID.
  EXPECT_EQ(state.SQLConnection()->ConnectionName(), rtl::IntToStr(state.PoolStateItem()->ID()));
  // The brackets around the file's server name are stripped in the state's params.
  EXPECT_EQ(state.Params().Values(u"HostName"), u"SRV1");
  EXPECT_EQ(state.Params().Values(u"Password"), u"s3cret]");
  EXPECT_EQ(state.Params().IndexOfName(u"DbAccessProvider"), -1);
  EXPECT_TRUE(messages.connected.empty()) << "the default state is not announced";
}

TEST_F(StatePool, NamesDecideWhichConnectionIsLentAndWhichIsAnnounced) {
  struct Request {
    const char16_t* name;
    bool reserved;
  };
  // Each case takes a first state, optionally returns it, takes a second and checks identity,
  // announcements and title. For 'range while lent', A is still out, so a second A is opened and
  // both are announced: 2. With database msdb nothing is announced. In single-user mode the second
  // request gets the first state back, titled SingleUserMode_Hotel, and nothing is announced.
  struct Case {
    const char* what;
    const char16_t* database;
    bool singleUserMode;
    Request first;
    bool returned;
    Request second;
    bool same;
    size_t announced;
    const char16_t* title;  // of the second state
  } cases[] = {
      {"range taken again", u"Hotel", false, {u"A", false}, true, {u"B", false}, true, 1, u"B"},
      {"range while lent", u"Hotel", false, {u"A", false}, false, {u"A", false}, false, 2, u"A"},
      {"reserved returned", u"Hotel", false, {u"X", true}, true, {u"X", true}, true, 1, u"X"},
      {"other reserved", u"Hotel", false, {u"X", true}, true, {u"Y", true}, false, 2, u"Y"},
      {"range beside reserved", u"Hotel", false, {u"X", true}, true, {u"A", false}, false, 2, u"A"},
      {"msdb", u"msdb", false, {u"A", false}, false, {u"X", true}, false, 0, u"X"},
      {"single user", u"Hotel", true, {u"X", true}, false, {u"A", false}, true, 0, u"SingleUserMode_Hotel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restarting the unit gives each case an empty pool.
    Poolable::TUnitController::Finalization();
    Poolable::TUnitController::Initialization();
    messages.connected.clear();
    WriteConnectionFile(c.database);
    Pool().SetSingleUserMode(c.singleUserMode);
    TDbState& first = Named(c.first.name, c.first.reserved);
    if (c.returned) Pool().Return(first);
    TDbState& second = Named(c.second.name, c.second.reserved);
    EXPECT_EQ(&first == &second, c.same);
    EXPECT_EQ(messages.connected.size(), c.announced);
    EXPECT_EQ(second.Title(), c.title);
    // Every named state is writeable, unlike the default one.
    EXPECT_TRUE(second.Writeable());
    EXPECT_TRUE(second.Connected());
  }
}

TEST_F(StatePool, AReservedStateIsExclusiveUntilItIsReturned) {
  TDbState& state = Named(u"NightAuditConnection", true);
  // Asking again while the state is lent raises; the message prints the params with the password
  // masked.
  const String refused = RaisedText([&] { Named(u"NightAuditConnection", true); });
  EXPECT_EQ(refused.substr(0, 70), u"TPoolableCollection.Get: TPoolMetaSingleton.IndexOf Reserved item in u");
  EXPECT_NE(refused.find(u"Password=*****"), String::npos);
  EXPECT_EQ(refused.find(u"s3cret"), String::npos);
  Pool().Return(state);
  EXPECT_EQ(&Named(u"NightAuditConnection", true), &state);
  // Returning and retaking reuses the same state, so the pool holds one item.
  EXPECT_EQ(Pool().Count(), 1);
}

TEST_F(StatePool, ANamedStateIsConnectedNestedAndGivenBack) {
  TDbState& state = Named(u"NightAuditConnection", true);
  EXPECT_EQ(messages.connected, (std::vector<TDbState*>{&state}));
  state.BeginTrans();
  state.NestedTran().BeginTran();
  state.NestedTran().Commit();
  // A nested commit doesn't end the outer transaction, so the return is refused while it is still
  // open.
  EXPECT_EQ(
      RaisedText([&] { Pool().Return(state); }),
      u"TStateCollection.Return: You cannot drop a state (NightAuditConnection) which is in a transaction!");
  state.Commit();
  Pool().Return(state);
  // The nested begin becomes a save point only when @@trancount is at least 1.
  EXPECT_EQ(server.Sqls(),
            (Sqls{sql::Isolation, sql::LockTimeOut, sql::Begin,
                  u"/*TPDbxNestedTransaction.BeginTran*/IF (SELECT @@trancount) >= 1 Save Transaction Level0",
                  sql::TranCount, sql::Commit}));
  // Return clears InUse.
  EXPECT_FALSE(state.PoolStateItem()->PoolMeta().InUse());

  // Clearing the recorded statements makes the silence of the retake checkable.
  server.ClearStatements();
  EXPECT_EQ(&Named(u"NightAuditConnection", true), &state);
  EXPECT_TRUE(server.Sqls().empty()) << "a pooled state is handed out as it is";
  // Still one connect, so the pooled connection is reused.
  EXPECT_EQ(server.Connects().size(), 1u);
}

// Once the link is broken, a state still in its transaction can be returned, where an intact one
// would be refused.
TEST_F(StatePool, AStateWhoseConnectionBrokeCanBeReturnedInItsTransaction) {
  TDbState& state = Named(u"X", true);
  state.BeginTrans();
  server.BreakConnections();
  Pool().Return(state);
  EXPECT_FALSE(state.PoolStateItem()->PoolMeta().InUse());
}

TEST_F(StatePool, AStateThatCannotConnectLeavesThePool) {
  // The third argument lets two connects fail, so the reserved and the default request both fail
  // and later ones succeed.
  server.RefuseConnects(u"Login failed for user 'hotel'.", 18456, 2);
  EXPECT_EQ(RaisedText([&] { Named(u"NightAuditConnection", true); }), u"Login failed for user 'hotel'.");
  EXPECT_EQ(RaisedText([&] { Pool().Get(daptDbx); }), u"Login failed for user 'hotel'.");
  EXPECT_EQ(Pool().Count(), 0);
  TDbState& state = Named(u"NightAuditConnection", true);
  EXPECT_TRUE(state.Connected()) << "the reserved name can be had again";
  EXPECT_TRUE(Pool().Get(daptDbx).Connected()) << "the default state is never handed out unopened";
  // Only the successful reserved state is announced; the default state never is.
  EXPECT_EQ(messages.connected.size(), 1u);
}

// A throw from the listener propagates out of the request; the state is dropped with its
// connection, and the name can be reserved again once the listener stops throwing.
TEST_F(StatePool, AStateWhoseAnnouncementFailsLeavesThePool) {
  messages.OnConnected = [](TDbState&) { throw rtl::Exception(u"log-in row not written"); };
  const String failure = RaisedText([&] { Named(u"PersonnelLogInfo_SaveToDb", true); });
  EXPECT_NE(failure.find(u"log-in row not written"), String::npos);
  EXPECT_EQ(Pool().Count(), 0);
  EXPECT_EQ(server.OpenConnections(), 0);
  messages.OnConnected = nullptr;
  EXPECT_EQ(Named(u"PersonnelLogInfo_SaveToDb", true).Title(), u"PersonnelLogInfo_SaveToDb");
}

// The listener takes and returns a reserved state while A's announcement is still running; the
// pool ends with both states.
TEST_F(StatePool, AListenerOfTheAnnouncementMayAskThePoolForAnotherState) {
  TDbState* inner = nullptr;
  messages.OnConnected = [&](TDbState& state) {
    if (state.Title() != u"A") return;
    inner = &Named(u"PersonnelLogInfo_SaveToDb", true);
    Pool().Return(*inner);
  };
  TDbState& outer = Named(u"A", false);
  ASSERT_NE(inner, nullptr);
  EXPECT_NE(inner, &outer);
  EXPECT_EQ(Pool().Count(), 2);
  EXPECT_EQ(messages.connected, (std::vector<TDbState*>{&outer, inner}));
}

TEST_F(StatePool, RangeStatesUnusedForMoreThanHalfAnHourAreClosed) {
  TDbState& reserved = Named(u"R", true);
  TDbState& a = Named(u"A", false);
  TDbState& b = Named(u"B", false);
  TDbState& c = Named(u"C", false);
  const rtl::TDateTime t0 = env.now;
  Pool().Return(reserved);
  Pool().Return(a);
  // The clock moves only between returns, so each state is stamped with its own return time: R and
  // A at t0, B one minute later, C at 31 minutes.
  env.now = t0 + rtl::EncodeTime(0, 1, 0, 0);
  Pool().Return(b);
  env.now = t0 + rtl::EncodeTime(0, 31, 0, 0);
  Pool().Return(c);
  ASSERT_EQ(Pool().Count(), 3) << "A (31 minutes) went; B (30 minutes), C and the reserved R stay";
  // The surviving items keep their order, R before B.
  EXPECT_EQ(&static_cast<TStateItem&>(Pool().Items(0)).DBState(), &reserved);
  EXPECT_EQ(&static_cast<TStateItem&>(Pool().Items(1)).DBState(), &b);
  // Three links remain open, so dropping A's state also closed its connection.
  EXPECT_EQ(server.OpenConnections(), 3);
}

TEST_F(StatePool, AProviderWithoutStateIsRefused) {
  // Ado has no state type, so creation fails before any connect.
  EXPECT_EQ(RaisedText([&] { Pool().Get(u"X", true, daptAdo); }),
            u"TStateItem.Create: The database access provider 'Ado' has no connection state.");
  EXPECT_EQ(Pool().Count(), 0);
  EXPECT_TRUE(server.Connects().empty());
}

TEST_F(StatePool, AStateForAGivenMetaConnectsAsItsUser) {
  // Reserve builds a meta with its own title, server, bracketed database and login; the state
  // connects as a second user added to the list, with the brackets stripped from the database sent
  // to the driver. The last Get argument decides announcement: false here, true for the writer;
  // every Read meta for the same login shares one state titled ReadOnly.
  TDbState& state =
      Pool().Get(TStateCollection::Reserve(u"Other", u"SRV2", u"[Archive]", u"u", u"p"), daptDbx, false);
  EXPECT_EQ(state.Title(), u"Other");
  EXPECT_EQ(state.GetDatabaseName(), u"Archive");
  EXPECT_EQ(Pool().DBUserList()->Count(), 2) << "the file's user and the meta's";
  EXPECT_EQ(server.Connects().back()[1], (std::pair<String, String>{u"Database", u"Archive"}));
  EXPECT_TRUE(messages.connected.empty()) << "not asked to announce it";

  TDbState& writer =
      Pool().Get(TStateCollection::Write(u"Copy", u"SRV2", u"[Archive]", u"u", u"p"), daptDbx, true);
  EXPECT_EQ(messages.connected, (std::vector<TDbState*>{&writer}));
  TDbState& reader = Pool().Get(TStateCollection::Read(u"SRV2", u"[Archive]", u"u", u"p"), daptDbx, true);
  EXPECT_EQ(&Pool().Get(TStateCollection::Read(u"SRV2", u"[Archive]", u"u", u"p"), daptDbx, true), &reader);
  EXPECT_EQ(reader.Title(), u"ReadOnly");
  EXPECT_TRUE(reader.Writeable()) << "only ReadOnlyState is read-only";
}

TEST_F(StatePool, AnItemForAnotherDatabaseThanTheCurrentUsersIsRefused) {
  // After Init selects the file's user, a meta whose host differs is refused; the message shows
  // the user's host still bracketed.
  Pool().Init(ptNormal, String(), String());
  std::unique_ptr<TPoolMeta> meta = TStateCollection::Reserve(u"X", u"SRV9", u"Hotel", u"u", u"p");
  meta->Params().Add(u"DbAccessProvider=Dbx");
  EXPECT_EQ(RaisedText([&] { rtl::TCollectionItem::Create<TStateItem>(Pool(), std::move(meta)); }),
            u"TStateItem.Create: DbUser at current index does not mach metadata (Meta: Host=SRV9; Db=Hotel; "
            u"DbUser: Index=0; Host=[SRV1]; Db=Hotel)");
  EXPECT_EQ(Pool().Count(), 0);
}

TEST_F(StatePool, InitReadsTheFileOnceOrTakesAConnectionString) {
  TKeepingLog log(true);
  // A second Init without a connection string neither rereads the file nor logs again.
  Pool().Init(ptNormal, String(), String());
  Pool().Init(ptNormal, String(), String());
  ASSERT_EQ(Pool().DBUserList()->Count(), 1);
  ASSERT_EQ(log.posted.size(), 2u) << "where the file was found, and what it says";
  TParameterList& entry = log.Parameters(1);
  EXPECT_EQ(entry.Text, u"TStateCollection.Init");
  EXPECT_EQ(entry.ParamNameArray, (TParamNameArray{u"ServerName", u"DatabaseName"}));
  EXPECT_EQ(entry.ConstArray[0].As<String>(), u"SRV1");
  EXPECT_EQ(entry.ConstArray[1].As<String>(), u"Hotel");

  // A connection string is split on semicolons into a new current user; everything after the first
  // '=' stays in the value, and nothing is logged.
  Pool().Init(ptNormal, String(), u"HostName=SRV2;Database=Other db;Password=a=b");
  ASSERT_EQ(Pool().DBUserList()->Count(), 2);
  EXPECT_EQ(Pool().DBUserList()->CurrentDbUser()->Params().Text(),
            u"HostName=SRV2\r\nDatabase=Other db\r\nPassword=a=b\r\n");
  EXPECT_EQ(log.posted.size(), 2u);
}

TEST_F(StatePool, WithoutConnectionFileNothingIsPooled) {
  std::filesystem::remove(dir.Native() / "UserId.Sys");
  // Without the file, the search error reaches the caller, and neither states nor users are
  // created.
  EXPECT_EQ(RaisedText([&] { Named(u"X", true); }).substr(0, 47),
            u"TDbUserSys.Create.GetDbUserFilePath: UserID.sys");
  EXPECT_EQ(Pool().Count(), 0);
  EXPECT_EQ(Pool().DBUserList()->Count(), 0);
}

TEST_F(StatePool, ItsEndIsAnnouncedWhileTheBroadcasterRuns) {
  TStateCollection* pool = &Pool();
  Named(u"X", true);
  // Destroying the pool broadcasts its address as the destroyed message while the observer is
  // still attached, and closes every connection.
  GetPool()->Destroy();
  EXPECT_EQ(messages.destroyed, (std::vector<void*>{pool}));
  EXPECT_EQ(server.OpenConnections(), 0);
}

}  // namespace

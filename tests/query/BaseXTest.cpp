/*
 * Tests lending database states by name through TXState: Get hands out a pooled state, optionally
 * beginning a transaction, and reserves its name, while Drop commits or rolls back and gives the
 * state back or keeps it lent. A scripted pool and server record every SQL statement; Taken
 * returns those sent since its last call, so tests also call it just to discard earlier ones.
 * Later tests cover TBaseQuery on the read-only default state or a lent one, identity and row
 * count reads, a refused state switch, and TValidateDataSet's error entries.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "classlib/FileLog.h"
#include "classlib/SystemTL.h"
#include "dbaccess/BaseX.h"
#include "platform/data/Provider.h"
#include "platform/data/SQLConnection.h"
#include "query/QueryTestUtil.h"
#include "query/ScriptedPool.h"

namespace {

using Sqls = std::vector<String>;
const Sqls kConnect = {sql::Isolation, sql::LockTimeOut};
const String kNight = u"NightAuditConnection";

// Each test gets a fresh scripted pool, and server names its scripted server, whose expectations
// and broken connections the tests control.
class LentStates : public ::testing::Test {
 protected:
  TScriptedPool pool;
  dbx::TScriptedServer& server = pool.Server;
};

TEST_F(LentStates, GetBeginsAndDropCommitsRollsBackOrKeeps) {
  struct Case {
    const char* what;
    bool commit;
    bool keep;
    Sqls drop;       // what Drop sends
    bool lentAfter;  // a second Get of the reserved name is refused
  };
  const Case cases[] = {
      {"commit and give back", true, false, {sql::TranCount, sql::Commit}, false},
      {"roll back and give back", false, false, {sql::TranCount, sql::Rollback}, false},
      {"commit and keep", true, true, {sql::TranCount, sql::Commit}, true},
  };
  for (const auto& c : cases) {
    // Every round gets the same pooled state back, so only one connection is made, as the final
    // check asserts.
    TDbState* state = TXState::Get(kNight, nullptr, true, true);
    ASSERT_TRUE(state->InTransaction()) << c.what;
    EXPECT_EQ(state->Title(), kNight);
    pool.Taken();
    // Drop asks for the transaction count before committing or rolling back.
    TXState::Drop(state, c.commit, c.keep);
    EXPECT_EQ(pool.Taken(), c.drop) << c.what;
    EXPECT_FALSE(state->InTransaction()) << c.what;
    // A kept state stays reserved under its name: another Get raises until a plain Drop gives it
    // back.
    if (c.lentAfter) {
      EXPECT_THROW(TXState::Get(kNight, nullptr, true, true), rtl::Exception) << c.what;
      TXState::Drop(state, false, false);
    }
    EXPECT_EQ(TXState::Get(kNight, nullptr, false, true), state) << c.what;
    TXState::Drop(state, false, false);
  }
  EXPECT_EQ(server.Connects().size(), 1u);
}

TEST_F(LentStates, TheFirstGetConnectsAndASecondBorrowerIsRefused) {
  TDbState* state = TXState::Get(kNight, nullptr, true, true);
  // The first Get connects, so isolation level and lock timeout are set before Begin.
  EXPECT_EQ(pool.Taken(), (Sqls{sql::Isolation, sql::LockTimeOut, sql::Begin}));
  String refused = RaisedMessage([&] { TXState::Get(kNight, nullptr, true, true); });
  EXPECT_NE(refused.find(kNight), String::npos) << rtl::ToUtf8(refused);
  TXState::Drop(state, false, false);
}

TEST_F(LentStates, ALeftoverTransactionIsLoggedAndRolledBack) {
  struct TKeepingLog : TFileLog {
    std::vector<String> entries;
    void Post(TLogEntryType, int, std::unique_ptr<TLogMessage> AEntry) override {
      entries.push_back(static_cast<TParameterList&>(*AEntry).Text);
    }
  } log;
  TDbState* state = TXState::Get(kNight, nullptr, true, true);
  pool.Taken();
  // The global log points at the local collector only for this call and is cleared before the
  // collector goes out of scope.
  FileLogInstance = &log;
  // Passing a state still in a transaction returns that same state after logging it, rolling back
  // and beginning anew.
  EXPECT_EQ(TXState::Get(kNight, state, true, true), state);
  FileLogInstance = nullptr;
  EXPECT_EQ(pool.Taken(), (Sqls{sql::Rollback, sql::Begin}));
  EXPECT_TRUE(state->InTransaction());
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0], u"TXState.Get State.InTransaction discovered, should not be possible!");
  TXState::Drop(state, false, false);
}

TEST_F(LentStates, AStateThatCannotBeginIsGivenBack) {
  // The scripted server fails the next Begin with this message and error number.
  server.Expect(sql::Begin).Fails(u"The server is paused.", 17142);
  EXPECT_EQ(RaisedMessage([&] { TXState::Get(kNight, nullptr, true, true); }), u"The server is paused.");
  TDbState* state = TXState::Get(kNight, nullptr, true, true);  // not left lent
  EXPECT_TRUE(state->InTransaction());
  TXState::Drop(state, false, false);
}

TEST_F(LentStates, CommitOnADeadConnectionRaisesAndStillGivesTheStateBack) {
  TDbState* state = TXState::Get(kNight, nullptr, true, true);
  // Every open connection is marked dead, so the commit inside Drop fails.
  server.BreakConnections();
  try {
    TXState::Drop(state, true, false);
    ADD_FAILURE() << "no exception";
  } catch (const EBrokenConnectionException& e) {
    EXPECT_EQ(e.Message(), u"TXState.Drop: Broken connection (Commit failed)");
  }
  // Rolling back a dead connection sends nothing; the state is back in the pool.
  TDbState* again = TXState::Get(kNight, nullptr, false, true);
  EXPECT_EQ(again, state);
  pool.Taken();
  TXState::Drop(again, false, false);
}

TEST_F(LentStates, TheDefaultStateIsNeverDropped) {
  TDbState* shared = TXState::GetDefaultState();
  // Dropping the shared default state, or a null pointer, in any combination sends nothing and
  // leaves it in place.
  EXPECT_EQ(shared->Title(), u"ReadOnlyState");
  pool.Taken();
  for (bool commit : {true, false})
    for (bool keep : {true, false}) TXState::Drop(shared, commit, keep);
  TXState::Drop(nullptr, true, false);
  EXPECT_EQ(pool.Taken(), Sqls{});
  EXPECT_EQ(TXState::GetDefaultState(), shared);
}

// A query published through a provider.
class TProvidedQuery : public TBaseQuery {
 public:
  // The provider is constructed with this query and given it as its data set, and the state is set
  // again once the provider exists so its read-only option follows the current state.
  explicit TProvidedQuery(TDbState* AState) : TBaseQuery(nullptr, AState) {
    auto* provider = new data::TDataSetProvider(this);
    provider->SetDataSet(this);
    SetProvider(provider);
    SetState(State());
  }
  bool ReadOnly() const { return (Provider()->Options() & data::poReadOnly) != 0; }
};

TEST_F(LentStates, BaseQueryOnTheDefaultOrAGivenState) {
  TBaseQuery shared;
  EXPECT_EQ(shared.State()->Title(), u"ReadOnlyState");
  // On the shared default state a query reports no metadata; on a lent state it does.
  EXPECT_FALSE(shared.GetMetadata());
  TDbState* state = TXState::Get(kNight, nullptr, false, true);
  TProvidedQuery provided(TXState::GetDefaultState());
  // The provider is read-only on the default state, not on a lent one, and switching back restores
  // it.
  EXPECT_TRUE(provided.ReadOnly());
  provided.SetState(state);
  EXPECT_FALSE(provided.ReadOnly());
  provided.SetState(TXState::GetDefaultState());
  EXPECT_TRUE(provided.ReadOnly());
  TBaseQuery own(nullptr, state);
  EXPECT_EQ(own.State(), state);
  EXPECT_EQ(own.SQLConnection(), state->SQLConnection());
  EXPECT_TRUE(own.GetMetadata());
  shared.SetState(state);
  EXPECT_TRUE(shared.GetMetadata());
  // A null state clears State but keeps the previous connection.
  shared.SetState(nullptr);
  EXPECT_EQ(shared.State(), nullptr);
  EXPECT_EQ(shared.SQLConnection(), state->SQLConnection());
  TXState::Drop(state, false, false);
}

TEST_F(LentStates, IdentityAndRowCountAreReadOnTheSameConnection) {
  TDbState* state = TXState::Get(kNight, nullptr, false, true);
  TBaseQuery q(nullptr, state);
  pool.Taken();
  server.Expect(u"/*TBaseQuery.GetIdentity*/ SELECT @@Identity\r\n").Returns({u""}, {{rtl::Variant(41)}});
  server.Expect(u"/*TBaseQuery.GetIdentity*/ SELECT @@Identity\r\n").Returns({u""}, {{rtl::Variant::Null()}});
  server.Expect(u"/*TBaseQuery.GetRowCount*/ SELECT @@rowcount\r\n").Returns({u""}, {{rtl::Variant(0)}});
  int32_t value = -5;
  EXPECT_TRUE(q.GetIdentity(value));
  EXPECT_EQ(value, 41);
  // A Null identity returns false and sets the value to 0.
  EXPECT_FALSE(q.GetIdentity(value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(q.GetRowCount(value));
  EXPECT_EQ(value, 0);
  // Each recorded statement ran under the first one's Spid, so all three reads shared one
  // connection.
  for (const auto& s : server.Statements()) EXPECT_EQ(s.Spid, server.Statements()[0].Spid);
  server.Expect(u"/*TBaseQuery.GetRowCount*/ SELECT @@rowcount\r\n").Fails(u"Gone.", 1);
  EXPECT_EQ(RaisedMessage([&] { q.GetRowCount(value); }), u"Gone.");
  TXState::Drop(state, false, false);
}

// A query whose connection cannot be set while a switch is refused.
class TRefusingQuery : public TBaseQuery {
 public:
  using TBaseQuery::TBaseQuery;
  bool refuse = false;
  int attempts = 0;
  // While refusing, only the first attempt throws; later ones reach the base class.
  void SetSQLConnection(data::TSQLConnection* Value) override {
    if (refuse) {
      ++attempts;
      if (attempts == 1) throw rtl::Exception(u"The connection is busy.");
    }
    TBaseQuery::SetSQLConnection(Value);
  }
};

TEST_F(LentStates, AFailedSwitchOfStateIsReported) {
  TDbState* first = TXState::Get(kNight, nullptr, false, true);
  TDbState* second = TXState::Get(u"Other", nullptr, false, true);
  TRefusingQuery q(nullptr, first);
  q.refuse = true;
  EXPECT_EQ(RaisedMessage([&] { q.SetState(second); }), u"The connection is busy.");
  // The failed switch leaves both state and connection as they were.
  EXPECT_EQ(q.State(), first);
  EXPECT_EQ(q.SQLConnection(), first->SQLConnection());

  // A dead state is reconnected and the connection set again.
  q.attempts = 0;
  server.BreakConnections();
  q.SetState(second);
  // The first attempt throws as before and the retry after reconnecting succeeds, hence two
  // attempts.
  EXPECT_EQ(q.attempts, 2);
  EXPECT_EQ(q.State(), second);
  EXPECT_TRUE(second->IsAlive());
  TXState::Drop(first, false, false);
  TXState::Drop(second, false, false);
}

TEST(ValidateDataSet, KeepsOneEntryPerErrorAndDeletesByRecord) {
  TValidateDataSet errors;
  errors.ErrorAdd(u"Customer", 1, 10, u"Name");
  // A repeat of data set, record and code is ignored, so its field name is not added and four
  // entries remain.
  errors.ErrorAdd(u"Customer", 1, 10, u"Other");
  errors.ErrorAdd(u"Customer", 1, 11, u"Name");
  errors.ErrorAdd(u"Customer", 2, 10, u"Name");
  errors.ErrorAdd(u"O'Brien", 1, 10, u"Name");
  EXPECT_EQ(errors.RecordCount(), 4);
  // A match positions the data set on that entry, which ErrorFields, DataSetName, RecordNo and
  // ErrorCode then read.
  ASSERT_TRUE(errors.ErrorExist(u"Customer", 1, 10));
  EXPECT_EQ(errors.ErrorFields(), u"Name");
  EXPECT_EQ(errors.DataSetName(), u"Customer");
  EXPECT_EQ(errors.RecordNo(), 1);
  EXPECT_EQ(errors.ErrorCode(), 10);
  EXPECT_FALSE(errors.ErrorExist(u"Customer", 3, 10));
  EXPECT_TRUE(errors.ErrorsExist(u"Customer", 2));

  // Deleting returns how many entries went and leaves the data set unfiltered.
  EXPECT_EQ(errors.ErrorDeleteAll(u"Customer", 1), 2);
  EXPECT_FALSE(errors.Filtered());
  EXPECT_EQ(errors.RecordCount(), 2);
  EXPECT_FALSE(errors.ErrorsExist(u"Customer", 1));
  // A name with an apostrophe is matched and deleted like any other.
  EXPECT_EQ(errors.ErrorDeleteAll(u"O'Brien", 1), 1);
  EXPECT_EQ(errors.ErrorDeleteAll(u"Nobody", 1), 0);
  EXPECT_EQ(errors.RecordCount(), 1);
}

}  // namespace

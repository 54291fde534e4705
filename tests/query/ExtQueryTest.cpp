/*
 * Runs TExtQuery against the scripted server of TScriptedPool, which answers statements matched by
 * full text or fragment and records each statement sent with its parameters. Each test takes a
 * TDbState from TXState::Get, builds a query on it and opens or executes it. It then checks the
 * recorded text and bindings through Sent, Bound and Last and returns the state with
 * TXState::Drop. Covered are transaction bracketing, query-by-example, rebuild after a change,
 * naming, open recovery, statement execution and reset, typed access, row helpers and the
 * last-statement lookup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "classlib/SystemTL.h"
#include "dbaccess/DataComponents.h"
#include "platform/rtl/FormatSettings.h"
#include "query/QueryTestUtil.h"
#include "query/ScriptedPool.h"

using namespace data;

namespace {

using Sqls = std::vector<String>;

// The statements sent that contain the fragment, in order.
Sqls Sent(dbx::TScriptedServer& server, const String& fragment) {
  Sqls found;
  // A plain substring search, so a fragment also matches statements that contain it inside longer
  // text.
  for (const String& s : server.Sqls())
    if (s.find(fragment) != String::npos) found.push_back(s);
  return found;
}

// Each bound parameter of a statement as "Name=value".
Sqls Bound(const dbx::TSentStatement& s) {
  Sqls bound;
  // Values are rendered by VarToStr, so the expected strings depend on the fixture's format
  // settings.
  for (const auto& p : s.Params) bound.push_back(p.Name + u"=" + rtl::VarToStr(p.Value));
  return bound;
}

// Searches from the newest statement backwards, so the latest match wins. Throws with the fragment
// in its message when nothing matches, which fails the test.
const dbx::TSentStatement& Last(dbx::TScriptedServer& server, const String& fragment) {
  for (auto it = server.Statements().rbegin(); it != server.Statements().rend(); ++it)
    if (it->Sql.find(fragment) != String::npos) return *it;
  throw rtl::Exception(u"not sent: " + fragment);
}

// Four columns. AccountNumber is passed true for all three flags, and after an open its field
// reports update, where and key provider flags; AccountText reports update only.
std::unique_ptr<TTableDef> AccountsDef() {
  auto def = std::make_unique<TTableDef>();
  def->SetTableName(u"Accounts");
  def->Add(u"AccountNumber", ftInteger, 0, true, true, true, 0, 0, u"", u"", u"", u"");
  def->Add(u"AccountType", ftSmallint, 0, true, true, false, 0, 0, u"", u"", u"", u"");
  def->Add(u"AccountText", ftString, 50, false, true, false, 0, 0, u"", u"", u"", u"");
  def->Add(u"MarkAsDeleted", ftBoolean, 0, false, true, false, 0, 0, u"", u"", u"", u"");
  return def;
}

// Members are initialised in declaration order, so pool exists before server is bound to its
// Server. fs holds default format settings for each test.
class ExtQuery : public ::testing::Test {
 protected:
  TScriptedPool pool;
  dbx::TScriptedServer& server = pool.Server;
  rtl::FormatSettingsScope fs{rtl::TFormatSettings{}};
};

TEST_F(ExtQuery, TheFootersQueryOnALentStateReadsTheAccount) {
  server
      .Expect(
          u"SELECT * FROM Accounts ( NOLOCK ) WHERE AccountType = :atDiff\r\n AND MarkAsDeleted = '0'\r\n")
      .Returns({u"AccountNumber", u"AccountText", u"Code", u"ExportAccountNumber", u"ExportProjectCodeNumber",
                u"ExportDepartmentNumber"},
               {{rtl::Variant(9100), rtl::Variant(u"Decimal differences"), rtl::Variant(u"D7"),
                 rtl::Variant::Null(), rtl::Variant(4), rtl::Variant(u"110")}});
  // With the third argument true the state runs a transaction. The recorded sequence is isolation,
  // lock time-out and begin before the SELECT, then a transaction-count check and a rollback at
  // Drop.
  TDbState* state = TXState::Get(u"NightAuditConnection", nullptr, true, true);
  auto q = std::make_unique<TExtQuery>(nullptr, state);
  // Each SQL line is sent followed by CRLF, so the expected text has \r\n after both lines.
  q->SQL().Add(u"SELECT * FROM Accounts ( NOLOCK ) WHERE AccountType = :atDiff");
  q->SQL().Add(u" AND MarkAsDeleted = '0'");
  // The value 7 is bound at open, as Bound on statement index 3 shows; indexes 0 to 2 are the
  // three setup statements.
  q->ParamByName(u"atDiff").SetAsInteger(7);
  q->Open();
  ASSERT_FALSE(q->IsEmpty());
  EXPECT_EQ(q->FieldByName(u"AccountNumber").AsString(), u"9100");
  EXPECT_EQ(q->FieldByName(u"AccountText").AsString(), u"Decimal differences");
  EXPECT_EQ(q->FieldByName(u"Code").AsString(), u"D7");
  EXPECT_TRUE(q->FieldByName(u"ExportAccountNumber").IsNull());
  EXPECT_EQ(q->FieldByName(u"ExportProjectCodeNumber").AsInteger(), 4);
  EXPECT_EQ(q->GetAsString(u"ExportDepartmentNumber"), u"110");
  q.reset();
  TXState::Drop(state, false, false);

  EXPECT_EQ(
      server.Sqls(),
      (Sqls{sql::Isolation, sql::LockTimeOut, sql::Begin,
            u"SELECT * FROM Accounts ( NOLOCK ) WHERE AccountType = :atDiff\r\n AND MarkAsDeleted = '0'\r\n",
            sql::TranCount, sql::Rollback}));
  EXPECT_EQ(Bound(server.Statements()[3]), Sqls{u"atDiff=7"});
  // The state is back in the pool: the next footer obtains it again.
  TDbState* again = TXState::Get(u"NightAuditConnection", nullptr, true, true);
  // Get returns the same pointer for the same name, so Drop returned the state to the pool.
  EXPECT_EQ(again, state);
  TXState::Drop(again, false, false);
}

TEST_F(ExtQuery, QueryByExampleReachesTheServerAsBoundConditions) {
  TDbState* state = TXState::Get(u"Reader", nullptr, false, true);
  TExtQuery q(nullptr, state);
  q.SetTableDef(AccountsDef().get());
  q.SetAsInteger(u"AccountType", 7);
  // The CSV text 1,2 becomes an IN list with parameters AccountNumber_In1 and AccountNumber_In2.
  q.SetAsCSV(u"AccountNumber", u"1,2");
  EXPECT_EQ(q.GetAsInteger(u"AccountType"), 7);  // read back from the closed query
  EXPECT_EQ(q.GetAsString(u"AccountText"), u"");
  // While closed, an unset column reads as empty text and reports Null.
  EXPECT_TRUE(q.GetIsNull(u"AccountText"));
  server.ExpectContaining(u"dbo.Accounts")
      .Returns({u"AccountNumber", u"AccountText"}, {{rtl::Variant(2), rtl::Variant(u"Two")}});
  q.Open();
  const dbx::TSentStatement& s = Last(server, u"dbo.Accounts");
  // AccountNumber's IN list comes before AccountType's condition, in definition order, although
  // AccountType was set first.
  EXPECT_EQ(s.Sql,
            u"/*TExtQuery.CreateSQL*/ SELECT * FROM dbo.Accounts WITH (NOLOCK) \r\n"
            u"WHERE dbo.Accounts.AccountNumber in (:AccountNumber_In1,:AccountNumber_In2)\r\n"
            u"AND dbo.Accounts.AccountType=:AccountType\r\n");
  EXPECT_EQ(Bound(s), (Sqls{u"AccountNumber_In1=1", u"AccountNumber_In2=2", u"AccountType=7"}));
  EXPECT_EQ(q.GetAsString(u"AccountText"), u"Two");  // the open row now
  EXPECT_EQ(q.GetAsInteger(u"AccountNumber"), 2);
  EXPECT_EQ(q.FieldByName(u"AccountNumber").ProviderFlags(), pfInUpdate | pfInWhere | pfInKey);
  EXPECT_EQ(q.FieldByName(u"AccountText").ProviderFlags(), pfInUpdate);
  // Once open, SetAsNULL raises instead of storing a NULL rule.
  EXPECT_THROW(q.SetAsNULL(u"AccountText", niwOR), rtl::Exception);
  TXState::Drop(state, false, false);
}

TEST_F(ExtQuery, ChangingTheSelectListOfAPreparedQueryRebuildsItsText) {
  TDbState* state = TXState::Get(u"Reader", nullptr, false, true);
  TExtQuery q(nullptr, state);
  // Always keeps the rule answering every matching statement, so both opens are served.
  server.ExpectContaining(u"SELECT 1").Returns({u"One"}, {{rtl::Variant(1)}}).Always();
  q.SelectSQL().Add(u"SELECT 1 AS One");
  q.Prepare();
  q.Open();
  q.Close();
  q.SelectSQL().Add(u"UNION SELECT 2");
  // A change to the SELECT lines after Prepare marks the SQL changed, and the next Open sends the
  // two-line text.
  EXPECT_TRUE(q.IsSqlChanged());
  q.Open();
  EXPECT_EQ(Sent(server, u"SELECT 1"),
            (Sqls{u"SELECT 1 AS One\r\n", u"SELECT 1 AS One\r\nUNION SELECT 2\r\n"}));
  TXState::Drop(state, false, false);
}

TEST_F(ExtQuery, QueriesNameThemselvesAfterTheirClass) {
  rtl::TComponent owner;
  TDbState* state = TXState::Get(u"Reader", nullptr, false, true);
  // Each query is named after its class without the leading T. A number from 1 is appended while
  // the name is taken anywhere in the owner chain.
  auto* first = new TExtQuery(&owner, state);
  auto* second = new TExtQuery(&owner, state);
  auto* inner = new TExtQuery(second, state);
  EXPECT_EQ(first->Name(), u"ExtQuery");
  EXPECT_EQ(second->Name(), u"ExtQuery1");
  EXPECT_EQ(inner->Name(), u"ExtQuery2");  // the owners further up count too
  TXState::Drop(state, false, false);
}

// One open-failure scenario: the hints for the open, the first attempt's failure, whether the
// failure breaks the link, the reconnect setting, whether the state is transactional, the retry's
// outcome, the expected number of SELECTs and the expected message.
struct RecoveryCase {
  const char* what;
  TSQLTableHintSet hints;
  const char16_t* failure;
  bool breaks;  // the failure breaks the connection
  bool reconnectEnabled;
  bool inTransaction;
  const char16_t* retry;   // the retry's own failure; nullptr: it succeeds
  size_t selects;          // SELECTs sent
  const char16_t* raised;  // nullptr: the query is open
};

TEST_F(ExtQuery, AFailedOpenIsRecoveredOnceForLockTimeOutsAndBrokenConnections) {
  const String network = dbx::TScriptRule::DefaultLinkFailure();
  const String lock = u"Lock request time out period exceeded.";
  const String lostTransaction =
      u"TExtQuery.SetActive: Broken connection while a transaction was open; the transaction is lost. " +
      network;
  // Two failures get a second attempt: a lock time-out under the row lock, retried with NOLOCK,
  // and a broken connection other than a deadlock, when reconnect is enabled and no transaction is
  // open. Every other case makes one attempt and raises. A failing retry raises its own message
  // behind an after-recovery prefix and the bound params.
  const RecoveryCase cases[] = {
      {"lock time-out under the row lock: again without it",
       {sthRowLock},
       lock.c_str(),
       false,
       true,
       false,
       nullptr,
       2,
       nullptr},
      {"lock time-out without the row lock",
       {sthNoLock},
       lock.c_str(),
       false,
       true,
       false,
       nullptr,
       1,
       lock.c_str()},
      {"deadlock: never again",
       {sthRowLock},
       u"Transaction was deadlocked ... deadlock was detected",
       true,
       true,
       false,
       nullptr,
       1,
       u"Transaction was deadlocked ... deadlock was detected"},
      {"network error: reconnect and again",
       {sthNoLock},
       network.c_str(),
       true,
       true,
       false,
       nullptr,
       2,
       nullptr},
      {"network error, reconnect not enabled",
       {sthNoLock},
       network.c_str(),
       true,
       false,
       false,
       nullptr,
       1,
       network.c_str()},
      {"unknown failure of a dead connection whose retry fails",
       {sthNoLock},
       u"Strange.",
       true,
       true,
       false,
       u"Still strange.",
       2,
       u"TExtQuery.SetActive: (After recovery attempt)\rParams: Accounts params: AccountType=7;\r\n\r"
       u"Original SQL Error (code=-1): Still strange."},
      {"unknown failure of a live connection",
       {sthNoLock},
       u"Invalid column name 'x'.",
       false,
       true,
       false,
       nullptr,
       1,
       u"Invalid column name 'x'."},
      {"login failure",
       {sthNoLock},
       u"Login failed for user 'night'.",
       false,
       true,
       false,
       nullptr,
       1,
       u"Login failed for user 'night'."},
      {"network error inside a transaction",
       {sthNoLock},
       network.c_str(),
       true,
       true,
       true,
       nullptr,
       1,
       lostTransaction.c_str()},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case uses a state with its own name and the case's transactional flag.
    TDbState* state = TXState::Get(u"Case" + rtl::IntToStr(++n), nullptr, c.inTransaction, true);
    server.ClearStatements();
    TExtQuery q(nullptr, state);
    q.SetTableDef(AccountsDef().get());
    q.SetAsInteger(u"AccountType", 7);
    q.SetReconnectEnabled(c.reconnectEnabled);
    q.SetOptionFast(n);  // this case's statements are told apart by it
    const String mark = u"OPTION (FAST " + rtl::IntToStr(n) + u")";
    // The first rule answers the first attempt, by failing or by breaking the link. The second
    // answers a retry if one is made.
    auto& first = server.ExpectContaining(mark);
    c.breaks ? first.BreaksConnection(c.failure, 1) : first.Fails(c.failure, 1);
    auto& second = server.ExpectContaining(mark);
    c.retry ? second.Fails(c.retry, 1) : second.Returns({u"AccountNumber"}, {{rtl::Variant(1)}});
    String raised =
        RaisedMessage([&] { EXPECT_EQ(q.Open(c.hints), c.hints == TSQLTableHintSet{sthNoLock}); });
    EXPECT_EQ(raised, c.raised ? String(c.raised) : String(u"(nothing raised)")) << c.what;
    Sqls selects = Sent(server, mark);
    EXPECT_EQ(selects.size(), c.selects) << c.what;
    EXPECT_EQ(q.Active(), c.raised == nullptr) << c.what;
    // After a row-lock recovery, the first SELECT carried UPDLOCK,ROWLOCK and the second NOLOCK,
    // and the query's own hint set no longer holds the row lock.
    if (selects.size() == 2 && c.hints.Contains(sthRowLock)) {
      EXPECT_NE(selects[0].find(u"UPDLOCK,ROWLOCK"), String::npos) << c.what;
      EXPECT_NE(selects[1].find(u"WITH (NOLOCK)"), String::npos) << c.what;
      EXPECT_FALSE(q.TableHintSet().Contains(sthRowLock)) << c.what;
    }
    q.Close();
    TXState::Drop(state, false, false);
  }
}

TEST_F(ExtQuery, TheOpenOfAnUnrecoveredHintReportsTheLostRowLock) {
  TDbState* state = TXState::Get(u"Settings", nullptr, true, true);
  TExtQuery q(nullptr, state);
  q.SetTableDef(AccountsDef().get());
  server.ExpectContaining(u"UPDLOCK,ROWLOCK").Fails(u"Lock request time out period exceeded.", 1222);
  server.ExpectContaining(u"NOLOCK").Returns({u"AccountNumber"}, {{rtl::Variant(1)}});
  // False reports that the row lock was not kept, yet the query is open on the NOLOCK result.
  EXPECT_FALSE(q.Open({sthRowLock}));
  EXPECT_TRUE(q.Active());
  q.Close();
  TXState::Drop(state, false, false);
}

TEST_F(ExtQuery, StatementsOfAClosedQueryAndTheReadOnlyRefusal) {
  TDbState* state = TXState::Get(u"Writer", nullptr, true, true);
  {
    TExtQuery q(nullptr, state);
    q.SetTableDef(AccountsDef().get());
    q.SetAsInteger(u"AccountNumber", 12);
    // The value set before Edit becomes the row condition; the values set after it form the SET
    // list.
    q.Edit();
    q.SetAsBoolean(u"MarkAsDeleted", true);
    q.SetAsString(u"AccountText", u"Closed; DROP TABLE Accounts");
    server.ExpectContaining(u"UPDATE dbo.Accounts").ReturnsRowCount(1);
    // Returns the row count the server reports, then resets the query.
    EXPECT_EQ(q.ExecSQL(false, true), 1);
    const dbx::TSentStatement& s = Last(server, u"UPDATE");
    EXPECT_EQ(
        s.Sql,
        u"/*TExtQuery.ExecSQLBuild.SQLUpdateBuild*/ UPDATE dbo.Accounts SET AccountText=:AccountText\r\n"
        u",MarkAsDeleted=:MarkAsDeleted\r\nWHERE dbo.Accounts.AccountNumber=:AccountNumber\r\n");
    // The semicolon text travels as a bound value, never as statement text.
    EXPECT_EQ(Bound(s),
              (Sqls{u"AccountText=Closed; DROP TABLE Accounts", u"MarkAsDeleted=True", u"AccountNumber=12"}));
    // Reset: closed, no SQL, no values.
    EXPECT_EQ(q.SQL().Count(), 0);
    EXPECT_TRUE(q.TableDef()->GetValues(u"AccountNumber").IsNull());

    q.Insert();
    q.SetAsInteger(u"AccountType", 7);
    q.SetAsString(u"AccountText", u"New");
    server.ExpectContaining(u"INSERT INTO dbo.Accounts").ReturnsRowCount(1);
    // The answer to the identity query is scripted before ExecSQL; GetIdentity then yields 77.
    server.Expect(u"/*TBaseQuery.GetIdentity*/ SELECT @@Identity\r\n").Returns({u""}, {{rtl::Variant(77)}});
    q.ExecSQL(false, false);
    // Only the columns with values appear, in reverse definition order.
    EXPECT_EQ(Last(server, u"INSERT").Sql,
              u"/*TExtQuery.ExecSQLBuild.SQLInsertBuild*/ INSERT INTO dbo.Accounts WITH "
              u"(ROWLOCK) (AccountText,AccountType) VALUES (:AccountText,:AccountType)\r\n");
    int32_t identity = 0;
    EXPECT_TRUE(q.GetIdentity(identity));
    EXPECT_EQ(identity, 77);
    q.Reset();

    // A failing statement still resets the query.
    q.SetAsInteger(u"AccountNumber", 3);
    q.Delete();
    server.ExpectContaining(u"DELETE FROM dbo.Accounts").Fails(u"The DELETE statement conflicted.", 547);
    // The failing DELETE raises the server's message. Its parameter was bound all the same, and
    // the query is reset.
    EXPECT_EQ(RaisedMessage([&] { q.ExecSQL(false, true); }), u"The DELETE statement conflicted.");
    EXPECT_EQ(Bound(Last(server, u"DELETE")), Sqls{u"AccountNumber=3"});
    EXPECT_EQ(q.SQL().Count(), 0);
    EXPECT_TRUE(q.TableDef()->GetValues(u"AccountNumber").IsNull());
    EXPECT_EQ(q.ExecSQLMode(), esqlNone);

    // Without a condition nothing is sent.
    size_t sent = server.Statements().size();
    q.Delete();
    // The refusal comes before any statement is sent.
    EXPECT_NE(RaisedMessage([&] { q.ExecSQL(false, true); }).find(u"refused"), String::npos);
    EXPECT_EQ(server.Statements().size(), sent);
  }
  TXState::Drop(state, false, false);

  // A query built without a state uses the shared state. ExecSQL refuses before anything is sent
  // and clears the pending mode.
  TExtQuery shared;  // the default state
  shared.SetTableDef(AccountsDef().get());
  shared.Insert();
  shared.SetAsInteger(u"AccountType", 7);
  size_t sent = server.Statements().size();
  EXPECT_EQ(RaisedMessage([&] { shared.ExecSQL(false, false); }),
            u"TExtQuery.ExecSQL: Do not use ReadOnly connection!");
  EXPECT_EQ(shared.ExecSQLMode(), esqlNone);
  EXPECT_EQ(server.Statements().size(), sent);
  EXPECT_FALSE(shared.GetMetadata());
  // The identity of the shared state is read by a plain query on its connection.
  server.Expect(u"/*TSQLQuery.GetIdentity*/ SELECT @@Identity\r\n").Returns({u""}, {{rtl::Variant::Null()}});
  int32_t identity = -1;
  EXPECT_FALSE(shared.GetIdentity(identity));
  EXPECT_EQ(identity, 0);
  EXPECT_EQ(server.Sqls().back(), u"/*TSQLQuery.GetIdentity*/ SELECT @@Identity\r\n");
}

TEST_F(ExtQuery, TypedColumnsReadTheRowWhenOpenAndTheValuesWhenClosed) {
  auto def = std::make_unique<TTableDef>();
  def->SetTableName(u"Folio");
  def->Add(u"Amount", ftCurrency, 0, false, true, false, 0, 0, u"", u"", u"", u"");
  def->Add(u"Rate", ftFloat, 0, false, true, false, 0, 0, u"", u"", u"", u"");
  def->Add(u"Stamp", ftTimeStamp, 0, false, true, false, 0, 0, u"", u"", u"", u"");
  def->Add(u"Day", ftDateTime, 0, false, true, false, 0, 0, u"", u"", u"", u"");
  def->Add(u"Paid", ftBoolean, 0, false, true, false, 0, 0, u"", u"", u"", u"");
  TDbState* state = TXState::Get(u"Reader", nullptr, false, true);
  TExtQuery q(nullptr, state);
  q.SetTableDef(def.get());
  const rtl::TDateTime day = rtl::EncodeDateTime(2026, 12, 15, 0, 0, 0, 0);
  // Closed and unset: currency reads as zero, float as 0 and boolean as false. A date raises
  // because the value is Null, and GetAsBlob returns nullptr.
  EXPECT_EQ(q.GetAsCurrency(u"Amount"), rtl::Currency());
  EXPECT_EQ(q.GetAsFloat(u"Rate"), 0);
  EXPECT_FALSE(q.GetAsBoolean(u"Paid"));
  EXPECT_THROW(q.GetAsDateTime(u"Day"), rtl::Exception);  // a Null value is no date
  EXPECT_EQ(q.GetAsBlob(u"Amount"), nullptr);
  // FromRaw(12345) is bound as 1.2345 at open.
  q.SetAsCurrency(u"Amount", rtl::Currency::FromRaw(12345));
  q.SetAsFloat(u"Rate", 0.25);
  // Stamp and Day get the same day, while the scripted row below gives Day one day later.
  q.SetAsSQLTimeStamp(u"Stamp", data::DateTimeToSQLTimeStamp(day));
  q.SetAsDateTime(u"Day", day);
  q.SetAsBoolean(u"Paid", true);
  EXPECT_EQ(q.GetAsCurrency(u"Amount"), rtl::Currency::FromRaw(12345));
  EXPECT_EQ(q.GetAsFloat(u"Rate"), 0.25);
  EXPECT_EQ(q.GetAsSQLTimeStamp(u"Stamp").Day, 15);
  EXPECT_EQ(q.GetAsDateTime(u"Day"), day);
  EXPECT_TRUE(q.GetAsBoolean(u"Paid"));
  // An unknown column fails in SetValues when set and in the definition lookup when read while
  // closed. Once open, the dataset's own error is raised.
  EXPECT_EQ(RaisedMessage([&] { q.SetAsInteger(u"Nope", 1); }),
            u"TExtQuery.SetValues: Attribute 'Nope' doesn't exist! (Value = 1)");
  EXPECT_EQ(RaisedMessage([&] { q.GetAsInteger(u"Nope"); }),
            u"TTableDef.GetItem: TableDef 'Folio' does not contain an item named 'Nope'!");

  server.ExpectContaining(u"dbo.Folio")
      .Returns({u"Amount", u"Rate", u"Stamp", u"Day", u"Paid"},
               {{rtl::Variant(rtl::Currency::FromUnits(3)), rtl::Variant(1.5), rtl::Variant::FromDate(day),
                 rtl::Variant::FromDate(day + 1), rtl::Variant(false)}});
  q.Open();
  // Each value set while closed becomes a condition bound at open.
  EXPECT_EQ(Bound(Last(server, u"dbo.Folio")),
            (Sqls{u"Amount=1.2345", u"Rate=0.25", u"Stamp=" + rtl::VarToStr(rtl::Variant::FromDate(day)),
                  u"Day=" + rtl::VarToStr(rtl::Variant::FromDate(day)), u"Paid=True"}));
  EXPECT_EQ(q.GetAsCurrency(u"Amount"), rtl::Currency::FromUnits(3));
  EXPECT_EQ(q.GetAsFloat(u"Rate"), 1.5);
  EXPECT_EQ(q.GetAsDateTime(u"Day"), day + 1);
  EXPECT_EQ(q.GetAsSQLTimeStamp(u"Stamp").Day, 15);
  EXPECT_FALSE(q.GetAsBoolean(u"Paid"));
  // On an open query GetAsBlob returns the field itself.
  EXPECT_EQ(q.GetAsBlob(u"Amount"), &q.FieldByName(u"Amount"));
  EXPECT_THROW(q.GetAsString(u"Nope"), rtl::Exception);  // the dataset's field-not-found error
  q.Close();
  TXState::Drop(state, false, false);
}

TEST_F(ExtQuery, RowUtilities) {
  TDbState* state = TXState::Get(u"Reader", nullptr, false, true);
  TExtQuery q(nullptr, state);
  q.SetTableDef(AccountsDef().get());
  server.ExpectContaining(u"SELECT * FROM dbo.Accounts")
      .Returns({u"AccountNumber", u"AccountType"}, {{rtl::Variant(-4), rtl::Variant(1)},
                                                    {rtl::Variant(2), rtl::Variant(1)},
                                                    {rtl::Variant(3), rtl::Variant(2)}})
      .Always();
  String csv = u"x";
  // While closed, GetDSFieldCSV returns false and leaves csv unchanged, and GetMaxInt gives -1.
  EXPECT_FALSE(q.GetDSFieldCSV(u"AccountNumber", csv));
  EXPECT_EQ(q.GetMaxInt(u"AccountNumber"), -1);
  q.Open();
  q.Next();
  // The maximum of -4, 2 and 3 is 3, and the cursor is still on record 2 afterwards.
  EXPECT_EQ(q.GetMaxInt(u"AccountNumber"), 3);
  EXPECT_EQ(q.RecNo(), 2);
  EXPECT_TRUE(q.GetDSFieldCSV(u"AccountNumber", csv));
  // The values are appended in brackets to the existing x rather than replacing it.
  EXPECT_EQ(csv, u"x(-4,2,3)");
  // Field names match without regard to letter case.
  EXPECT_TRUE(q.FieldExist(u"accounttype"));
  EXPECT_FALSE(q.FieldExist(u"Nope"));
  // ReloadDataset reopens on the Always rule and moves to the given record; 0 leaves the cursor on
  // record 1.
  q.ReloadDataset(3, -1);
  EXPECT_EQ(q.RecNo(), 3);
  q.ReloadDataset(0, -1);
  EXPECT_EQ(q.RecNo(), 1);

  // Count sends SelectCount's statement with the table name unqualified.
  server.Expect(u"/*TExtQuery.SelectCount*/ SELECT COUNT(*) FROM Accounts WITH (NOLOCK) \r\n")
      .Returns({u""}, {{rtl::Variant(3)}});
  EXPECT_EQ(q.Count(), 3);
  q.Close();
  TXState::Drop(state, false, false);
}

TEST_F(ExtQuery, LastStatementOfAProcess) {
  server.Expect(u"/*DataComponents.GetLastSQL*/DBCC INPUTBUFFER (57)\r\n")
      .Returns({u"EventType", u"Parameters", u"EventInfo"},
               {{rtl::Variant(u"Language Event"), rtl::Variant(0), rtl::Variant(u"SELECT 1")}});
  server.Expect(u"/*DataComponents.GetLastSQL*/DBCC INPUTBUFFER (58)\r\n").Fails(u"Invalid SPID 58.", 7940);
  // Returns the EventInfo column of the INPUTBUFFER answer for the process number, and empty text
  // when the server raises.
  EXPECT_EQ(DataComponents::GetLastSQL(57), u"SELECT 1");
  EXPECT_EQ(DataComponents::GetLastSQL(58), u"");
  EXPECT_EQ(server.Connects().size(), 1u);  // the range state is given back and taken again
}

}  // namespace

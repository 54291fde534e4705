/*
 * Exercises TClientDataSet in memory: its change log, cloned cursors and indexes. It then applies
 * changes through a TDataSetProvider over a TSQLQuery on a scripted dbx server that records each
 * statement with its bound parameters. The ClientApply fixture builds that chain in SetUp and
 * opens the client, so each test only scripts the server's answers. It then makes changes, usually
 * through Change, calls ApplyUpdates, and checks the statements sent, the error count returned and
 * what remains in the log.
 */
#include <gtest/gtest.h>

#include "DataSetFixture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/data/SQLQuery.h"
#include "platform/dbx/ScriptedDriver.h"

namespace {

using data::TUpdateStatus;
using rtl::Variant;
using testdata::Column;

// One entry per row: row 1 modified twice, new row 4 and deleted row 2 make 3. Deleting the new
// row drops its entry, giving 2, and a Post with no field written adds none. CancelUpdates empties
// the log and restores the original values.
TEST(ClientChangeLog, KeepsOneEntryPerChangedRow) {
  auto ds = testdata::MakeTable({{1, u"A", 1.0}, {2, u"B", 2.0}, {3, u"C", 3.0}});
  EXPECT_EQ(ds->ChangeCount(), 0);
  ds->Edit();
  ds->FieldByName(u"Name").SetAsString(u"A2");
  ds->Post();
  ds->Edit();  // a second edit of the same row is still one change
  ds->FieldByName(u"Name").SetAsString(u"A3");
  ds->Post();
  EXPECT_EQ(ds->UpdateStatus(), TUpdateStatus::usModified);
  ds->Append();
  ds->FieldByName(u"Nr").SetAsInteger(4);
  ds->Post();
  EXPECT_EQ(ds->UpdateStatus(), TUpdateStatus::usInserted);
  ds->Edit();
  ds->FieldByName(u"Name").SetAsString(u"D");
  ds->Post();
  EXPECT_EQ(ds->UpdateStatus(), TUpdateStatus::usInserted);  // still a new row
  ds->Locate(u"Nr", 2);
  ds->Delete();
  EXPECT_EQ(ds->ChangeCount(), 3);
  ds->Locate(u"Nr", 4);
  ds->Delete();  // a new row deleted leaves no trace
  EXPECT_EQ(ds->ChangeCount(), 2);
  ds->Locate(u"Nr", 3);
  ds->Edit();
  ds->Post();  // nothing written: nothing logged
  EXPECT_EQ(ds->ChangeCount(), 2);
  ds->CancelUpdates();
  EXPECT_EQ(ds->ChangeCount(), 0);
  EXPECT_EQ(Column(*ds, u"Name"), (std::vector<Variant>{u"A", u"B", u"C"}));
}

TEST(ClientCursors, ClonesShareRowsAndChangeLog) {
  auto ds = testdata::MakeTable({{1, u"A", 1.0}, {2, u"B", 2.0}});
  data::TClientDataSet clone;
  // The clone shares the rows and change log with ds, so its edits show in ds and count in ds's
  // log.
  clone.CloneCursor(*ds, true);
  clone.Last();
  clone.Edit();
  clone.FieldByName(u"Name").SetAsString(u"B2");
  clone.Post();
  clone.Append();
  clone.FieldByName(u"Nr").SetAsInteger(3);
  clone.Post();
  EXPECT_EQ(ds->ChangeCount(), 2);
  // The appended row set only Nr, so its Name is Null.
  EXPECT_EQ(Column(*ds, u"Name"), (std::vector<Variant>{u"A", u"B2", Variant::Null()}));
  ds->First();
  ds->Delete();
  EXPECT_EQ(clone.RecordCount(), 2);
  // After ds is closed, the clone still holds rows 2 and 3.
  ds->Close();  // the clone keeps the rows
  EXPECT_EQ(Column(clone, u"Nr"), (std::vector<Variant>{2, 3}));
}

TEST(ClientIndexes, OrderRefuseDuplicatesAndGoAtClose) {
  auto ds = testdata::MakeTable({{1, u"bo", 1.0}, {2, u"Anne", 2.0}, {3, u"Carl", 3.0}});
  // Case-insensitive ordering puts "Anne", "bo", "Carl" first to last, so the Nr column reads 2,
  // 1, 3.
  ds->AddIndex(u"byName", u"Name", data::ixCaseInsensitive | data::ixUnique);
  ds->SetIndexName(u"byName");
  EXPECT_EQ(Column(*ds, u"Nr"), (std::vector<Variant>{2, 1, 3}));
  ds->Append();
  ds->FieldByName(u"Name").SetAsString(u"BO");
  try {
    // "BO" equals "bo" under the case-insensitive unique index, so Post raises "Key violation.".
    ds->Post();
    FAIL();
  } catch (const data::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Key violation.");
  }
  ds->Cancel();
  // A field list naming an unknown field raises.
  EXPECT_THROW(ds->AddIndex(u"byAmountName", u"Amount;Nobody", 0), data::EDatabaseError);
  auto dup = testdata::MakeTable({{1, u"x", 1.0}, {2, u"X", 2.0}});
  // Existing duplicates block a unique index but not a plain one.
  EXPECT_THROW(dup->AddIndex(u"u", u"Name", data::ixUnique | data::ixCaseInsensitive), data::EDatabaseError);
  EXPECT_NO_THROW(dup->AddIndex(u"u", u"Name", data::ixCaseInsensitive));
  EXPECT_THROW(ds->SetIndexName(u"nope"), data::EDatabaseError);
  // Closing drops all indexes and clears the current index name.
  ds->Close();
  EXPECT_TRUE(ds->IndexNames().empty());
  EXPECT_EQ(ds->IndexName(), u"");
}

// A client on a provider on a query over the scripted server; Nr is the key.
class ClientApply : public ::testing::Test {
 protected:
  // Nr is flagged for WHERE and key and the other columns for updating; with upWhereKeyOnly, WHERE
  // then uses only Nr. The table name comes from OnGetTableName and is bracketed per part in the
  // SQL. Note is an internal calculated field of the client alone, so it is never sent.
  void SetUp() override {
    connection.SetDriverName(u"Scripted");
    query.SetSQLConnection(&connection);
    query.SQL().SetText(u"SELECT Nr, Name, Amount FROM Guest");
    // The unary plus gives pfInUpdate the same arithmetic type as the OR of the first tuple's
    // flags, so all three tuples share one type in the braced list.
    for (auto [name, type, flags] : {std::tuple{u"Nr", data::ftInteger, data::pfInWhere | data::pfInKey},
                                     std::tuple{u"Name", data::ftString, +data::pfInUpdate},
                                     std::tuple{u"Amount", data::ftFloat, +data::pfInUpdate}}) {
      auto* f = new data::TField(&query, type);
      f->SetFieldName(name);
      f->SetProviderFlags(static_cast<data::TProviderFlags>(flags));
      f->SetDataSet(&query);
    }
    provider.SetDataSet(&query);
    provider.SetUpdateMode(data::TUpdateMode::upWhereKeyOnly);
    provider.OnGetTableName = [](data::TDataSetProvider&, data::TDataSet&) { return String(u"dbo.Guest"); };
    client.SetProvider(&provider);
    auto* note = new data::TField(&client, data::ftString);  // a column of the client only
    note->SetFieldName(u"Note");
    note->SetFieldKind(data::TFieldKind::fkInternalCalc);
    note->SetDataSet(&client);
    for (const char16_t* name : {u"Nr", u"Name", u"Amount"}) {
      auto* f = new data::TField(&client, name == String(u"Name")     ? data::ftString
                                          : name == String(u"Amount") ? data::ftFloat
                                                                      : data::ftInteger);
      f->SetFieldName(name);
      f->SetDataSet(&client);
    }
    // Two rows are returned, and row 2's Amount is Null.
    server.Expect(u"SELECT Nr, Name, Amount FROM Guest\r\n")
        .Returns({u"Nr", u"Name", u"Amount"}, {{1, u"A", 1.0}, {2, u"B", Variant::Null()}});
    client.Open();
    // Forgets the opening SELECT, so the tests see only the statements ApplyUpdates sends.
    server.ClearStatements();
  }

  // Makes one update (row 1), one delete (row 2) and one insert (row -1), in the order the
  // scripted kUpdate, kDelete and kInsert answers are queued.
  void Change() {
    client.Locate(u"Nr", 1);
    client.Edit();
    client.FieldByName(u"Name").SetAsString(u"A2");
    client.FieldByName(u"Note").SetAsString(u"local only");
    client.Post();
    client.Locate(u"Nr", 2);
    client.Delete();
    client.Append();
    client.FieldByName(u"Nr").SetAsInteger(-1);
    client.FieldByName(u"Name").SetAsString(u"C");
    client.Post();
  }

  dbx::TScriptedServer server;
  dbx::TDriverScope scope{u"Scripted", server};
  data::TSQLConnection connection;
  data::TSQLQuery query;
  data::TDataSetProvider provider;
  data::TClientDataSet client;
  // Only Name appears in SET: it is the one changed field that is flagged for updating.
  static constexpr const char16_t* kUpdate = u"UPDATE [dbo].[Guest] SET [Name] = :Name WHERE [Nr] = :OLD_Nr";
  static constexpr const char16_t* kDelete = u"DELETE FROM [dbo].[Guest] WHERE [Nr] = :OLD_Nr";
  // Nr is not pfInUpdate (an identity): the new row's temporary key is not sent.
  static constexpr const char16_t* kInsert = u"INSERT INTO [dbo].[Guest] ([Name]) VALUES (:Name)";
};

// The changes are sent inside the provider's own BEGIN and COMMIT as update, delete, then insert,
// with typed bound parameters. The insert binds only Name because Amount is Null. A successful
// apply empties the log but keeps the local Note, and a second apply sends nothing, so there are
// still 5 statements.
TEST_F(ClientApply, WritesEachChangeThroughBoundParametersInOneTransaction) {
  EXPECT_FALSE(query.Active());  // the provider closed the source it opened
  server.SetStrict(true);
  server.Expect(kUpdate).ReturnsRowCount(1);
  server.Expect(kDelete).ReturnsRowCount(1);
  server.Expect(kInsert).ReturnsRowCount(1);
  Change();
  EXPECT_EQ(client.ApplyUpdates(0), 0);
  EXPECT_EQ(client.ChangeCount(), 0);
  EXPECT_EQ(server.Sqls(),
            (std::vector<String>{u"BEGIN TRANSACTION", kUpdate, kDelete, kInsert, u"COMMIT TRANSACTION"}));
  EXPECT_EQ(server.Statements()[1].ToText(),
            String(kUpdate) + u"\n  :Name = 'A2' (UnicodeString)\n  :OLD_Nr = 1 (Integer)");
  EXPECT_EQ(server.Statements()[3].Params.size(), 1u);  // Amount is NULL: left to the server's default
  EXPECT_TRUE(server.Problems().empty());
  EXPECT_EQ(Column(client, u"Name"), (std::vector<Variant>{u"A2", u"C"}));
  client.First();
  EXPECT_EQ(client.FieldByName(u"Note").AsString(), u"local only");
  EXPECT_EQ(client.ApplyUpdates(0), 0);  // nothing left: nothing sent
  EXPECT_EQ(server.Statements().size(), 5u);
}

// A delete that affects 0 rows becomes a reconcile error for ukDelete. With 0 errors allowed, one
// error is too many: the transaction rolls back before the insert is sent. raCancel brings row 2
// back, and the update and insert stay in the log, so the count is 2.
TEST_F(ClientApply, ARowNotFoundGoesToTheReconcileHandler) {
  server.Expect(kUpdate).ReturnsRowCount(1);
  server.Expect(kDelete).ReturnsRowCount(0);  // someone else deleted it
  server.Expect(kInsert).ReturnsRowCount(1);
  std::vector<String> errors;
  client.OnReconcileError = [&](data::TClientDataSet&, const data::EReconcileError& e,
                                data::TUpdateKind kind) {
    errors.push_back(e.Message());
    EXPECT_EQ(kind, data::TUpdateKind::ukDelete);
    return data::TReconcileAction::raCancel;
  };
  Change();
  EXPECT_EQ(client.ApplyUpdates(0), 1);
  EXPECT_EQ(errors, (std::vector<String>{u"Record not found or changed by another user"}));
  // More errors than allowed: the provider's transaction was rolled back, and the changes that
  // went through stay in the log; the refused delete was cancelled (the row is back).
  EXPECT_EQ(server.Sqls(),
            (std::vector<String>{u"BEGIN TRANSACTION", kUpdate, kDelete, u"ROLLBACK TRANSACTION"}));
  EXPECT_EQ(client.ChangeCount(), 2);
  EXPECT_EQ(Column(client, u"Nr"), (std::vector<Variant>{1, 2, -1}));
}

// -1 allows any number of errors: the failing update is skipped, the rest is committed, and only
// row 1's modification stays in the log.
TEST_F(ClientApply, SkippedErrorsStayAndTheRestIsCommittedWhenAllowed) {
  server.Expect(kUpdate).Fails(u"The UPDATE statement conflicted with the CHECK constraint.", 547);
  server.Expect(kDelete).ReturnsRowCount(1);
  server.Expect(kInsert).ReturnsRowCount(1);
  Change();
  EXPECT_EQ(client.ApplyUpdates(-1), 1);  // no handler: skip
  EXPECT_EQ(server.Sqls().back(), u"COMMIT TRANSACTION");
  EXPECT_EQ(client.ChangeCount(), 1);
  client.Locate(u"Nr", 1);
  EXPECT_EQ(client.UpdateStatus(), TUpdateStatus::usModified);
}

// When the connection is already in a transaction, the provider issues no BEGIN or COMMIT of its
// own, and the transaction stays open.
TEST_F(ClientApply, ACallersTransactionIsLeftToTheCaller) {
  server.Expect(kUpdate).ReturnsRowCount(1).Always();
  connection.StartTransaction();
  client.Locate(u"Nr", 1);
  client.Edit();
  client.FieldByName(u"Name").SetAsString(u"A2");
  client.Post();
  EXPECT_EQ(client.ApplyUpdates(0), 0);
  EXPECT_EQ(server.Sqls(), (std::vector<String>{u"BEGIN TRANSACTION", kUpdate}));
  EXPECT_TRUE(connection.InTransaction());
}

// A read-only provider and a missing table name both raise before any statement is sent, leaving
// all 3 changes in the log. A client with no provider raises as well.
TEST_F(ClientApply, ReadOnlyProviderAndMissingTableRefuseBeforeWriting) {
  Change();
  provider.SetOptions(data::poReadOnly);
  EXPECT_THROW(client.ApplyUpdates(0), data::EDatabaseError);
  provider.SetOptions(0);
  provider.OnGetTableName = nullptr;
  EXPECT_THROW(client.ApplyUpdates(0), data::EDatabaseError);
  EXPECT_TRUE(server.Statements().empty());
  EXPECT_EQ(client.ChangeCount(), 3);
  data::TClientDataSet orphan;
  orphan.FieldDefs().Add(u"A", data::ftInteger);
  orphan.CreateDataSet();
  EXPECT_THROW(orphan.ApplyUpdates(0), data::EDatabaseError);
}

}  // namespace

/*
 * Opens and closes one driver connection and forwards statement and transaction calls to it.
 * Datasets register through Attach and Detach. Closing or destroying the component closes each
 * registered dataset before the driver connection.
 */
#include "platform/data/SQLConnection.h"

#include <algorithm>

#include "platform/data/DatabaseError.h"
#include "platform/data/SQLDataSet.h"

namespace data {

TSQLConnection::TSQLConnection(rtl::TComponent* owner) : TComponent(owner) {}

TSQLConnection::~TSQLConnection() {
  // Datasets are closed first so that none still uses the driver connection when it goes.
  CloseDataSets();
  if (FConnection) FConnection->Close();
}

void TSQLConnection::SetConnected(bool value) {
  if (value == Connected()) return;
  if (value) {
    dbx::TDriver* driver = dbx::FindDriver(FDriverName);
    if (!driver) DatabaseError(u"Unknown driver: " + FDriverName, this);
    dbx::TConnectParams params;
    for (int i = 0; i < FParams.Count(); ++i) {
      // Lines without the name=value separator are skipped.
      if (FParams[i].find(FParams.NameValueSeparator()) == String::npos) continue;
      params.emplace_back(FParams.Names(i), FParams.ValueFromIndex(i));
    }
    FConnection = driver->Connect(params);
  } else {
    CloseDataSets();
    // Moving the pointer out first makes Connected() false during Close and releases the
    // connection even if Close throws.
    std::unique_ptr<dbx::TConnection> c = std::move(FConnection);
    c->Close();
  }
}

dbx::TConnection& TSQLConnection::Connection() {
  // Every forwarding method goes through here, so each one raises when the component is not
  // connected.
  if (!FConnection) DatabaseError(u"Connection is closed", this);
  return *FConnection;
}

void TSQLConnection::StartTransaction() {
  Connection().BeginTransaction();
}
void TSQLConnection::Commit() {
  Connection().Commit();
}
void TSQLConnection::Rollback() {
  Connection().Rollback();
}

int64_t TSQLConnection::ExecuteDirect(const String& sql) {
  return Connection().Execute(sql).RowsAffected;
}

int64_t TSQLConnection::Execute(const String& sql, const TParams& params) {
  return Connection().Execute(sql, params.BindValues()).RowsAffected;
}

void TSQLConnection::CloseDataSets() {
  // The loop runs over a copy, so closing a dataset may change FDataSets without disturbing it.
  std::vector<TCustomSQLDataSet*> list = FDataSets;
  for (TCustomSQLDataSet* d : list) d->Close();
}

void TSQLConnection::Attach(TCustomSQLDataSet* dataSet) {
  FDataSets.push_back(dataSet);
}

void TSQLConnection::Detach(TCustomSQLDataSet* dataSet) {
  // Removes every entry of the pointer; a pointer that is not registered changes nothing.
  FDataSets.erase(std::remove(FDataSets.begin(), FDataSets.end(), dataSet), FDataSets.end());
}

}  // namespace data

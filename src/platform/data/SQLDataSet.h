// TCustomSQLDataSet: a read-only dataset over the first result of a statement run on a
// TSQLConnection, with every row fetched at open (so the cursor moves freely). The base of
// TSQLQuery and TSQLStoredProc. Opening connects a closed connection first.
#pragma once

#include <memory>
#include <vector>

#include "platform/data/DataSet.h"
#include "platform/data/Params.h"
#include "platform/data/SQLConnection.h"

namespace data {

class TCustomSQLDataSet : public TDataSet {
 public:
  explicit TCustomSQLDataSet(rtl::TComponent* owner = nullptr);
  ~TCustomSQLDataSet() override;
  String ClassName() const override { return u"TCustomSQLDataSet"; }

  TSQLConnection* SQLConnection() const { return FConnection; }
  // Closes the dataset and unprepares it when the connection changes.
  virtual void SetSQLConnection(TSQLConnection* connection);
  TParams& Params() { return FParams; }
  const TParams& Params() const { return FParams; }
  TParam& ParamByName(const String& name) const { return FParams.ParamByName(name); }

  // Prepare runs PrepareStatement and marks the statement prepared; an unprepared statement is
  // prepared again before every run. Needs a connection ("SQLConnection property required").
  bool Prepared() const { return FPrepared; }
  void SetPrepared(bool value);
  void Prepare() { SetPrepared(true); }
  void Unprepare() { SetPrepared(false); }
  // Stored only (whether metadata would be read from the server).
  bool GetMetadata() const { return FGetMetadata; }
  void SetGetMetadata(bool value) { FGetMetadata = value; }
  int64_t RowsAffected() const { return FRowsAffected; }

  bool CanModify() const override { return false; }
  // Runs the statement for its columns only (a closed dataset's definitions).
  void UpdateFieldDefs() override;

 protected:
  // The statement's own preparation step (TSQLQuery: nothing; descendants build their SQL here).
  virtual void PrepareStatement() {}
  // Runs the statement with the parameters' values.
  virtual dbx::TExecResult ExecuteCommand() = 0;
  // Connects when needed, prepares when not prepared, and runs the statement.
  dbx::TExecResult Run();
  TSQLConnection& CheckConnection() const;

  void InternalOpen() override;
  void InternalClose() override;
  void InternalRecords(std::vector<TRecord*>& records) override;
  void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

  int64_t FRowsAffected = -1;

 private:
  void TakeColumns(const dbx::TResultSet& result);
  TSQLConnection* FConnection = nullptr;
  TParams FParams;
  bool FPrepared = false;
  bool FGetMetadata = true;
  std::vector<std::unique_ptr<TRecord>> FRecords;
};

}  // namespace data

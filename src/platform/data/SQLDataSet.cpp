/*
 * Implements the SQL dataset base that TSQLQuery and TSQLStoredProc build on. It holds a
 * TSQLConnection pointer kept valid through Attach/Detach and free notifications. Run connects if
 * needed, prepares if not prepared, then calls the descendant's ExecuteCommand. Opening turns the
 * first result's columns into field definitions and copies every row into records this object
 * owns.
 */
#include "platform/data/SQLDataSet.h"

namespace data {

TCustomSQLDataSet::TCustomSQLDataSet(rtl::TComponent* owner) : TDataSet(owner) {}

TCustomSQLDataSet::~TCustomSQLDataSet() {
  // Closes before detaching so no open cursor is left referring to a connection this dataset no
  // longer tracks.
  CloseForDestroy();
  if (FConnection) {
    FConnection->Detach(this);
    RemoveFreeNotification(FConnection);
  }
}

void TCustomSQLDataSet::SetSQLConnection(TSQLConnection* connection) {
  if (connection == FConnection) return;
  // Closes and unprepares first, because a statement prepared or rows fetched on the old
  // connection do not belong to the new one.
  Close();
  FPrepared = false;
  if (FConnection) {
    FConnection->Detach(this);
    RemoveFreeNotification(FConnection);
  }
  FConnection = connection;
  if (connection) {
    connection->Attach(this);
    FreeNotification(connection);
  }
}

void TCustomSQLDataSet::Notification(rtl::TComponent* component, rtl::TOperation operation) {
  TDataSet::Notification(component, operation);
  if (operation == rtl::TOperation::opRemove && component == FConnection) {
    // Clears the pointer when the connection is destroyed, so a later CheckConnection raises
    // instead of using a freed object.
    FConnection = nullptr;
    FPrepared = false;
  }
}

TSQLConnection& TCustomSQLDataSet::CheckConnection() const {
  if (!FConnection) DatabaseError(u"SQLConnection property required for this operation", this);
  return *FConnection;
}

void TCustomSQLDataSet::SetPrepared(bool value) {
  if (value) {
    CheckConnection();
    PrepareStatement();
  }
  // Unpreparing only clears the flag; Run never sets it, so an unprepared dataset runs
  // PrepareStatement again before every execution.
  FPrepared = value;
}

dbx::TExecResult TCustomSQLDataSet::Run() {
  TSQLConnection& c = CheckConnection();
  if (!c.Connected()) c.Open();
  if (!FPrepared) PrepareStatement();
  return ExecuteCommand();
}

void TCustomSQLDataSet::TakeColumns(const dbx::TResultSet& result) {
  FieldDefs().Clear();
  for (size_t i = 0; i < result.Columns.size(); ++i) {
    const dbx::TColumnDesc& c = result.Columns[i];
    // Columns without a name are numbered from 1: the third unnamed column becomes COLUMN3.
    String name = c.Name.empty() ? u"COLUMN" + rtl::IntToStr(static_cast<int64_t>(i + 1)) : c.Name;
    // A repeated name gets a counter: a second "ID" becomes ID_1, and a third, finding ID_1 taken,
    // becomes ID_2.
    for (int n = 1; FieldDefs().IndexOf(name) >= 0; ++n)
      name = (c.Name.empty() ? name : c.Name) + u"_" + rtl::IntToStr(n);
    TFieldDef& d = FieldDefs().Add(name, c.DataType == ftUnknown ? ftString : c.DataType, c.Size);
    d.Precision = c.Precision;
  }
}

void TCustomSQLDataSet::UpdateFieldDefs() {
  // Nothing to do while open, since opening already built the definitions; otherwise the statement
  // really runs and only its first result's columns are kept.
  if (Active()) return;
  dbx::TExecResult r = Run();
  for (const dbx::TResultSet& rs : r.ResultSets) {
    TakeColumns(rs);
    return;
  }
  DatabaseError(u"Cursor not returned from Query", this);
}

void TCustomSQLDataSet::InternalOpen() {
  dbx::TExecResult r = Run();
  // Kept even when the check below raises for a statement that returned no rows.
  FRowsAffected = r.RowsAffected;
  if (r.ResultSets.empty()) DatabaseError(u"Cursor not returned from Query", this);
  const dbx::TResultSet& rs = r.ResultSets.front();
  TakeColumns(rs);
  FRecords.clear();
  FRecords.reserve(rs.Rows.size());
  for (const dbx::TRow& row : rs.Rows) {
    auto rec = std::make_unique<TRecord>();
    rec->Values = row;
    // Pads short rows with Null and cuts long ones, so every record has exactly one value per
    // field.
    rec->Values.resize(rs.Columns.size(), rtl::Variant::Null());
    FRecords.push_back(std::move(rec));
  }
}

void TCustomSQLDataSet::InternalClose() {
  FRecords.clear();
}

void TCustomSQLDataSet::InternalRecords(std::vector<TRecord*>& records) {
  records.clear();
  // The pointers stay owned by FRecords and are valid only until the next open or close clears it.
  for (auto& r : FRecords) records.push_back(r.get());
}

}  // namespace data

// The extended query, on which every table module of the system is built: a query bound to a
// connection state that writes its own SQL from a copy of a table definition (DataComponentsSQL.h),
// opens with recovery from lock time-outs and broken connections, runs its own INSERT, UPDATE and
// DELETE statements, refuses to write on the shared read-only state, and reads and writes columns
// by name: the current row while open, the query-by-example values while closed.
//
//   TExtQuery q(nullptr, state);                 // no definition: the text runs as written
//   q.SQL().Add(u"SELECT * FROM Accounts ( NOLOCK ) WHERE AccountType = :atDiff");
//   q.ParamByName(u"atDiff").SetAsInteger(7);
//   q.Open();
//   String text = q.GetAsString(u"AccountText");
#pragma once

#include <cstdint>

#include "dbaccess/BaseX.h"
#include "dbaccess/DataClasses.h"
#include "dbaccess/DataComponentsFieldNames.h"
#include "dbaccess/DataComponentsSQL.h"
#include "platform/data/SQLTimeStamp.h"
#include "platform/rtl/Variant.h"

class TExtQuery : public TBaseQuery, public TExtQuerySQL {
 public:
  // Names itself after its class (ExtQuery, ExtQuery1, ... among its owners' components).
  explicit TExtQuery(rtl::TComponent* AOwner = nullptr, TDbState* AState = nullptr);
  ~TExtQuery() override;
  String ClassName() const override { return u"TExtQuery"; }

  // The dataset the rows are read through: the query itself.
  virtual data::TDataSet& GetDataSet() { return *this; }
  data::TDataSet& ActiveDataset() { return GetDataSet(); }
  const data::TDataSet& ActiveDataset() const { return const_cast<TExtQuery*>(this)->GetDataSet(); }

  // Builds the SQL before the first open and opens; a failure is recovered once when the query
  // has a state: a lock time-out under the row-lock hint is retried without it, a broken
  // connection (ReconnectEnabled) after a reconnect, unless a transaction was open on it, which
  // is then lost: that raises EBrokenConnectionException.
  void SetActive(bool Value) override;
  void Open() { SetActive(true); }
  // Opens with these hints; False when the row lock had to be given up.
  bool Open(TSQLTableHintSet AHintSet);
  void Post();
  // On an open query the dataset's own; on a closed one the statement modes.
  void Insert();
  void Append();
  void Edit();
  void Delete();

  // Builds a pending INSERT, UPDATE or DELETE and runs the statement; refuses the shared
  // read-only state ("<class>.ExecSQL: Do not use ReadOnly connection!"). With ADoReset the query
  // is reset afterwards, also when the statement failed.
  virtual int ExecSQL(bool ExecDirect, bool ADoReset);
  int64_t ExecSQL(bool execDirect = false) override { return ExecSQL(execDirect, false); }
  // Closes and forgets fields, field definitions, values and the SQL.
  void Reset();
  bool GetIdentity(int32_t& IdentityValue) override;
  // The number of rows of the table (the SELECT keeps the count statement afterwards).
  int32_t Count();

  bool ReconnectEnabled() const { return FReconnectEnabled; }
  void SetReconnectEnabled(bool Value) { FReconnectEnabled = Value; }
  bool TraceEnabled() const { return FTraceEnabled; }  // stored only
  void SetTraceEnabled(bool Value) { FTraceEnabled = Value; }
  bool FieldsAdded() const { return FFieldsAdded; }

  // Columns by name: the field of the open dataset, else the query-by-example value (the
  // readers give empty text, 0 or False for a Null value; the writers store a value).
  rtl::Variant GetValues(const String& AFieldName);
  String GetAsString(const String& AFieldName);
  void SetAsString(const String& AFieldName, const String& Value);
  int32_t GetAsInteger(const String& AFieldName);
  void SetAsInteger(const String& AFieldName, int32_t Value);
  bool GetAsBoolean(const String& AFieldName);
  void SetAsBoolean(const String& AFieldName, bool Value);
  rtl::Currency GetAsCurrency(const String& AFieldName);
  void SetAsCurrency(const String& AFieldName, rtl::Currency Value);
  double GetAsFloat(const String& AFieldName);
  void SetAsFloat(const String& AFieldName, double Value);
  rtl::TDateTime GetAsDateTime(const String& AFieldName);  // a Null value fails the conversion
  void SetAsDateTime(const String& AFieldName, rtl::TDateTime Value);
  data::TSQLTimeStamp GetAsSQLTimeStamp(const String& AFieldName);
  void SetAsSQLTimeStamp(const String& AFieldName, const data::TSQLTimeStamp& Value);
  String GetAsCSV(const String& AFieldName);
  // A comma-separated list; on a closed query the column is matched against its items.
  void SetAsCSV(const String& AFieldName, const String& Value);
  data::TField* GetAsBlob(const String& AFieldName);  // nil on a closed query
  void SetAsBlob(const String& AFieldName, const data::TField* Value);
  bool GetIsNull(const String& AFieldName);

  bool FieldExist(const String& AFieldName);
  // The largest value of the column over all rows, at least 0; -1 unless browsing.
  int32_t GetMaxInt(const String& AFieldName);
  // Appends "(v1,v2,...)" of the column's texts; False for a closed or empty dataset.
  bool GetDSFieldCSV(const String& AFieldName, String& ACSV);
  // Closes and opens again, then stands on the row of the key value(s) (0: the first row).
  void ReloadDataset(int32_t AKeyValue1, int32_t AKeyValue2);

 protected:
  // Run once before the first open; descendants add persistent fields.
  virtual void AddFields() { FFieldsAdded = true; }
  // Field creation from the definition at open; nothing here.
  virtual void CreateCustomFields(bool ClientOnly) { (void)ClientOnly; }
  // Follows the master/detail relations after every scroll; nothing here.
  virtual void SyncronizeAll() {}
  void DoAfterScroll() override;
  void PrepareStatement() override;
  // Names the component after ClassName(); a descendant calls it again in its constructor.
  void NameComponent();

  String QueryClassName() const override { return ClassName(); }
  rtl::TStringList& QuerySQL() override { return SQL(); }
  bool QueryPrepared() const override { return Prepared(); }
  void QueryUnprepare() override { Unprepare(); }
  bool QueryActive() const override { return ActiveDataset().Active(); }
  bool QueryHasParam(const String& AName) const override { return Params().FindParam(AName) != nullptr; }
  data::TFieldType QueryParamType(const String& AName) const override {
    return ParamByName(AName).DataType();
  }
  void QueryBindParam(const String& AName, data::TFieldType ADataType, const rtl::Variant& AValue) override;

 private:
  void ActivateWithRecovery(bool Value);
  // The recognised failure: 1222 lock time-out, 1205 deadlock, 1200 network, 1201 login; else 0
  // while the state is alive and -1 when it is not.
  int RecoveryCode(const String& AMessage);
  void SetFieldProviderFlags();
  data::TField& ActiveField(const String& AFieldName);
  bool IsOpen() { return GetDataSet().Active(); }

  bool FReconnectEnabled = true;
  bool FTraceEnabled = false;
  bool FFieldsAdded = false;
};

// The base of the typed row accessors of the table modules; the query owns the accessor.
class TTableAccess {
 public:
  explicit TTableAccess(TExtQuery* Owner) : FOwner(Owner) {}
  virtual ~TTableAccess() = default;
  TTableAccess(const TTableAccess&) = delete;
  TTableAccess& operator=(const TTableAccess&) = delete;

 protected:
  TExtQuery* FOwner;  // not owned
};

namespace DataComponents {
// The last statement the server received from process SPID ("EventInfo" of DBCC INPUTBUFFER),
// read on a pooled state of its own; empty when it cannot be read.
String GetLastSQL(int32_t SPID);
}  // namespace DataComponents

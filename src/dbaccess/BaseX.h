// What the rest of the system sees of the connection layer: TXState lends a pooled connection
// state by name, optionally with a transaction begun, and takes it back, committing or rolling
// back; TBaseQuery is the query bound to such a state, the base of every query class of the
// system; TValidateDataSet is the in-memory list of validation errors of the edit models.
//
// States are the pool's TDbState objects (the SQL Server adapter's TPSQLConnection); TXState has
// class functions only and no object of it is ever made.
//
//   TDbState* state = TXState::Get(u"NightAuditConnection", nullptr, true, true);
//   try { ... work on state ... } catch (...) { TXState::Drop(state, false, false); throw; }
//   TXState::Drop(state, true, false);
#pragma once

#include <cstdint>
#include <functional>

#include "dbaccess/DBState.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/data/SQLQuery.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Text.h"

class TXState {
 public:
  TXState() = delete;

  // The state: AState when given, else the pool's state of that name (a reserved connection of
  // its own when Reserved, else one of the range of that name). With AStartTransaction a
  // transaction is begun on it; a leftover transaction is logged and rolled back first. When the
  // transaction cannot be begun, a state taken from the pool here is given back before the
  // failure is raised, so that it is never left lent.
  static TDbState* Get(const String& AStateName, TDbState* AState, bool AStartTransaction, bool Reserved);
  // Ends the state's transaction (commit or rollback; a dead connection cannot commit and raises
  // EBrokenConnectionException "TXState.Drop: Broken connection (Commit failed)") and, unless
  // AKeepConnection, gives it back to the pool, also when ending the transaction raised. Nothing
  // happens for nil or the shared "ReadOnlyState".
  static void Drop(TDbState* AState, bool ACommit, bool AKeepConnection);
  // The pool's default state, normally the shared read-only "ReadOnlyState".
  static TDbState* GetDefaultState();
  // Reconnects a dead state, then begins a transaction (the name is not used).
  static void StartTransaction(TDbState& AState, const String& AStateName);
};

// Reaches the state of any query-like object.
class IState {
 public:
  static constexpr char16_t IID[] = u"{793FA6D4-552A-4CD5-ADE2-B32DFD8BB7EB}";
  virtual TDbState* State() const = 0;
  virtual void SetState(TDbState* Value) = 0;

 protected:
  ~IState() = default;
};

class TBaseQuery : public data::TSQLQuery, public IState {
 public:
  // Bound to AState when given, else to the pool's default state.
  explicit TBaseQuery(rtl::TComponent* AOwner = nullptr, TDbState* AState = nullptr);
  ~TBaseQuery() override;
  String ClassName() const override { return u"TBaseQuery"; }

  TDbState* State() const override { return FState; }
  // Binds the query to the state's connection (unpreparing and preparing again around a change);
  // nil only forgets the state. When the connection cannot be set, a dead state is reconnected
  // and the connection set again; any other failure is raised and the query keeps its old state.
  void SetState(TDbState* Value) override;
  // Sets the connection; GetMetadata then follows the state's Writeable (without a state: False
  // exactly for the default state's connection), and the provider's poReadOnly its negation.
  void SetSQLConnection(data::TSQLConnection* Value) override;

  // Set by descendants that publish the query through a provider; not owned.
  data::TDataSetProvider* Provider() const { return FProvider; }
  bool ActiveExt() const { return FActiveExt; }
  void SetActiveExt(bool Value) { FActiveExt = Value; }

  // @@Identity of the state's connection, read on a second query; True when above 0.
  virtual bool GetIdentity(int32_t& IdentityValue);
  // @@rowcount of the state's connection; True whenever the statement ran.
  bool GetRowCount(int32_t& RowCount);

 protected:
  void SetProvider(data::TDataSetProvider* Value) { FProvider = Value; }
  // The provider's poReadOnly: set exactly when GetMetadata is False.
  void ProviderFollowsMetadata();

 private:
  bool ReadValue(const String& AMethod, const String& ASelect, int32_t& AValue);

  data::TDataSetProvider* FProvider = nullptr;
  TDbState* FState = nullptr;  // not owned: states belong to the pool
  bool FActiveExt = false;
};

// The validation errors of the edit models: DataSetName, RecNo, ErrorCode and the Fields text.
class TValidateDataSet : public data::TClientDataSet {
 public:
  explicit TValidateDataSet(rtl::TComponent* AOwner = nullptr);
  String ClassName() const override { return u"TValidateDataSet"; }

  // The current record's values.
  String DataSetName() const;
  int32_t RecordNo() const;
  int32_t ErrorCode() const;
  String ErrorFields() const;  // the record's "Fields" column

  // Appends the error unless one with the same name, record number and code exists (its text
  // is then left as it is).
  void ErrorAdd(const String& ADataSetName, int32_t ARecordNo, int32_t AErrorCode, const String& AFields);
  // Whether such an error exists; the found record becomes current.
  bool ErrorExist(const String& ADataSetName, int32_t ARecordNo, int32_t AErrorCode);
  bool ErrorsExist(const String& ADataSetName, int32_t ARecordNo);
  // Deletes every error of that name and record number; returns how many there were. Filtering
  // is switched off again afterwards, also on failure.
  int ErrorDeleteAll(const String& ADataSetName, int32_t ARecordNo);
};

// The edit models' hook for invalid data.
using THandleInvalidData = std::function<bool(data::TDataSet& DataSet, TValidateDataSet& ErrorDataSet)>;

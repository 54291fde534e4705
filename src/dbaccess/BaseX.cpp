/*
 * Lends pooled connection states and takes them back, and binds queries to them. TXState::Get
 * takes a state from the pool (or uses the caller's) and may begin a transaction; Drop ends that
 * transaction and returns the state unless the caller keeps it. TBaseQuery follows its state's
 * connection and mirrors the state's Writeable into GetMetadata and the provider's read-only flag.
 * TValidateDataSet keeps the errors in an in-memory table.
 */
#include "dbaccess/BaseX.h"

#include <memory>

#include "classlib/FileLog.h"
#include "classlib/Poolable.h"
#include "classlib/SystemTL.h"
#include "dbaccess/PoolableState.h"
#include "platform/rtl/Exception.h"

namespace {

// Title of the shared default state; Drop leaves a state with this title alone, so it is never
// committed, rolled back or returned.
const String kReadOnlyState = u"ReadOnlyState";

TStateCollection& StateCollection() {
  TStateCollection* pool = GetStateCollection();
  // Raising here takes the place of a null dereference once the pool is gone; GetDefaultState
  // raises this same TXState.Get message.
  if (!pool) throw rtl::Exception(u"TXState.Get: the state pool has been shut down");
  return *pool;
}

// Gives a state taken from the pool back after a failure; the failure being raised matters more
// than one of the return.
void GiveBackAfterFailure(TDbState& AState) {
  try {
    // A dead connection is not rolled back; the second try returns the state to the pool even when
    // the rollback raised.
    if (AState.InTransaction() && AState.IsAlive()) AState.RollBack();
  } catch (const std::exception&) {
  }
  try {
    if (TStateCollection* pool = GetStateCollection()) pool->Return(AState);
  } catch (const std::exception&) {
  }
}

}  // namespace

TDbState* TXState::Get(const String& AStateName, TDbState* AState, bool AStartTransaction, bool Reserved) {
  TDbState* state = AState ? AState : &StateCollection().Get(AStateName, Reserved, daptDbx);
  if (!AStartTransaction) return state;
  try {
    if (state->InTransaction()) {
      if (FileLogInstance) {
        TPoolableItem* item = state->PoolStateItem();
        FileLogInstance->Add(letError, u"TXState.Get State.InTransaction discovered, should not be possible!",
                             u"StateNameOld, StateNameNew",
                             {item ? item->PoolMeta().InstanceNameOld() : String(),
                              item ? item->PoolMeta().InstanceName() : String()});
      }
      // Rolled back so that BeginTrans begins on a state with no transaction open.
      state->RollBack();
    }
    state->BeginTrans();
  } catch (...) {
    // Only a state taken from the pool here is given back; a caller's AState stays with the
    // caller.
    if (!AState) GiveBackAfterFailure(*state);
    throw;
  }
  return state;
}

void TXState::Drop(TDbState* AState, bool ACommit, bool AKeepConnection) {
  if (!AState || AState->Title() == kReadOnlyState) return;
  auto giveBack = [&] {
    if (AKeepConnection) return;
    if (TStateCollection* pool = GetStateCollection()) pool->Return(*AState);
  };
  try {
    if (AState->InTransaction()) {
      if (ACommit) {
        // A commit on a dead connection raises; the catch below still gives the state back before
        // raising again.
        if (!AState->IsAlive())
          throw EBrokenConnectionException(u"TXState", u"Drop", u"Broken connection (Commit failed)");
        AState->Commit();
      } else if (AState->IsAlive()) {
        AState->RollBack();
      }
    }
  } catch (...) {
    giveBack();  // a refusal of the pool replaces the first failure
    throw;
  }
  giveBack();
}

TDbState* TXState::GetDefaultState() {
  return &StateCollection().Get(daptDbx);
}

void TXState::StartTransaction(TDbState& AState, const String&) {
  // A state whose connection died is reconnected first, so the transaction begins on a live
  // connection.
  if (!AState.IsAlive()) AState.Reconnect();
  AState.BeginTrans();
}

TBaseQuery::TBaseQuery(rtl::TComponent* AOwner, TDbState* AState) : data::TSQLQuery(AOwner) {
  SetState(AState ? AState : TXState::GetDefaultState());
  FActiveExt = false;
}

TBaseQuery::~TBaseQuery() {
  FActiveExt = false;
}

void TBaseQuery::SetState(TDbState* Value) {
  if (!Value) {
    FState = nullptr;
    return;
  }
  TDbState* previous = FState;
  // FState is set before the connection changes so that SetSQLConnection reads the new state's
  // Writeable; previous restores it on failure.
  FState = Value;
  try {
    if (Value->SQLConnection() != SQLConnection()) {
      bool reprepare = Prepared();
      // A prepared statement belongs to the old connection, so it is unprepared before the switch
      // and prepared again on the new one.
      if (reprepare) Unprepare();
      try {
        SetSQLConnection(Value->SQLConnection());
      } catch (const rtl::Exception&) {
        // A dead connection is reconnected once; any other refusal is the caller's to know.
        if (Value->IsAlive()) throw;
        Value->Reconnect();
        SetSQLConnection(Value->SQLConnection());
      }
      if (reprepare) Prepare();
    }
  } catch (...) {
    FState = previous;
    throw;
  }
  // This is repeated here because SetSQLConnection is skipped when the connection is unchanged,
  // yet the new state's Writeable still applies.
  SetGetMetadata(Value->Writeable());
  ProviderFollowsMetadata();
}

void TBaseQuery::SetSQLConnection(data::TSQLConnection* Value) {
  data::TSQLQuery::SetSQLConnection(Value);
  if (FState) {
    SetGetMetadata(FState->Writeable());
  } else {
    TStateCollection* pool = GetStateCollection();
    // Example: with no state, the default state's connection gives False, so the provider turns
    // read-only; any other connection, or no pool, gives True.
    SetGetMetadata(!(pool && Value && Value == pool->Get(daptDbx).SQLConnection()));
  }
  ProviderFollowsMetadata();
}

void TBaseQuery::ProviderFollowsMetadata() {
  if (!FProvider) return;
  data::TProviderOptions options = FProvider->Options();
  // For example, GetMetadata True clears poReadOnly and keeps the other options; False adds it.
  FProvider->SetOptions(GetMetadata() ? options & ~data::poReadOnly : options | data::poReadOnly);
}

bool TBaseQuery::ReadValue(const String& AMethod, const String& ASelect, int32_t& AValue) {
  // A second query on the same state leaves this query's open result untouched; it is freed when
  // the call returns.
  auto query = std::make_unique<TBaseQuery>(nullptr, FState);
  query->SQL().Add(u"/*TBaseQuery." + AMethod + u"*/ " + ASelect);
  query->Open();
  AValue = query->Fields()[0]->AsInteger();
  // Always True when reached; a failing statement raises out of Open instead.
  return true;
}

bool TBaseQuery::GetIdentity(int32_t& IdentityValue) {
  ReadValue(u"GetIdentity", u"SELECT @@Identity", IdentityValue);
  return IdentityValue > 0;
}

bool TBaseQuery::GetRowCount(int32_t& RowCount) {
  return ReadValue(u"GetRowCount", u"SELECT @@rowcount", RowCount);
}

TValidateDataSet::TValidateDataSet(rtl::TComponent* AOwner) : data::TClientDataSet(AOwner) {
  FieldDefs().Add(u"DataSetName", data::ftString, 64, true);
  FieldDefs().Add(u"RecNo", data::ftInteger, 0, true);
  FieldDefs().Add(u"ErrorCode", data::ftInteger, 0, true);
  FieldDefs().Add(u"Fields", data::ftString, 255, true);
  CreateDataSet();
}

String TValidateDataSet::DataSetName() const {
  return FieldByName(u"DataSetName").AsString();
}

int32_t TValidateDataSet::RecordNo() const {
  return FieldByName(u"RecNo").AsInteger();
}

int32_t TValidateDataSet::ErrorCode() const {
  return FieldByName(u"ErrorCode").AsInteger();
}

String TValidateDataSet::ErrorFields() const {
  return FieldByName(u"Fields").AsString();
}

void TValidateDataSet::ErrorAdd(const String& ADataSetName, int32_t ARecordNo, int32_t AErrorCode,
                                const String& AFields) {
  if (ErrorExist(ADataSetName, ARecordNo, AErrorCode)) return;
  Append();
  FieldByName(u"DataSetName").SetAsString(ADataSetName);
  FieldByName(u"RecNo").SetAsInteger(ARecordNo);
  FieldByName(u"ErrorCode").SetAsInteger(AErrorCode);
  FieldByName(u"Fields").SetAsString(AFields);
  Post();
}

bool TValidateDataSet::ErrorExist(const String& ADataSetName, int32_t ARecordNo, int32_t AErrorCode) {
  return Locate(u"DataSetName;RecNo;ErrorCode",
                {rtl::Variant(ADataSetName), rtl::Variant(ARecordNo), rtl::Variant(AErrorCode)});
}

bool TValidateDataSet::ErrorsExist(const String& ADataSetName, int32_t ARecordNo) {
  return Locate(u"DataSetName;RecNo", {rtl::Variant(ADataSetName), rtl::Variant(ARecordNo)});
}

int TValidateDataSet::ErrorDeleteAll(const String& ADataSetName, int32_t ARecordNo) {
  // The name as a quoted text of the filter: a quote in it is doubled.
  String quoted;
  for (char16_t c : ADataSetName) quoted += c == u'\'' ? String(u"''") : String(1, c);
  // For example, the name O'Neil and record 3 give the filter (DataSetName='O''Neil') AND
  // (RecNo=3).
  SetFilter(u"(DataSetName='" + quoted + u"') AND (RecNo=" + rtl::IntToStr(ARecordNo) + u")");
  int count = 0;
  try {
    SetFiltered(true);
    count = RecordCount();
    // Each Delete removes the current filtered row; the loop runs until the filtered view is
    // empty.
    First();
    while (!IsEmpty()) Delete();
  } catch (...) {
    SetFiltered(false);
    throw;
  }
  SetFiltered(false);
  return count;
}

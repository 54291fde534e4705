/*
 * Implements the extended query, whose SQL is built from its table definition and which, while
 * closed, keeps field reads and writes in that definition's query-by-example values instead of the
 * dataset. Opening adds fields, builds SQL and custom fields, then activates with one recovery
 * attempt for lock time-outs and broken connections, and finally sets the provider flags that
 * decide which fields are updated, used in WHERE or treated as keys. Edits on a closed query go to
 * PendingInsert, PendingEdit or PendingDelete, and ExecSQL builds and runs the pending statement,
 * optionally resetting the query. GetLastSQL reads a server process's last input buffer through a
 * pooled state.
 */
#include "dbaccess/DataComponents.h"

#include <algorithm>
#include <memory>

#include "classlib/SystemTL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StrFormat.h"

namespace {

// The pool title of the read-only state: ExecSQL refuses it and GetIdentity works around it.
const String kReadOnlyState = u"ReadOnlyState";

bool Contains(const String& text, const char16_t* part) {
  return text.find(part) != String::npos;
}

}  // namespace

TExtQuery::TExtQuery(rtl::TComponent* AOwner, TDbState* AState) : TBaseQuery(AOwner, AState) {
  NameComponent();
}

TExtQuery::~TExtQuery() = default;

void TExtQuery::NameComponent() {
  String base = ClassName();
  // TExtQuery yields ExtQuery; a class name of only "T" falls back to Dummy.
  if (!base.empty() && base[0] == u'T') base.erase(0, 1);
  if (base.empty()) base = u"Dummy";
  auto taken = [this](const String& name) {
    if (FindComponent(name)) return true;
    // The whole owner chain is searched, so the name is unique up to the top owner.
    for (rtl::TComponent* owner = Owner(); owner; owner = owner->Owner())
      if (owner->FindComponent(name)) return true;
    return false;
  };
  String name = base;
  // The current name is kept when it equals the candidate; otherwise ExtQuery, ExtQuery1,
  // ExtQuery2 and so on are tried in turn.
  for (int n = 1; name != Name() && taken(name); ++n) name = base + rtl::IntToStr(n);
  SetName(name);
}

void TExtQuery::SetActive(bool Value) {
  SetActiveExt(Value);
  // Only a closed query being opened: fields are added once, then SQL and custom fields are
  // rebuilt from the current definition values before activation.
  if (Value && !Active()) {
    if (!FFieldsAdded) AddFields();
    CreateSQL();
    CreateCustomFields(false);
  }
  try {
    ActivateWithRecovery(Value);
  } catch (...) {
    // Flags are also set when activation failed but left the dataset open, and the original error
    // is rethrown.
    if (IsOpen()) SetFieldProviderFlags();
    throw;
  }
  if (IsOpen()) SetFieldProviderFlags();
}

int TExtQuery::RecoveryCode(const String& AMessage) {
  // Phrases are checked in this order, so the first match sets the code; with none, the code is 0
  // while the state answers and -1 when it does not.
  if (Contains(AMessage, u"Lock request time out")) return 1222;
  if (Contains(AMessage, u"deadlock was detected")) return 1205;
  if (Contains(AMessage, u"General network error") ||
      Contains(AMessage, u"SQL Server does not exist or access denied") ||
      Contains(AMessage, u"Connection failure"))
    return 1200;
  if (Contains(AMessage, u"Login failed for user")) return 1201;
  return State()->IsAlive() ? 0 : -1;
}

void TExtQuery::ActivateWithRecovery(bool Value) {
  try {
    TBaseQuery::SetActive(Value);
    return;
  } catch (const rtl::Exception& e) {
    // Without a state there is nothing to test or reconnect, so the error passes through.
    if (!State()) throw;
    const int code = RecoveryCode(e.Message());
    // Example: a lock time-out gives 1222, and with sthRowLock among the hints the SQL is rebuilt
    // without it and retried; a network error gives 1200 and reconnects only when
    // FReconnectEnabled is set.
    const bool withoutRowLock = code == 1222 && TableHintSet().Contains(sthRowLock);
    const bool reconnect = (code == 1200 || code == -1) && FReconnectEnabled;
    if (!withoutRowLock && !reconnect) throw;
    // The server has dropped the transaction with the connection: a retry on the new connection
    // would run outside it, with the earlier work gone.
    if (reconnect && State()->InTransaction())
      throw EBrokenConnectionException(
          ClassName(), u"SetActive",
          u"Broken connection while a transaction was open; the transaction is lost. " + e.Message());
    // Only one retry is made; if it fails, the error is wrapped with the definition's assigned
    // values, the first failure's code and the retry's message.
    try {
      if (withoutRowLock) {
        SetTableHintSet(TableHintSet() - TSQLTableHintSet{sthRowLock});
        CreateSQL();
      } else {
        State()->Reconnect();
      }
      TBaseQuery::SetActive(Value);
    } catch (const rtl::Exception& retry) {
      throw EQuorvelException(
          ClassName(), u"SetActive",
          rtl::Format(u"(After recovery attempt)\rParams: %s\rOriginal SQL Error (code=%d): %s",
                      {TableDef() ? TableDef()->GetAssignedFieldValues() : String(), code, retry.Message()}));
    }
  }
}

void TExtQuery::SetFieldProviderFlags() {
  if (!TableDef()) return;
  // Every field except nested datasets is cleared first, so fields without an original attribute
  // end with no provider flags.
  for (int i = 0; i < Fields().Count(); ++i)
    if (Fields()[i]->DataType() != data::ftDataSet) Fields()[i]->SetProviderFlags(0);
  for (int i = 0; i < TableDef()->Count(); ++i) {
    const TAttribute& a = TableDef()->Items(i);
    if (!a.Original || a.DataType == data::ftDataSet || !GetDataSet().FindField(a.FieldName)) continue;
    data::TField* field = FindField(a.FieldName);
    if (!field) continue;
    // AddressTypeNumber counts as a key whatever its attribute says; an autoincrement key is left
    // out of updates but still used in WHERE and as key.
    const bool key = a.KeyField || rtl::SameText(a.FieldName, u"AddressTypeNumber");
    if (!key)
      field->SetProviderFlags(data::pfInUpdate);
    else if (a.DataType == data::ftAutoInc)
      field->SetProviderFlags(data::pfInWhere | data::pfInKey);
    else
      field->SetProviderFlags(data::pfInUpdate | data::pfInWhere | data::pfInKey);
  }
}

bool TExtQuery::Open(TSQLTableHintSet AHintSet) {
  // False when the hints changed while opening, e.g. when lock time-out recovery dropped
  // sthRowLock.
  SetTableHintSet(AHintSet);
  Open();
  return TableHintSet() == AHintSet;
}

void TExtQuery::PrepareStatement() {
  // SQL is rebuilt on every prepare, so values set since the last open take effect.
  CreateSQL();
  TBaseQuery::PrepareStatement();
}

void TExtQuery::DoAfterScroll() {
  SyncronizeAll();
  TBaseQuery::DoAfterScroll();
}

void TExtQuery::Post() {
  // On a closed query Post does nothing; Insert, Append, Edit and Delete below hand the change to
  // their Pending method instead.
  if (Active()) TBaseQuery::Post();
}

void TExtQuery::Insert() {
  if (Active())
    TBaseQuery::Insert();
  else
    PendingInsert();
}

void TExtQuery::Append() {
  if (Active())
    TBaseQuery::Append();
  else
    PendingInsert();
}

void TExtQuery::Edit() {
  if (Active())
    TBaseQuery::Edit();
  else
    PendingEdit();
}

void TExtQuery::Delete() {
  if (Active())
    TBaseQuery::Delete();
  else
    PendingDelete();
}

int TExtQuery::ExecSQL(bool ExecDirect, bool ADoReset) {
  // The pending statement is built before the read-only check, so it exists even when the call
  // then raises.
  BuildPendingStatement();
  if (State() && State()->Title() == kReadOnlyState)
    throw rtl::Exception(ClassName() + u".ExecSQL: Do not use ReadOnly connection!");
  int64_t rows;
  try {
    rows = TBaseQuery::ExecSQL(ExecDirect);
  } catch (...) {
    // Reset runs on failure too, so with ADoReset the query ends closed and cleared either way.
    if (ADoReset) Reset();
    throw;
  }
  if (ADoReset) Reset();
  // The 64-bit row count is narrowed to int.
  return static_cast<int>(rows);
}

void TExtQuery::Reset() {
  Close();
  // Fields and field definitions are dropped so the next open recreates them; ClearValues(false)
  // keeps sort numbers.
  Fields().Clear();
  FieldDefs().Clear();
  if (TableDef()) TableDef()->ClearValues(false);
  ClearSQL(false);
}

bool TExtQuery::GetIdentity(int32_t& IdentityValue) {
  // On the read-only state, or without a state, a separate query on the same connection reads
  // @@Identity; a value of 0 or less reports False.
  if (State() && State()->Title() != kReadOnlyState) return TBaseQuery::GetIdentity(IdentityValue);
  auto query = std::make_unique<data::TSQLQuery>();
  query->SetSQLConnection(SQLConnection());
  query->SQL().Add(u"/*" + query->ClassName() + u".GetIdentity*/ SELECT @@Identity");
  query->Open();
  IdentityValue = query->Fields()[0]->AsInteger();
  return IdentityValue > 0;
}

int32_t TExtQuery::Count() {
  // The former rows are not restored: afterwards the dataset is open on what SelectCount prepared.
  GetDataSet().Close();
  SelectCount();
  GetDataSet().Open();
  data::TDataSet& ds = GetDataSet();
  // An empty result counts as 0; otherwise the count is the first field of the first row.
  return ds.IsEmpty() ? 0 : ds.Fields()[0]->AsInteger();
}

void TExtQuery::QueryBindParam(const String& AName, data::TFieldType ADataType, const rtl::Variant& AValue) {
  data::TParam& param = ParamByName(AName);
  param.SetDataType(ADataType);
  param.SetValue(AValue);
}

data::TField& TExtQuery::ActiveField(const String& AFieldName) {
  return GetDataSet().FieldByName(AFieldName);
}

rtl::Variant TExtQuery::GetValues(const String& AFieldName) {
  // Closed: the definition's query-by-example value, or an unassigned Variant when there is no
  // definition.
  if (IsOpen()) return ActiveField(AFieldName).Value();
  if (!TableDef()) return rtl::Variant();
  return TableDef()->GetValues(AFieldName);
}

String TExtQuery::GetAsString(const String& AFieldName) {
  return IsOpen() ? ActiveField(AFieldName).AsString() : rtl::VarToStr(GetValues(AFieldName));
}

void TExtQuery::SetAsString(const String& AFieldName, const String& Value) {
  if (IsOpen()) return ActiveField(AFieldName).SetAsString(Value);
  // A string value resets the column's comparison to equals, dropping an earlier LIKE or IN;
  // SetAsCSV sets IN instead.
  if (TableDef() && TableDef()->Exist(AFieldName) >= 0)
    TableDef()->GetItem(AFieldName).FieldOperator = {oiwEquals};
  SetValues(AFieldName, Value);
}

int32_t TExtQuery::GetAsInteger(const String& AFieldName) {
  if (IsOpen()) return ActiveField(AFieldName).AsInteger();
  rtl::Variant v = GetValues(AFieldName);
  // Null reads as 0 here, as False, zero currency and 0.0 do in the getters below; the date
  // getters have no Null default.
  return v.IsNull() ? 0 : v.AsInteger();
}

void TExtQuery::SetAsInteger(const String& AFieldName, int32_t Value) {
  if (IsOpen()) return ActiveField(AFieldName).SetAsInteger(Value);
  SetValues(AFieldName, Value);
}

bool TExtQuery::GetAsBoolean(const String& AFieldName) {
  if (IsOpen()) return ActiveField(AFieldName).AsBoolean();
  rtl::Variant v = GetValues(AFieldName);
  return !v.IsNull() && v.AsBoolean();
}

void TExtQuery::SetAsBoolean(const String& AFieldName, bool Value) {
  if (IsOpen()) return ActiveField(AFieldName).SetAsBoolean(Value);
  SetValues(AFieldName, Value);
}

rtl::Currency TExtQuery::GetAsCurrency(const String& AFieldName) {
  if (IsOpen()) return ActiveField(AFieldName).AsCurrency();
  rtl::Variant v = GetValues(AFieldName);
  return v.IsNull() ? rtl::Currency() : v.AsCurrency();
}

void TExtQuery::SetAsCurrency(const String& AFieldName, rtl::Currency Value) {
  if (IsOpen()) return ActiveField(AFieldName).SetAsCurrency(Value);
  SetValues(AFieldName, Value);
}

double TExtQuery::GetAsFloat(const String& AFieldName) {
  if (IsOpen()) return ActiveField(AFieldName).AsFloat();
  rtl::Variant v = GetValues(AFieldName);
  return v.IsNull() ? 0 : v.AsDouble();
}

void TExtQuery::SetAsFloat(const String& AFieldName, double Value) {
  if (IsOpen()) return ActiveField(AFieldName).SetAsFloat(Value);
  SetValues(AFieldName, Value);
}

rtl::TDateTime TExtQuery::GetAsDateTime(const String& AFieldName) {
  return IsOpen() ? ActiveField(AFieldName).AsDateTime() : GetValues(AFieldName).AsDateTime();
}

void TExtQuery::SetAsDateTime(const String& AFieldName, rtl::TDateTime Value) {
  if (IsOpen()) return ActiveField(AFieldName).SetAsDateTime(Value);
  SetValues(AFieldName, rtl::Variant::FromDate(Value));
}

data::TSQLTimeStamp TExtQuery::GetAsSQLTimeStamp(const String& AFieldName) {
  if (IsOpen()) return ActiveField(AFieldName).AsSQLTimeStamp();
  return data::DateTimeToSQLTimeStamp(GetValues(AFieldName).AsDateTime());
}

void TExtQuery::SetAsSQLTimeStamp(const String& AFieldName, const data::TSQLTimeStamp& Value) {
  if (IsOpen()) return ActiveField(AFieldName).SetAsSQLTimeStamp(Value);
  SetValues(AFieldName, rtl::Variant::FromDate(data::SQLTimeStampToDateTime(Value)));
}

String TExtQuery::GetAsCSV(const String& AFieldName) {
  return GetAsString(AFieldName);
}

void TExtQuery::SetAsCSV(const String& AFieldName, const String& Value) {
  if (IsOpen()) return ActiveField(AFieldName).SetAsString(Value);
  if (TableDef() && TableDef()->Exist(AFieldName) >= 0)
    TableDef()->GetItem(AFieldName).FieldOperator = {oiwIN};
  SetValues(AFieldName, Value);
}

data::TField* TExtQuery::GetAsBlob(const String& AFieldName) {
  // Blobs exist only on an open query: closed, the getter gives nullptr and the setter does
  // nothing.
  return IsOpen() ? &ActiveField(AFieldName) : nullptr;
}

void TExtQuery::SetAsBlob(const String& AFieldName, const data::TField* Value) {
  if (IsOpen() && Value) ActiveField(AFieldName).SetValue(Value->Value());
}

bool TExtQuery::GetIsNull(const String& AFieldName) {
  return IsOpen() ? ActiveField(AFieldName).IsNull() : GetValues(AFieldName).IsNull();
}

bool TExtQuery::FieldExist(const String& AFieldName) {
  return GetDataSet().FindField(AFieldName) != nullptr;
}

int32_t TExtQuery::GetMaxInt(const String& AFieldName) {
  data::TDataSet& ds = GetDataSet();
  // Any state but browsing, editing or closed included, answers -1 without moving the cursor.
  if (ds.State() != data::TDataSetState::dsBrowse) return -1;
  const data::TBookmark position = ds.GetBookmark();
  // Starting from 0, a column of only negative values yields 0.
  int32_t result = 0;
  for (ds.First(); !ds.Eof(); ds.Next()) result = std::max(result, ds.FieldByName(AFieldName).AsInteger());
  // The cursor returns to the former record only when its bookmark is still valid; otherwise it
  // stays at the end.
  if (ds.BookmarkValid(position)) ds.GotoBookmark(position);
  return result;
}

bool TExtQuery::GetDSFieldCSV(const String& AFieldName, String& ACSV) {
  data::TDataSet& ds = GetDataSet();
  // Closed or empty: False and ACSV untouched; otherwise values are appended, e.g. rows 4 and 7
  // add "(4,7)".
  if (!ds.Active() || ds.IsEmpty()) return false;
  String list;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    if (!list.empty()) list += u",";
    list += ds.FieldByName(AFieldName).AsString();
  }
  ACSV += u"(" + list + u")";
  return true;
}

void TExtQuery::ReloadDataset(int32_t AKeyValue1, int32_t AKeyValue2) {
  data::TDataSet& ds = GetDataSet();
  ds.Close();
  ds.Open();
  // The dataset is reopened before any check, so it is refreshed even when no record is located.
  if (!TableDef() || AKeyValue1 < 0) return;
  if (AKeyValue2 < 0) {
    // Example: (0, -1) goes to the first row, (17, -1) locates key column 0 at 17, (17, 3) locates
    // both key columns together.
    if (AKeyValue1 == 0)
      ds.First();
    else
      ds.Locate(GetPrimaryKey(0), rtl::Variant(AKeyValue1));
    return;
  }
  ds.Locate(GetPrimaryKey(0) + u";" + GetPrimaryKey(1), {rtl::Variant(AKeyValue1), rtl::Variant(AKeyValue2)});
}

namespace DataComponents {

String GetLastSQL(int32_t SPID) {
  // The pooled state goes back through Drop on both the normal and the failing path.
  TDbState* state = TXState::Get(u"DataComponents.GetLastSQL", nullptr, false, false);
  String text;
  try {
    auto query = std::make_unique<TBaseQuery>(nullptr, state);
    // DBCC takes the process id as a constant; it is an Integer, never text.
    query->SQL().Add(u"/*DataComponents.GetLastSQL*/DBCC INPUTBUFFER (" + rtl::IntToStr(SPID) + u")");
    try {
      query->Open();
      text = query->FieldByName(u"EventInfo").AsString();
    } catch (const rtl::Exception&) {
      text.clear();
    }
  } catch (...) {
    TXState::Drop(state, true, false);
    throw;
  }
  TXState::Drop(state, true, false);
  return text;
}

}  // namespace DataComponents

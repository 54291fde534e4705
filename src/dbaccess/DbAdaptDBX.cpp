/*
 * Drives one SQL Server connection through the ODBC driver of data::TSQLConnection.
 * TPSQLConnection opens and closes it, caches the session's SPID and keeps a flag for the one
 * transaction it began, and reconnects when a failed call finds the connection dead. Savepoints
 * live in TPDbxNestedTransaction, which is created on first use with the connection as its state
 * and runs its SAVE and ROLLBACK statements through that state's Execute. The ODBC driver name is
 * probed once at unit start and read by each connection constructed after that.
 */
#include "dbaccess/DbAdaptDBX.h"

#include "classlib/StringCL.h"
#include "classlib/SystemTL.h"
#include "platform/data/SQLConnection.h"
#include "platform/data/SQLQuery.h"
#include "platform/rtl/Immortal.h"
#include "platform/rtl/StrFormat.h"

namespace {

// Constant-initialised: the unit may start before this file's dynamic initialisation ran.
rtl::Immortal<String> gNativeClientDriver;

constexpr char16_t kDriverName[] = u"ODBC";
constexpr char16_t kMask[] = u"*****";
// The arguments are the class name and then the savepoint name twice. When the server's version
// text contains '2000', the rollback runs whenever a transaction is open. Otherwise it is skipped
// when XACT_STATE() is -1, the state in which SQL Server allows only a full rollback.
constexpr char16_t kSavepointRollback[] =
    u"/* %s.Rollback*/DECLARE @Version VARCHAR(60), @IX INT\rSELECT @Version = @@version\r"
    u"SELECT @IX =CHARINDEX('2000', @Version)\rIF @IX = 0\rBEGIN\r"
    u"  IF (SELECT @@trancount) >= 1 AND XACT_STATE() <> -1 Rollback Transaction %s\rEND\r"
    u"  ELSE IF (SELECT @@trancount) >= 1 Rollback Transaction %s";

// Server and database names may be written in brackets in the connection file; other values
// (a password, say) are taken as they are.
bool StripsBrackets(const String& name) {
  // Compared case-insensitively, so "hostname" also has its brackets removed.
  return rtl::SameText(name, u"HostName") || rtl::SameText(name, u"Database");
}

// A driver's message never shows the password, whatever the driver put in it.
void MaskPassword(rtl::Exception& e, const String& password) {
  // An empty password would match everywhere, so nothing is masked.
  if (password.empty()) return;
  const String mask = kMask;
  String message = e.Message();
  bool changed = false;
  // The search resumes after the inserted mask, so the mask's own text is never searched again;
  // e.g. password "abc" in "x abc abc" gives "x ***** *****".
  for (size_t p = message.find(password); p != String::npos; p = message.find(password, p + mask.size())) {
    message.replace(p, password.size(), mask);
    changed = true;
  }
  if (changed) e.SetMessage(message);
}

}  // namespace

// ---- TPDbxNestedTransaction

void TPDbxNestedTransaction::BeginTran() {
  // Savepoints exist only inside a transaction: without a state, or outside its transaction, the
  // call raises before anything is sent.
  if (!FState || !FState->InTransaction())
    throw EQuorvelException(ClassName(), u"BeginTran",
                            u"Begin Nested Transaction require State.InTransaction = true.");
  // The name counts the savepoints already held: with two of them the new one is "Level2", so each
  // depth has its own name.
  const String name = u"Level" + rtl::IntToStr(Count());
  // The server saves only while its transaction count is at least 1, but the name is listed either
  // way, so Commit and Rollback stay paired with BeginTran.
  FState->Execute(u"/*" + ClassName() + u".BeginTran*/IF (SELECT @@trancount) >= 1 Save Transaction " + name);
  Add(name);
}

void TPDbxNestedTransaction::Commit() {
  // Only the list entry goes: SQL Server has no statement that releases a savepoint, so its work
  // stays in the enclosing transaction.
  if (Count() > 0) Delete(Count() - 1);
}

void TPDbxNestedTransaction::Rollback() {
  if (Count() == 0) return;
  const String name = Strings(Count() - 1);
  // Pop removes the innermost name when the function leaves, also when Execute raises, so a failed
  // rollback never leaves its savepoint listed.
  struct Pop {
    TPDbxNestedTransaction& list;
    ~Pop() { list.Delete(list.Count() - 1); }
  } pop{*this};
  // Without a state only the name is dropped.
  if (FState) FState->Execute(rtl::Format(kSavepointRollback, {ClassName(), name, name}));
}

// ---- TPSQLConnection

TPSQLConnection::TPSQLConnection(rtl::TComponent* AOwner)
    : TDbState(AOwner), FSQLConnection(new data::TSQLConnection(this)) {
  // The connection uses the ODBC driver with no login dialog; the Driver parameter is set only
  // when a driver was found at unit start.
  FSQLConnection->SetKeepConnection(true);
  FSQLConnection->SetDriverName(kDriverName);
  const String& driver = NativeClientDriver();
  if (!driver.empty()) FSQLConnection->Params().SetValues(u"Driver", driver);
  FSQLConnection->SetLoginPrompt(false);
}

TPSQLConnection::~TPSQLConnection() {
  // Open datasets are closed before the connection object they use is deleted.
  if (FSQLConnection->Connected()) FSQLConnection->CloseDataSets();
  delete FSQLConnection;
}

bool TPSQLConnection::Connected() {
  return FSQLConnection->Connected();
}

void TPSQLConnection::SetConnected(bool Value) {
  if (!Value) {
    // A new session gets a new SPID, so the cached one is cleared for SPID() to read again.
    FSPID = 0;
    DropTransaction();
    FSQLConnection->SetConnected(false);
    return;
  }
  try {
    FSQLConnection->SetConnected(true);
  } catch (rtl::Exception& e) {
    // The password is read from the connection's own parameters and removed from the driver's
    // message before it is re-raised.
    MaskPassword(e, FSQLConnection->Params().Values(u"Password"));
    throw;
  }
}

String TPSQLConnection::ConnectString() {
  rtl::TStringList& params = FSQLConnection->Params();
  // Both directions use ';' as the delimiter, so a text read here can be written back through
  // SetConnectString.
  if (params.Delimiter() != u';') params.SetDelimiter(u';');
  return params.DelimitedText();
}

void TPSQLConnection::SetConnectString(const String& Value) {
  rtl::TStringList& params = FSQLConnection->Params();
  if (params.Delimiter() != u';') params.SetDelimiter(u';');
  params.SetDelimitedText(Value);
}

rtl::TStringList& TPSQLConnection::Params() {
  return FSQLConnection->Params();
}

void TPSQLConnection::SetParams(const rtl::TStringList& Value) {
  FSQLConnection->Params().Assign(Value);
}

bool TPSQLConnection::QueryValue(const String& AClassName, const String& ASQL, rtl::Variant& AValue) {
  if (!Connected()) SetConnected(true);  // as the query would, but through the password's guard
  data::TSQLQuery query;
  query.SetSQLConnection(FSQLConnection);
  query.SQL().Add(u"/*" + AClassName + ASQL);
  query.Open();
  // A result without rows or columns returns false and leaves AValue unchanged.
  if (query.IsEmpty() || query.Fields().Count() == 0) return false;
  AValue = query.Fields()[0]->Value();
  return true;
}

int TPSQLConnection::SPID() {
  // 0 means not yet read; when the query yields no row it stays 0 and is tried again on the next
  // call.
  if (FSPID == 0) {
    rtl::Variant value;
    if (QueryValue(u"TSQLQuery", u".SetSPID*/SELECT @@spid", value)) FSPID = value.AsInteger();
  }
  return FSPID;
}

TNestedTransaction& TPSQLConnection::NestedTran() {
  // Created on first use, with this connection as the state that runs its statements.
  if (!FNestedTransaction) {
    FNestedTransaction = std::make_unique<TPDbxNestedTransaction>();
    FNestedTransaction->SetState(this);
  }
  return *FNestedTransaction;
}

void TPSQLConnection::BeginTrans() {
  // A second begin while one is open does nothing; there is no nesting at this level.
  if (FTransaction) return;
  try {
    FSQLConnection->StartTransaction();
  } catch (...) {
    // A failure on a live connection is re-raised. Only a dead one is reconnected, and a second
    // failure of the retry propagates.
    if (IsAlive()) throw;
    Reconnect();
    FSQLConnection->StartTransaction();
  }
  // Set only after the driver has started the transaction.
  FTransaction = true;
}

void TPSQLConnection::Cancel() {
  throw EQuorvelException(ClassName(), u"Cancel",
                          u"Unsupported method. DBX does not support asynchronuos communication.");
}

void TPSQLConnection::Commit() {
  // The read-only check comes first, so a read-only state raises even when no transaction is open.
  if (!Writeable())
    throw EQuorvelException(ClassName(), u"Commit",
                            u"You are not allowed to write to a ReadOnly connection!");
  if (!FTransaction) return;
  try {
    // Cleared before the call, so a failed commit leaves no transaction recorded and a later
    // Commit or RollBack does nothing.
    FTransaction = false;
    FSQLConnection->Commit();
  } catch (const rtl::Exception& e) {
    if (IsAlive()) throw;
    // The driver's message is appended to the broken-connection text; the transaction is lost with
    // the old session.
    const String failure = e.Message();
    Reconnect();
    throw EBrokenConnectionException(ClassName(), u"StateTransactionEnd",
                                     u"Broken connection (Commit failed)" + failure);
  }
}

void TPSQLConnection::RollBack() {
  if (!FTransaction) return;
  try {
    FTransaction = false;
    FSQLConnection->Rollback();
  } catch (const rtl::Exception& e) {
    // Unlike Commit, a dead connection is not reconnected here; the caller gets
    // EBrokenConnectionException.
    if (IsAlive()) throw;
    throw EBrokenConnectionException(ClassName(), u"StateTransactionEnd",
                                     u"Broken connection (Rollback failed)" + e.Message());
  }
}

void TPSQLConnection::DropTransaction() {
  // The server ends a transaction with its connection: nothing of it is left to commit or roll back.
  FTransaction = false;
  // The savepoints belonged to the ended transaction, so their names are dropped too.
  if (FNestedTransaction) FNestedTransaction->Clear();
}

void TPSQLConnection::Reconnect() {
  try {
    SetConnected(false);
  } catch (...) {
    // The connection is being replaced; how its close went does not matter.
  }
  // Opening may raise; then the state stays closed and the error reaches the caller.
  SetConnected(true);
  TDbState::Reconnect();
  if (!ReconnectAllowed()) {
    SetConnected(false);
    throw EBrokenConnectionException(ClassName(), u"Reconnect",
                                     u"Reconnect not allowed while NightAudit or Webupdate is running.");
  }
  // These settings belong to the session, so each new session needs them sent again.
  SetExplicitDefaults();
}

void TPSQLConnection::SetupConnection(const String& AConnectionName, const rtl::TStringList& Params,
                                      bool ReadOnly, int) {
  TDbState::SetWriteable(!ReadOnly);
  rtl::TStringList& own = FSQLConnection->Params();
  for (int i = 0; i < Params.Count(); ++i) {
    // Lines without '=' carry no name and are skipped; for the others, an existing value of the
    // same name is replaced.
    if (Params[i].find(u'=') == String::npos) continue;
    const String name = Params.Names(i);
    const String value = Params.ValueFromIndex(i);
    own.SetValues(name, StripsBrackets(name) ? TString::StripBrackets(value) : value);
  }
  FSQLConnection->SetConnectionName(AConnectionName);
}

void TPSQLConnection::SetExplicitDefaults() {
  if (!Connected()) return;
  Execute(u"/*" + ClassName() + u".SetConnectionDefaults*/SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED");
  Execute(u"/*" + ClassName() + u".SetConnectionDefaults*/SET LOCK_TIMEOUT " + rtl::IntToStr(2000));
}

int TPSQLConnection::Execute(const String& SQL) {
  // The driver's affected-row count, narrowed to int.
  return static_cast<int>(FSQLConnection->ExecuteDirect(SQL));
}

rtl::TDateTime TPSQLConnection::GetServerDateTime() {
  rtl::Variant value;
  // The result of QueryValue is not checked; without a row, value stays an empty Variant.
  QueryValue(u"TSQLQuery", u".GetServerDateTime*/ SELECT getdate()", value);
  return value.AsDateTime();
}

bool TPSQLConnection::InTransaction() {
  // Both this state's flag and the driver must report a transaction; a transaction known only to
  // the driver does not count.
  return FTransaction && FSQLConnection->InTransaction();
}

int TPSQLConnection::TransactionCount() {
  if (!Connected()) return -1;
  try {
    rtl::Variant value;
    if (!QueryValue(u"TBaseQuery", u".TransactionCount*/SELECT @@trancount", value)) return -1;
    return value.AsInteger();
  } catch (...) {
    return -1;
  }
}

const String& TPSQLConnection::NativeClientDriver() {
  return gNativeClientDriver.Get();
}

String TPSQLConnection::NativeClientFromRegistry(const std::function<bool(const String& AKey)>& AKeyExists) {
  // Versions are tried upward and the first key present wins: with 11.0 and 12.0 registered, the
  // result is "SQL Server Native Client 11.0".
  for (int version = 10; version <= 20; ++version) {
    const String name = u"SQL Server Native Client " + rtl::IntToStr(version) + u".0";
    if (AKeyExists(u"SOFTWARE\\Microsoft\\Microsoft " + name)) return name;
  }
  return String();
}

String TPSQLConnection::SqlServerOdbcDriver(const std::function<bool(const String& ADriver)>& AInstalled) {
  // Checked in this order, so FreeTDS is preferred over version 18, and version 18 over version
  // 17.
  for (const char16_t* driver :
       {u"FreeTDS", u"ODBC Driver 18 for SQL Server", u"ODBC Driver 17 for SQL Server"})
    if (AInstalled(driver)) return driver;
  return String();
}

namespace DbAdaptDBX {

void TUnitController::Initialization() {
  // Runs once at unit start; connections constructed before it see an empty driver name.
  gNativeClientDriver.Get() = TPSQLConnection::ProbeNativeClient();
}

void TUnitController::Finalization() {
  // Frees the probed name at unit end.
  gNativeClientDriver.Reset();
}

}  // namespace DbAdaptDBX

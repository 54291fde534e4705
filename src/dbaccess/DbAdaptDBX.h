// The connection state for Microsoft SQL Server: one driver connection (data::TSQLConnection over
// the ODBC driver) with its connection defaults, transactions and savepoints, and the detection
// of a broken connection. Every statement it sends starts with a comment naming the sending class
// and method ("/*TPSQLConnection.SetConnectionDefaults*/..."), so that the server's process list
// shows where it came from.
#pragma once

#include <functional>
#include <memory>

#include "dbaccess/DBState.h"
#include "platform/rtl/Variant.h"

// A state's savepoints: "Level0", "Level1", ... inside the state's transaction.
class TPDbxNestedTransaction : public TNestedTransaction {
 public:
  String ClassName() const { return u"TPDbxNestedTransaction"; }
  TDbState* State() const { return FState; }
  void SetState(TDbState* Value) { FState = Value; }

  // Saves "Level" + the number of savepoints; raises outside a transaction.
  void BeginTran() override;
  // Forgets the innermost savepoint (its work stays part of the transaction).
  void Commit() override;
  // Rolls back to the innermost savepoint (unless the transaction is doomed) and forgets it.
  void Rollback() override;

 private:
  TDbState* FState = nullptr;  // not owned
};

class TPSQLConnection : public TDbState {
 public:
  explicit TPSQLConnection(rtl::TComponent* AOwner = nullptr);
  ~TPSQLConnection() override;
  String ClassName() const override { return u"TPSQLConnection"; }

  bool Connected() override;
  // Opening raises the driver's error (with no password in its text); closing forgets the SPID
  // and any transaction held.
  void SetConnected(bool Value) override;
  // The connection's parameters as one ";"-delimited text.
  String ConnectString() override;
  void SetConnectString(const String& Value) override;
  rtl::TStringList& Params() override;
  void SetParams(const rtl::TStringList& Value) override;
  int SPID() override;
  data::TSQLConnection* SQLConnection() override { return FSQLConnection; }
  TNestedTransaction& NestedTran() override;

  // One transaction at a time; a dead connection is reconnected once and the begin retried.
  void BeginTrans() override;
  [[noreturn]] void Cancel() override;
  // Raises on the read-only state. A commit that fails on a dead connection reconnects and
  // raises EBrokenConnectionException.
  void Commit() override;
  // Closes and reopens the connection, announces it (message 40) and, when the listeners allow
  // it, sends the connection defaults again; otherwise closes it and raises.
  void Reconnect() override;
  void RollBack() override;
  // Writeable unless ReadOnly; the parameters (brackets removed from HostName and Database) and
  // the connection name go to the connection. ALockTimeOut is not used: the lock time-out is a
  // connection default.
  void SetupConnection(const String& AConnectionName, const rtl::TStringList& Params, bool ReadOnly,
                       int ALockTimeOut) override;
  // Isolation level READ UNCOMMITTED and lock time-out 2000 ms, when connected.
  void SetExplicitDefaults() override;
  int Execute(const String& SQL) override;
  rtl::TDateTime GetServerDateTime() override;
  bool InTransaction() override;
  // The server's open transaction count; -1 when closed or when it cannot be read.
  int TransactionCount() override;

  // The ODBC driver for SQL Server found when the unit started ("Driver" of every connection);
  // empty when none was found.
  static const String& NativeClientDriver();
  // The Native Client registered under HKEY_LOCAL_MACHINE (keyExists answers for a key path
  // there): "SQL Server Native Client NN.0" of the lowest version NN from 10 to 20; empty for none.
  static String NativeClientFromRegistry(const std::function<bool(const String& AKey)>& AKeyExists);
  // The first of the ODBC drivers for SQL Server that is installed, FreeTDS first; empty for none.
  static String SqlServerOdbcDriver(const std::function<bool(const String& ADriver)>& AInstalled);
  // What this platform offers: the registry on Windows, the ODBC driver list elsewhere.
  static String ProbeNativeClient();

 private:
  // The first column of the first row of a statement run on a temporary query; false when
  // there is no row.
  bool QueryValue(const String& AClassName, const String& ASQL, rtl::Variant& AValue);
  void DropTransaction();

  int FSPID = 0;
  data::TSQLConnection* FSQLConnection;  // owned as a component
  bool FTransaction = false;             // a transaction begun through this state is open
  std::unique_ptr<TPDbxNestedTransaction> FNestedTransaction;
};

namespace DbAdaptDBX {
struct TUnitController {
  // Probes the Native Client once for every state of the process.
  static void Initialization();
  static void Finalization();
};
}  // namespace DbAdaptDBX

// The connection state of the data layer: one database connection with its transaction, its lock
// time-out, whether it may write, the pool item that owns it and the connection user it was set
// up for. The SQL Server adapter implements it; everything above the data layer holds states as
// TXState. TNestedTransaction is a state's stack of savepoints.
#pragma once

#include <cstdint>

#include "dbaccess/DBIntQuorvel.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Text.h"

class TDbUser;
class TPoolableItem;
namespace data {
class TSQLConnection;
}

// The provider of a pooled state's connection; only Dbx has an implementation.
enum TDbAccessProviderType : uint8_t { daptDbx, daptAdo };

// The savepoint names of one state, the last line the innermost.
class TNestedTransaction : public rtl::TStringList {
 public:
  virtual ~TNestedTransaction() = default;
  virtual void BeginTran() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
};

class TDbState : public rtl::TComponent, public IDbConnection {
 public:
  explicit TDbState(rtl::TComponent* AOwner = nullptr) : rtl::TComponent(AOwner) {}
  String ClassName() const override { return u"TDbState"; }

  // Set by the listeners of message 40 while a reconnect is announced.
  bool ReconnectAllowed() const { return FReconnectAllowed; }
  void SetReconnectAllowed(bool Value) { FReconnectAllowed = Value; }
  bool Writeable() const { return FWriteable; }
  TPoolableItem* PoolStateItem() const { return FPoolStateItem; }
  void SetPoolStateItem(TPoolableItem* Value) { FPoolStateItem = Value; }
  uint16_t LockTimeOut() const { return FLockTimeOut; }
  // Stores the value and sends SET LOCK_TIMEOUT with it.
  void SetLockTimeOut(uint16_t Value);
  TDbUser* DbUser() const { return FDbUser; }  // not owned
  void SetDbUser(TDbUser* Value) { FDbUser = Value; }

  // The pool name of the state: its pool item's instance name; empty without pool item.
  String Title() const override;

  // The server process id of the connection.
  virtual int SPID() = 0;
  // The connection component the state works through; queries bind to it.
  virtual data::TSQLConnection* SQLConnection() = 0;
  virtual void SetWriteable(bool Value) { FWriteable = Value; }
  virtual TNestedTransaction& NestedTran() = 0;
  // Announces a reconnect: message 40 with this state (as TDbState*) to the broadcaster, when it
  // exists. The adapter reopens the connection around it.
  void Reconnect() override;
  virtual void SetupConnection(const String& AConnectionName, const rtl::TStringList& Params, bool ReadOnly,
                               int ALockTimeOut) = 0;
  // The connection defaults the adapter sends after opening; nothing here.
  virtual void SetExplicitDefaults() {}
  // The connection user's names, brackets removed; empty without a user.
  String GetDatabaseName() override;
  String GetServerName() override;
  // A key of the connection file the user was read from; DefaultValue when the key is absent,
  // empty without a user or for a user without a file.
  virtual String GetServiceParam(const String& SectionName, const String& KeyName,
                                 const String& DefaultValue);
  // TransactionCount <> -1: the connection is open and answers.
  virtual bool IsAlive();

 private:
  bool FReconnectAllowed = false;
  bool FWriteable = false;
  TPoolableItem* FPoolStateItem = nullptr;  // not owned: the item owns this state
  uint16_t FLockTimeOut = 0;
  TDbUser* FDbUser = nullptr;
};

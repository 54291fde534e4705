// What the state tests share: the statements the SQL Server adapter sends, a scripted server
// installed as the ODBC driver, and a listener of message 40 that allows or refuses reconnects.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "classlib/QuorvelBroadcaster.h"
#include "dbaccess/DBState.h"
#include "platform/dbx/ScriptedDriver.h"
#include "platform/rtl/Exception.h"

// The message of what f raises; "(no exception)" when it raises nothing.
inline String RaisedText(const std::function<void()>& f) {
  try {
    f();
  } catch (const rtl::Exception& e) {
    return e.Message();
  }
  return u"(no exception)";
}

namespace sql {
inline const String Isolation =
    u"/*TPSQLConnection.SetConnectionDefaults*/SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED";
inline const String LockTimeOut = u"/*TPSQLConnection.SetConnectionDefaults*/SET LOCK_TIMEOUT 2000";
inline const String TranCount = u"/*TBaseQuery.TransactionCount*/SELECT @@trancount\r\n";
inline const String Spid = u"/*TSQLQuery.SetSPID*/SELECT @@spid\r\n";
inline const String ServerTime = u"/*TSQLQuery.GetServerDateTime*/ SELECT getdate()\r\n";
inline const String Begin = u"BEGIN TRANSACTION";
inline const String Commit = u"COMMIT TRANSACTION";
inline const String Rollback = u"ROLLBACK TRANSACTION";
}  // namespace sql

// The broadcaster's unit runs for the test; message 40 is answered with Allow.
class TReconnectListener {
 public:
  TReconnectListener() {
    QuorvelBroadcaster::TUnitController::Initialization();
    FObserver = GetBroadcaster()->CreateAttached([this](TqxObserver*, int Msg, void* Data) {
      if (Msg != BroadcastStateReconnected) return;
      ++Announced;
      static_cast<TDbState*>(Data)->SetReconnectAllowed(Allow);
    });
  }
  ~TReconnectListener() {
    FObserver.reset();
    QuorvelBroadcaster::TUnitController::Finalization();
    QuorvelBroadcaster::TUnitController::Initialization();
  }
  bool Allow = true;
  int Announced = 0;

 private:
  std::unique_ptr<TqxObserver> FObserver;
};

// The scripted server, reached as the ODBC driver.
class TScriptedOdbc {
 public:
  dbx::TScriptedServer Server;

 private:
  dbx::TDriverScope FScope{u"ODBC", Server};
};

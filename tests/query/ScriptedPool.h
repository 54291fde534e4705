// The state pool of a host that runs from a folder with its connection file, on the scripted
// server; message 40 is answered with "reconnect allowed" unless a test says otherwise.
#pragma once

#include <vector>

#include "classlib/Poolable.h"
#include "dbaccess/PoolableState.h"
#include "dbaccess/ScriptedStates.h"
#include "platform/os/Env.h"
#include "support/HostEnv.h"
#include "support/TempDir.h"

class TScriptedPool {
 public:
  TScriptedPool() {
    FDir.WriteFile(u"UserId.Sys",
                   "[Database]\nServerName=SRV1\nDatabaseName=Hotel\nUserName=night\nPassWord=pw\n");
    Poolable::TUnitController::Initialization();
  }
  ~TScriptedPool() {
    Poolable::TUnitController::Finalization();
    Poolable::TUnitController::Initialization();
  }
  TScriptedPool(const TScriptedPool&) = delete;
  TScriptedPool& operator=(const TScriptedPool&) = delete;

  TStateCollection& Pool() { return *GetStateCollection(); }
  // The statements sent since the last call.
  std::vector<String> Taken() {
    std::vector<String> sqls = Server.Sqls();
    Server.ClearStatements();
    return sqls;
  }

 private:
  TempDir FDir;
  HostEnv FEnv{FDir};
  os::EnvScope FScope{FEnv};
  TScriptedOdbc FOdbc;

 public:
  dbx::TScriptedServer& Server = FOdbc.Server;
  TReconnectListener Listener;
};

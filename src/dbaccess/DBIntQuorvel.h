// The connection interface: what a caller may do with a connection state without knowing its
// class. A state implements it with its own operations of the same names; holding a state
// through it neither keeps the state alive nor frees it (states belong to the state pool).
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Text.h"

class IDbConnection {
 public:
  static constexpr char16_t IID[] = u"{E9697043-0118-467F-82B1-E1890A64D12D}";

  virtual void SetConnected(bool Value) = 0;
  virtual bool Connected() = 0;
  virtual void SetConnectString(const String& Value) = 0;
  virtual String ConnectString() = 0;
  virtual void SetParams(const rtl::TStringList& Value) = 0;
  virtual rtl::TStringList& Params() = 0;
  virtual rtl::TDateTime GetServerDateTime() = 0;
  virtual String Title() const = 0;
  virtual void Cancel() = 0;
  virtual void Commit() = 0;
  virtual void Reconnect() = 0;
  virtual void RollBack() = 0;
  virtual void BeginTrans() = 0;
  virtual int Execute(const String& SQL) = 0;
  virtual String GetDatabaseName() = 0;
  virtual String GetServerName() = 0;
  virtual bool InTransaction() = 0;
  virtual int TransactionCount() = 0;

 protected:
  ~IDbConnection() = default;
};

// The database driver interface: a driver opens a connection from named parameters; a
// connection runs statements with bound parameters and returns every result buffered (typed,
// nullable columns) or a row count; transactions are T-SQL statements on the same path; server
// errors raise EDBXError with the server's message text and native error code.
//
// Statements name their parameters ":Name" (see SqlParams.h); every occurrence of a name binds
// the value given under that name. Values never become part of the statement text.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/data/DatabaseError.h"
#include "platform/data/FieldType.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/Variant.h"

namespace dbx {

// A driver's or server's error: the message text as the server gave it, its native error code
// (SQL Server's error number) and the ODBC state. A database error like the platform's.
class EDBXError : public data::EDatabaseError {
 public:
  explicit EDBXError(String message, int nativeCode = 0, String sqlState = String())
      : EDatabaseError(std::move(message)), FNativeCode(nativeCode), FSqlState(std::move(sqlState)) {}
  int NativeCode() const { return FNativeCode; }
  const String& SqlState() const { return FSqlState; }

 private:
  int FNativeCode;
  String FSqlState;
};

struct TColumnDesc {
  String Name;
  data::TFieldType DataType = data::ftUnknown;
  int Size = 0;  // characters for text, bytes for binary, 0 otherwise
  int Precision = 0;
  int Scale = 0;
  bool Nullable = true;
};

using TRow = std::vector<rtl::Variant>;  // one value per column; NULL is Variant::Null()

struct TResultSet {
  std::vector<TColumnDesc> Columns;
  std::vector<TRow> Rows;
};

struct TExecResult {
  std::vector<TResultSet> ResultSets;  // every result with columns, in the order they came
  int64_t RowsAffected = -1;           // the count of the first result without columns; -1 if none
};

// The value of every occurrence of :Name. DataType tells the driver how to bind a Null (and is
// a hint otherwise; ftUnknown takes the value's own kind).
struct TParamValue {
  String Name;
  data::TFieldType DataType = data::ftUnknown;
  rtl::Variant Value;
};
using TParamValues = std::vector<TParamValue>;

enum class TParamDirection { Input, Output, InputOutput, Result };

struct TProcParam {
  String Name;  // without "@"
  data::TFieldType DataType = data::ftUnknown;
  int Size = 0;
  TParamDirection Direction = TParamDirection::Input;
  rtl::Variant Value;
};

// Named connection parameters, in order: HostName, Database, User_Name, Password and the
// driver's own.
using TConnectParams = std::vector<std::pair<String, String>>;
String ConnectParam(const TConnectParams& params, const String& name);  // "" when absent; case ignored

class TConnection {
 public:
  virtual ~TConnection() = default;

  // Runs one statement or batch and buffers every result.
  virtual TExecResult Execute(const String& sql, const TParamValues& params) = 0;
  TExecResult Execute(const String& sql) { return Execute(sql, TParamValues()); }
  // Ends the link to the server; statements after it raise.
  virtual void Close() = 0;
  virtual bool Connected() const = 0;

  // "BEGIN TRANSACTION", "COMMIT TRANSACTION" and "ROLLBACK TRANSACTION". InTransaction is True
  // from a successful begin until the next commit or rollback, whether that succeeds or not
  // (a failed commit or rollback leaves no transaction that this connection could still end).
  void BeginTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const { return FInTransaction; }

  // Calls a stored procedure as one T-SQL batch: every input value is a bound parameter, every
  // output a local variable passed with OUTPUT and read back by a final SELECT; the Result
  // parameter receives the procedure's return code. The output values are written into params;
  // the result holds only the procedure's own results. Names must be identifiers.
  TExecResult ExecProc(const String& schema, const String& name, std::vector<TProcParam>& params);
  // The procedure's parameters as the server's catalogue lists them (INFORMATION_SCHEMA).
  std::vector<TProcParam> ProcedureParams(const String& schema, const String& name);

 private:
  bool FInTransaction = false;
};

class TDriver {
 public:
  virtual ~TDriver() = default;
  // Opens a connection; a refused login or unknown server raises EDBXError.
  virtual std::unique_ptr<TConnection> Connect(const TConnectParams& params) = 0;
};

// The driver of that name: one installed with TDriverScope, else the built-in "ODBC" driver;
// nullptr for any other name.
TDriver* FindDriver(const String& name);

// Installs a driver under a name for the scope's lifetime (tests install the scripted server).
class TDriverScope {
 public:
  TDriverScope(const String& name, TDriver& driver);
  ~TDriverScope();
  TDriverScope(const TDriverScope&) = delete;
  TDriverScope& operator=(const TDriverScope&) = delete;

 private:
  String FName;
  TDriver* FSaved;
};

// A name quoted for SQL Server: [name] with "]" doubled; "a.b" quotes each part.
String QuoteName(const String& name);

}  // namespace dbx

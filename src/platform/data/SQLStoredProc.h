// TSQLStoredProc: a stored procedure call. Setting the name (or the connection) on a connected
// connection reads the procedure's parameters from the server's catalogue; a caller may also
// create them with Params().CreateParam. ExecProc runs the call and writes the output values
// back into the output parameters; Open shows the procedure's first result.
#pragma once

#include "platform/data/SQLDataSet.h"

namespace data {

class TSQLStoredProc : public TCustomSQLDataSet {
 public:
  explicit TSQLStoredProc(rtl::TComponent* owner = nullptr);
  ~TSQLStoredProc() override;
  String ClassName() const override { return u"TSQLStoredProc"; }

  const String& StoredProcName() const { return FStoredProcName; }
  void SetStoredProcName(const String& name);
  const String& SchemaName() const { return FSchemaName; }
  void SetSchemaName(const String& name) { FSchemaName = name; }
  void SetSQLConnection(TSQLConnection* connection) override;
  // Reads the parameters from the server again (the values of same-named ones are kept).
  void RefreshParams();
  // The number of rows the call affected (0 when the server reports none).
  virtual int64_t ExecProc();

 protected:
  dbx::TExecResult ExecuteCommand() override;

 private:
  String FStoredProcName;
  String FSchemaName;
};

}  // namespace data

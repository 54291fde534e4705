// TSQLConnection: the component around one driver connection. It opens the connection of the
// driver named by DriverName (dbx::FindDriver) with its Params (name=value lines, in order),
// runs statements with bound parameters and the transaction statements, and knows the
// datasets bound to it (closing it closes them).
#pragma once

#include <memory>
#include <vector>

#include "platform/data/Params.h"
#include "platform/dbx/Connection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/StringList.h"

namespace data {

class TCustomSQLDataSet;

class TSQLConnection : public rtl::TComponent {
 public:
  explicit TSQLConnection(rtl::TComponent* owner = nullptr);
  ~TSQLConnection() override;
  String ClassName() const override { return u"TSQLConnection"; }

  const String& DriverName() const { return FDriverName; }
  void SetDriverName(const String& name) { FDriverName = name; }
  const String& ConnectionName() const { return FConnectionName; }
  void SetConnectionName(const String& name) { FConnectionName = name; }
  rtl::TStringList& Params() { return FParams; }
  // Stored only: the connection is always kept and never prompts.
  bool KeepConnection() const { return FKeepConnection; }
  void SetKeepConnection(bool value) { FKeepConnection = value; }
  bool LoginPrompt() const { return FLoginPrompt; }
  void SetLoginPrompt(bool value) { FLoginPrompt = value; }

  bool Connected() const { return FConnection != nullptr; }
  // Opening raises the driver's error (EDBXError) or EDatabaseError "Unknown driver: X".
  // Closing closes the bound datasets first.
  void SetConnected(bool value);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }

  // The transaction statements of the driver (dbx::TConnection); raise when not connected.
  bool InTransaction() const { return FConnection && FConnection->InTransaction(); }
  void StartTransaction();
  void Commit();
  void Rollback();
  // Runs a statement that returns no rows; the number of rows affected (-1 unknown).
  int64_t ExecuteDirect(const String& sql);
  int64_t Execute(const String& sql, const TParams& params);
  // The driver connection; raises EDatabaseError "Connection is closed" when not connected.
  dbx::TConnection& Connection();

  void CloseDataSets();
  int DataSetCount() const { return static_cast<int>(FDataSets.size()); }

 private:
  friend class TCustomSQLDataSet;
  void Attach(TCustomSQLDataSet* dataSet);
  void Detach(TCustomSQLDataSet* dataSet);

  String FDriverName;
  String FConnectionName;
  rtl::TStringList FParams;
  bool FKeepConnection = true;
  bool FLoginPrompt = false;
  std::unique_ptr<dbx::TConnection> FConnection;
  std::vector<TCustomSQLDataSet*> FDataSets;
};

}  // namespace data

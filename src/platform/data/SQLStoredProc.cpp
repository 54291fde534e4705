/*
 * Runs a stored procedure through TConnection::ExecProc. It maps each parameter between the
 * dataset's TParamType and the driver's direction. Parameters come from the server's catalogue
 * when a connected connection and a name are both set. After a call, every parameter that is not
 * input-only takes back the value the server returned.
 */
#include "platform/data/SQLStoredProc.h"

namespace data {
namespace {

dbx::TParamDirection DirectionOf(TParamType t) {
  switch (t) {
    case TParamType::ptOutput:
      return dbx::TParamDirection::Output;
    case TParamType::ptInputOutput:
      return dbx::TParamDirection::InputOutput;
    case TParamType::ptResult:
      return dbx::TParamDirection::Result;
    default:
      // ptInput and any other type, such as an unknown one, are sent as input.
      return dbx::TParamDirection::Input;
  }
}

TParamType ParamTypeOf(dbx::TParamDirection d) {
  switch (d) {
    case dbx::TParamDirection::Output:
      return TParamType::ptOutput;
    case dbx::TParamDirection::InputOutput:
      return TParamType::ptInputOutput;
    case dbx::TParamDirection::Result:
      return TParamType::ptResult;
    default:
      return TParamType::ptInput;
  }
}

}  // namespace

TSQLStoredProc::TSQLStoredProc(rtl::TComponent* owner) : TCustomSQLDataSet(owner) {}

TSQLStoredProc::~TSQLStoredProc() {
  CloseForDestroy();
}

void TSQLStoredProc::SetStoredProcName(const String& name) {
  if (name == FStoredProcName) return;
  Close();
  Unprepare();
  FStoredProcName = name;
  // Old parameters belong to the previous procedure. They are reloaded only over a connected
  // connection; otherwise the caller creates them.
  Params().Clear();
  if (!name.empty() && SQLConnection() && SQLConnection()->Connected()) RefreshParams();
}

void TSQLStoredProc::SetSQLConnection(TSQLConnection* connection) {
  TCustomSQLDataSet::SetSQLConnection(connection);
  if (!FStoredProcName.empty() && connection && connection->Connected()) RefreshParams();
}

void TSQLStoredProc::RefreshParams() {
  TSQLConnection& c = CheckConnection();
  if (!c.Connected()) c.Open();
  // Built apart and assigned at the end, so a catalogue read that raises leaves the current
  // parameters untouched.
  TParams fresh;
  for (const dbx::TProcParam& p : c.Connection().ProcedureParams(FSchemaName, FStoredProcName)) {
    TParam& n = fresh.CreateParam(p.DataType, p.Name, ParamTypeOf(p.Direction));
    n.SetSize(p.Size);
    // A value the caller already bound under the same name carries over; new or unbound parameters
    // stay unbound.
    if (TParam* old = Params().FindParam(p.Name); old && old->Bound()) n.SetValue(old->Value());
  }
  Params().Assign(fresh);
}

dbx::TExecResult TSQLStoredProc::ExecuteCommand() {
  if (FStoredProcName.empty()) DatabaseError(u"No stored procedure name", this);
  std::vector<dbx::TProcParam> call;
  for (int i = 0; i < Params().Count(); ++i) {
    const TParam& p = Params()[i];
    dbx::TProcParam c{p.Name(), p.DataType(), p.Size(), DirectionOf(p.ParamType()), p.Value()};
    const bool input =
        c.Direction == dbx::TParamDirection::Input || c.Direction == dbx::TParamDirection::InputOutput;
    // Input values must be bound before the call; output-only values are sent as Null because the
    // server supplies them.
    if (input && !p.Bound()) DatabaseError(u"No value for parameter '" + p.Name() + u"'", this);
    if (!input) c.Value = rtl::Variant::Null();
    call.push_back(c);
  }
  dbx::TExecResult r = CheckConnection().Connection().ExecProc(FSchemaName, FStoredProcName, call);
  // The call vector follows Params' order, so index i names the same parameter on both sides.
  for (size_t i = 0; i < call.size(); ++i)
    if (call[i].Direction != dbx::TParamDirection::Input)
      Params()[static_cast<int>(i)].SetValue(call[i].Value);
  return r;
}

int64_t TSQLStoredProc::ExecProc() {
  FRowsAffected = Run().RowsAffected;
  // A server that reports no count gives -1, which is returned as 0.
  return FRowsAffected < 0 ? 0 : FRowsAffected;
}

}  // namespace data

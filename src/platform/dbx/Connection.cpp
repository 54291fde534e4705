/*
 * Shared driver-side code for connections. It has a mutex-guarded, upper-cased name-to-driver
 * registry with scoped overrides and a fallback to the built-in ODBC driver. It holds the
 * transaction statements, the catalogue lookup of a procedure's parameters, and the
 * stored-procedure call. That call is built as one T-SQL batch: declared variables for outputs, an
 * EXEC with named arguments, and a final SELECT whose single row is copied back into the
 * parameters.
 */
#include "platform/dbx/Connection.h"

#include <map>
#include <mutex>

#include "platform/dbx/OdbcDriver.h"

namespace dbx {
namespace {

struct Registry {
  std::mutex Lock;
  std::map<String, TDriver*> Drivers;  // keys upper-cased
};

Registry& Drivers() {
  static Registry registry;
  return registry;
}

bool IsIdentifier(const String& s) {
  if (s.empty()) return false;
  for (rtl::Char c : s)
    if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
      return false;
  // ASCII letters, digits and underscore only, not starting with a digit; these names are spliced
  // into the batch text, so nothing else may pass.
  return !(s[0] >= u'0' && s[0] <= u'9');
}

void CheckParamName(const String& name) {
  if (!IsIdentifier(name)) throw EDBXError(u"Invalid stored procedure parameter name '" + name + u"'");
}

// The T-SQL type of a local variable that receives an output value.
String SqlTypeName(const TProcParam& p) {
  using namespace data;
  // These field types get their exact server type before the general value-kind mapping below.
  switch (p.DataType) {
    case ftSmallint:
    case ftShortint:
      return u"SMALLINT";
    case ftByte:
      return u"TINYINT";
    case ftSingle:
      return u"REAL";
    case ftCurrency:
      return u"MONEY";
    case ftGuid:
      return u"UNIQUEIDENTIFIER";
    default:
      break;
  }
  switch (FieldValueKind(p.DataType)) {
    case rtl::VarType::Boolean:
      return u"BIT";
    case rtl::VarType::Integer:
      return u"INT";
    case rtl::VarType::Int64:
      return u"BIGINT";
    case rtl::VarType::Double:
      return u"FLOAT";
    case rtl::VarType::Currency:
      return u"DECIMAL(19,4)";
    case rtl::VarType::Date:
      return u"DATETIME";
    case rtl::VarType::String:
      // Size 50 gives NVARCHAR(50); 0 or more than 4000 gives NVARCHAR(MAX).
      return p.Size > 0 && p.Size <= 4000 ? u"NVARCHAR(" + rtl::IntToStr(p.Size) + u")" : u"NVARCHAR(MAX)";
    case rtl::VarType::Bytes:
      return p.Size > 0 && p.Size <= 8000 ? u"VARBINARY(" + rtl::IntToStr(p.Size) + u")" : u"VARBINARY(MAX)";
    default:
      return u"SQL_VARIANT";
  }
}

data::TFieldType FieldTypeOfSqlType(const String& name) {
  using namespace data;
  // Catalogue type names match regardless of case; any name not listed becomes ftVariant.
  const String n = rtl::LowerCase(name);
  if (n == u"int") return ftInteger;
  if (n == u"smallint") return ftSmallint;
  if (n == u"tinyint") return ftByte;
  if (n == u"bigint") return ftLargeint;
  if (n == u"bit") return ftBoolean;
  if (n == u"float") return ftFloat;
  if (n == u"real") return ftSingle;
  if (n == u"money" || n == u"smallmoney" || n == u"decimal" || n == u"numeric") return ftFMTBcd;
  if (n == u"datetime" || n == u"smalldatetime" || n == u"datetime2" || n == u"date" || n == u"time")
    return ftDateTime;
  if (n == u"char" || n == u"varchar" || n == u"text") return ftString;
  if (n == u"nchar" || n == u"nvarchar" || n == u"ntext") return ftWideString;
  if (n == u"uniqueidentifier") return ftGuid;
  if (n == u"binary" || n == u"varbinary" || n == u"image") return ftVarBytes;
  return ftVariant;
}

}  // namespace

String ConnectParam(const TConnectParams& params, const String& name) {
  for (const auto& [key, value] : params)
    if (rtl::SameText(key, name)) return value;
  return String();
}

String QuoteName(const String& name) {
  String out;
  size_t start = 0;
  while (true) {
    size_t dot = name.find(u'.', start);
    String part = name.substr(start, dot == String::npos ? String::npos : dot - start);
    if (!out.empty()) out += u'.';
    out += u'[';
    for (rtl::Char c : part) {
      out += c;
      // A "]" inside a part is doubled so it cannot end the bracket: "a.b]" gives [a].[b]]].
      if (c == u']') out += c;
    }
    out += u']';
    if (dot == String::npos) break;
    start = dot + 1;
  }
  return out;
}

void TConnection::BeginTransaction() {
  Execute(u"BEGIN TRANSACTION");
  FInTransaction = true;
}

void TConnection::Commit() {
  // Cleared before executing, so the flag is false even when the statement raises.
  FInTransaction = false;
  Execute(u"COMMIT TRANSACTION");
}

void TConnection::Rollback() {
  FInTransaction = false;
  Execute(u"ROLLBACK TRANSACTION");
}

TExecResult TConnection::ExecProc(const String& schema, const String& name, std::vector<TProcParam>& params) {
  String declare, assign, args, select;
  TParamValues values;
  const TProcParam* result = nullptr;
  std::vector<TProcParam*> outputs;
  for (TProcParam& p : params) {
    CheckParamName(p.Name);
    const String var = u"@" + p.Name;
    switch (p.Direction) {
      case TParamDirection::Input:
        // Input values stay bound parameters (":A"); only names enter the text.
        args += String(args.empty() ? u" " : u", ") + var + u" = :" + p.Name;
        values.push_back(TParamValue{p.Name, p.DataType, p.Value});
        break;
      case TParamDirection::InputOutput:
        assign += u"SET " + var + u" = :" + p.Name + u"\n";
        values.push_back(TParamValue{p.Name, p.DataType, p.Value});
        // In-out parameters are also declared and passed with OUTPUT like outputs, after SET gives
        // the variable its input value.
        [[fallthrough]];
      case TParamDirection::Output:
        declare += u"DECLARE " + var + u" " + SqlTypeName(p) + u"\n";
        args += String(args.empty() ? u" " : u", ") + var + u" = " + var + u" OUTPUT";
        outputs.push_back(&p);
        break;
      case TParamDirection::Result:
        // The return code goes into an INT variable assigned by "EXEC @R = ...".
        declare += u"DECLARE " + var + u" INT\n";
        result = &p;
        outputs.push_back(&p);
        break;
    }
  }
  // Example: Input A, Output B (INT), Result R in schema s, procedure p gives "DECLARE @B INT /
  // DECLARE @R INT / EXEC @R = [s].[p] @A = :A, @B = @B OUTPUT / SELECT @B AS [B], @R AS [R]", one
  // line each.
  for (const TProcParam* p : outputs)
    select += String(select.empty() ? u"SELECT @" : u", @") + p->Name + u" AS " + QuoteName(p->Name);
  String sql = declare + assign + u"EXEC " + (result ? u"@" + result->Name + u" = " : String()) +
               QuoteName(schema.empty() ? name : schema + u"." + name) + args;
  if (!select.empty()) sql += u"\n" + select;
  TExecResult r = Execute(sql, values);
  if (!outputs.empty()) {
    // The final SELECT must be the last result with exactly one row; its columns follow the
    // outputs' order.
    if (r.ResultSets.empty() || r.ResultSets.back().Rows.size() != 1)
      throw EDBXError(u"The output parameters of " + name + u" were not returned");
    const TRow& row = r.ResultSets.back().Rows[0];
    for (size_t i = 0; i < outputs.size() && i < row.size(); ++i) outputs[i]->Value = row[i];
    // Removed so the caller sees only the procedure's own results.
    r.ResultSets.pop_back();
  }
  return r;
}

std::vector<TProcParam> TConnection::ProcedureParams(const String& schema, const String& name) {
  TExecResult r = Execute(
      u"SELECT PARAMETER_NAME, DATA_TYPE, PARAMETER_MODE, CHARACTER_MAXIMUM_LENGTH"
      u" FROM INFORMATION_SCHEMA.PARAMETERS"
      u" WHERE SPECIFIC_SCHEMA = :SchemaName AND SPECIFIC_NAME = :ProcName AND IS_RESULT = 'NO'"
      u" ORDER BY ORDINAL_POSITION",
      {TParamValue{u"SchemaName", data::ftString, schema.empty() ? String(u"dbo") : schema},
       TParamValue{u"ProcName", data::ftString, name}});
  std::vector<TProcParam> params;
  if (r.ResultSets.empty()) return params;
  for (const TRow& row : r.ResultSets[0].Rows) {
    if (row.size() < 4) continue;
    TProcParam p;
    p.Name = rtl::VarToStr(row[0]);
    // The catalogue gives names with a leading "@"; TProcParam names are without it.
    if (!p.Name.empty() && p.Name[0] == u'@') p.Name.erase(0, 1);
    p.DataType = FieldTypeOfSqlType(rtl::VarToStr(row[1]));
    const String mode = rtl::UpperCase(rtl::VarToStr(row[2]));
    p.Direction = mode == u"INOUT" ? TParamDirection::InputOutput
                  : mode == u"OUT" ? TParamDirection::Output
                                   : TParamDirection::Input;
    // A NULL maximum length, as for non-text types, becomes size 0.
    p.Size = row[3].IsNull() ? 0 : row[3].AsInteger();
    p.Value = rtl::Variant::Null();
    params.push_back(p);
  }
  return params;
}

TDriver* FindDriver(const String& name) {
  {
    Registry& r = Drivers();
    std::lock_guard<std::mutex> guard(r.Lock);
    auto it = r.Drivers.find(rtl::UpperCase(name));
    // An installed driver is found first, so a scope can also replace "ODBC".
    if (it != r.Drivers.end()) return it->second;
  }
  if (rtl::SameText(name, u"ODBC")) return &OdbcDriver();
  return nullptr;
}

TDriverScope::TDriverScope(const String& name, TDriver& driver)
    : FName(rtl::UpperCase(name)), FSaved(nullptr) {
  Registry& r = Drivers();
  std::lock_guard<std::mutex> guard(r.Lock);
  auto it = r.Drivers.find(FName);
  // The earlier driver of that name is saved so the destructor can put it back; nested scopes
  // restore in reverse order.
  if (it != r.Drivers.end()) FSaved = it->second;
  r.Drivers[FName] = &driver;
}

TDriverScope::~TDriverScope() {
  Registry& r = Drivers();
  std::lock_guard<std::mutex> guard(r.Lock);
  if (FSaved)
    r.Drivers[FName] = FSaved;
  else
    r.Drivers.erase(FName);
}

}  // namespace dbx

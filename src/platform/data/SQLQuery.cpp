/*
 * Keeps a query's parameters and preparation in step with its SQL text, and sends that text with
 * the parameters' bound values to the connection.
 */
#include "platform/data/SQLQuery.h"

namespace data {

TSQLQuery::TSQLQuery(rtl::TComponent* owner) : TCustomSQLDataSet(owner), FSQL(*this) {}

TSQLQuery::~TSQLQuery() {
  CloseForDestroy();
}

void TSQLQuery::SQLList::Changed() {
  rtl::TStringList::Changed();
  // Closing first means an open cursor never outlives the text it came from.
  FQuery.Close();
  FQuery.Unprepare();
  FQuery.Params().ParseSQL(Text());
}

int64_t TSQLQuery::ExecSQL(bool) {
  FRowsAffected = Run().RowsAffected;
  return FRowsAffected;
}

dbx::TExecResult TSQLQuery::ExecuteCommand() {
  return CheckConnection().Connection().Execute(FSQL.Text(), Params().BindValues());
}

}  // namespace data

// TSQLQuery: a statement with :name parameters. Changing the SQL closes and unprepares the
// query and makes Params the names in the new text (values of names already there are kept).
// The text sent is SQL().Text(): every line followed by CR LF.
#pragma once

#include "platform/data/SQLDataSet.h"
#include "platform/rtl/StringList.h"

namespace data {

class TSQLQuery : public TCustomSQLDataSet {
 public:
  explicit TSQLQuery(rtl::TComponent* owner = nullptr);
  ~TSQLQuery() override;
  String ClassName() const override { return u"TSQLQuery"; }

  rtl::TStringList& SQL() { return FSQL; }
  // Runs a statement that returns no rows; the number of rows affected (-1 unknown).
  // execDirect is accepted for the platform's signature; every statement runs directly.
  virtual int64_t ExecSQL(bool execDirect = false);

 protected:
  dbx::TExecResult ExecuteCommand() override;

 private:
  class SQLList : public rtl::TStringList {
   public:
    explicit SQLList(TSQLQuery& query) : FQuery(query) {}

   protected:
    void Changed() override;

   private:
    TSQLQuery& FQuery;
  };
  SQLList FSQL;
};

}  // namespace data

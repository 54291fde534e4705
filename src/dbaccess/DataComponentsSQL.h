// The SQL side of the extended query: the statement text it writes for itself from its copy of a
// table definition, the table hints, the query-by-example values in the attributes, hand-written
// fragments (a replacement SELECT, extra WHERE lines, an ORDER BY or HAVING text) and a few
// switches; and the INSERT, UPDATE and DELETE statements of a closed query. Every value reaches
// the server as a bound parameter; an IN list binds one parameter per item.
//
// TExtQuery (DataComponents.h) is this class together with the dataset: it supplies the hooks
// below (the statement text, its parameters, whether it is prepared or open).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dbaccess/DataClasses.h"
#include "platform/data/FieldType.h"
#include "platform/rtl/Set.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/Variant.h"

enum TSQLTableHint : uint8_t { sthNone, sthNoLock, sthRowLock, sthReadCommitted, sthReadPast };
using TSQLTableHintSet = rtl::Set<TSQLTableHint, sthReadPast + 1>;

// The pending statement of a closed query; esqlValues: a built INSERT or UPDATE whose parameters
// are still to be bound.
enum TExecSQLMode : uint8_t { esqlNone, esqlInsert, esqlUpdate, esqlDelete, esqlValues };

// smParam: valued attributes become WHERE conditions; smNone: the query selects nothing; smAuto:
// fields come from the table definition; smCustom: a hand-written SELECT; smAllRelated: master/
// detail synchronisation passes all master keys at once; smNoIndex: no behaviour.
enum TSelectMode : uint8_t { smParam, smNone, smAuto, smCustom, smAllRelated, smNoIndex };
using TSelectModeSet = rtl::Set<TSelectMode, smNoIndex + 1>;

class TExtQuerySQL;

// A string list that tells its query, after every change of its content (also inside a
// BeginUpdate/EndUpdate bracket), that the SQL must be rebuilt.
class TStringListFX : public rtl::TStringList {
 public:
  explicit TStringListFX(TExtQuerySQL* AQuery) : FQuery(AQuery) {}

 protected:
  void Changed() override;

 private:
  TExtQuerySQL* FQuery;  // not owned
};

class TExtQuerySQL {
 public:
  TExtQuerySQL();
  virtual ~TExtQuerySQL();
  TExtQuerySQL(const TExtQuerySQL&) = delete;
  TExtQuerySQL& operator=(const TExtQuerySQL&) = delete;

  // The query's own copy of a definition; nil when none. Writing copies every attribute (through
  // TAttribute::Assign) and the table name into a fresh owning copy; nil frees the copy.
  TTableDef* TableDef() const { return FTableDef.get(); }
  void SetTableDef(const TTableDef* Value);
  const String& TableName() const;  // the definition's table name; empty without one

  TSelectModeSet SelectMode() const { return FSelectMode; }
  void SetSelectMode(TSelectModeSet Value);
  TSQLTableHintSet TableHintSet() const { return FTableHintSet; }
  void SetTableHintSet(TSQLTableHintSet Value);
  int32_t OptionFast() const { return FOptionFast; }
  void SetOptionFast(int32_t Value) { FOptionFast = Value; }
  TExecSQLMode ExecSQLMode() const { return FExecSQLMode; }

  // A hand-written SELECT (replaces the generated one when it holds lines) and extra WHERE lines
  // (each normally starting with "AND "), appended after the generated conditions.
  TStringListFX& SelectSQL() { return *FSelectSQL; }
  TStringListFX& WhereSQL() { return *FWhereSQL; }

  // Marks the SQL as changed; the next prepare rebuilds it.
  virtual void SqlChanged() { FSqlChanged = true; }
  bool IsSqlChanged() const { return FSqlChanged; }
  // A hand-written ORDER BY text; empty returns to the automatic ORDER BY from the sort numbers.
  const String& OrderBySQL() const { return FOrderBySQL; }
  void SetOrderBySQL(const String& Value);
  const String& HavingSQL() const { return FHavingSQL; }
  void SetHavingSQL(const String& Value);
  // Empties the statement text, both SQL lists, the ORDER BY and HAVING texts; with
  // AClearSortOrder also the sort numbers.
  void ClearSQL(bool AClearSortOrder);
  void ClearSortOrder();

  // " WITH (<hints>) " for the current hint set.
  String GetTableHintSQL() const;
  // The SELECT becomes "SELECT COUNT(*) FROM <table>" with the hints (needs a table name).
  void SelectCount();
  // For each pair of the ";"-lists a WHERE line "AND field = :param" ("?" as the field keeps
  // only the parameter: "AND -1 <> :param").
  void CreateParams(const String& AFieldNames, const String& AParamNames);
  // Removes every attribute that is no key and not named in the ";"-list (case-sensitive).
  void DeleteAttributes(const String& AFields);
  void AddMappingField(const String& ALookUpField);
  void AddMappingFieldStr();
  // ";"-separated key names that override the definition's key columns; empty here.
  virtual String GetPrimaryKeyNames() const { return String(); }
  // The AIndex-th key name (from 0); empty text beyond the last.
  String GetPrimaryKey(int AIndex) const;

  // Query by example. SetValues stores the value in the named attribute (nothing without a
  // definition) and, on a prepared query whose parameters hold that name, binds it at once. Every
  // failure becomes "<class>.SetValues: Attribute '<name>' doesn't exist! (Value = <value>)".
  void SetValues(const String& AFieldName, const rtl::Variant& Value);
  void SetAsNULL(const String& AFieldName, TNullInWhere Value);
  void SetOperator(const String& AFieldName, TOperatorInWhereSet Value);
  TNullInWhere GetAsNULL(const String& AFieldName) const;
  TOperatorInWhereSet GetOperator(const String& AFieldName) const;

  // Rebuilds the statement text when it is marked as changed; the mark is cleared also when a
  // step fails.
  virtual void CreateSQL();
  // Binds one value to the parameter of that name by the column's data type (a Null value binds
  // nothing; a string value is always bound as a string).
  void CreateParamSQL(const String& AFieldName, data::TFieldType ADataType, const rtl::Variant& AValue);
  // Builds the statement of a pending mode (nothing without a definition). An UPDATE or DELETE
  // without any row condition is refused: it would change every row of the table.
  void ExecSQLBuild(TExecSQLMode AMode);

 protected:
  // What the query supplies.
  virtual String QueryClassName() const = 0;
  virtual rtl::TStringList& QuerySQL() = 0;  // the statement text
  virtual bool QueryPrepared() const = 0;
  virtual void QueryUnprepare() = 0;
  virtual bool QueryActive() const = 0;  // the active dataset is open
  virtual bool QueryHasParam(const String& AName) const = 0;
  // The parameter's present data type; raises when the statement has no such parameter.
  virtual data::TFieldType QueryParamType(const String& AName) const = 0;
  // Binds a value to every occurrence of :AName; raises when the statement has no such parameter.
  virtual void QueryBindParam(const String& AName, data::TFieldType ADataType,
                              const rtl::Variant& AValue) = 0;

  // The closed query's statement modes: Insert/Append, Edit (writes and binds the WHERE part,
  // then clears the values so that the next ones become the SET list) and Delete.
  void PendingInsert() { FExecSQLMode = esqlInsert; }
  void PendingEdit();
  void PendingDelete();
  // Builds the pending statement, if any, and leaves no mode pending.
  void BuildPendingStatement();

  // Appends the generated conditions; returns the number of attributes taken.
  int CreateWhereSQL();

  bool FGroupBy = false;  // the automatic GROUP BY; nothing in the system switches it on

 private:
  String ColumnReference(const TAttribute& a) const;
  void AppendCondition(const TAttribute& a, const String& prefix);
  // The line prefix + column + " in (:name_In1,:name_In2,...)", then one bound parameter per item.
  void AppendInList(const TAttribute& a, const String& prefix, const std::vector<rtl::Variant>& items,
                    data::TFieldType AItemType);
  void AppendWhereLines();
  void ComputeOrderBy();
  void ComputeGroupBy();
  bool HasRowCondition();
  void SQLInsertBuild(const String& AFieldName);
  void SQLUpdateBuild(const String& AFieldName);

  std::unique_ptr<TTableDef> FTableDef;
  std::unique_ptr<TStringListFX> FSelectSQL;
  std::unique_ptr<TStringListFX> FWhereSQL;
  TExecSQLMode FExecSQLMode = esqlNone;
  String FOrderBySQL;
  bool FCustomOrderBy = false;
  String FHavingSQL;
  bool FCustomHaving = false;
  TSQLTableHintSet FTableHintSet{sthNoLock};
  TSelectModeSet FSelectMode{smParam};
  int32_t FOptionFast = 0;
  bool FSqlChanged = true;
  bool FBindOnly = false;  // the UPDATE's second pass: its WHERE part is already written
};

/*
 * Reads a source dataset into plain rows for a client and writes a client's delta back as one SQL
 * statement per changed record. Resolver turns each TDeltaRecord into INSERT, UPDATE or DELETE
 * text and collects its named parameters in FParams. It then executes the statement and requires
 * exactly one affected row. ApplyUpdates drives the Resolver over the delta in order, inside a
 * transaction of its own when none is open. It records each record's status and chooses commit or
 * rollback from the error count.
 */
#include "platform/data/Provider.h"

#include "platform/data/SQLDataSet.h"

namespace data {
namespace {

// Decides whether a column name can serve as a parameter name: ASCII letters, digits and
// underscore only, with no leading digit.
bool IsIdentifier(const String& s) {
  if (s.empty() || (s[0] >= u'0' && s[0] <= u'9')) return false;
  for (rtl::Char c : s)
    if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
      return false;
  return true;
}

// Text and binary large objects cannot be compared in a WHERE.
bool Comparable(TFieldType t) {
  return t != ftMemo && t != ftWideMemo && t != ftFmtMemo && FieldValueKind(t) != rtl::VarType::Bytes;
}

// Reads both Old and New, so only modify records may be passed.
bool Changed(const TDeltaRecord& r, size_t i) {
  return rtl::VarCompareValue((*r.Old)[i], (*r.New)[i]) != rtl::VarRelationship::Equal;
}

class Resolver {
 public:
  Resolver(TSQLConnection& connection, const String& table, const std::vector<TDeltaColumn>& columns,
           TUpdateMode mode)
      : FConnection(connection), FTable(dbx::QuoteName(table)), FColumns(columns), FMode(mode) {}

  void Apply(const TDeltaRecord& r) {
    // Param appends to FParams, so the list is emptied for each record.
    FParams.clear();
    String sql;
    switch (r.Kind) {
      case TUpdateKind::ukInsert:
        sql = Insert(r);
        break;
      case TUpdateKind::ukModify:
        sql = Update(r);
        break;
      case TUpdateKind::ukDelete:
        sql = u"DELETE FROM " + FTable + Where(r);
        break;
    }
    if (sql.empty()) return;  // nothing of the database's changed
    int64_t rows = FConnection.Connection().Execute(sql, FParams).RowsAffected;
    // A WHERE that matches no row, because the row was deleted or its old values no longer match,
    // or that matches several rows, raises. ApplyUpdates records that as the failure of this one
    // record.
    if (rows != 1) DatabaseError(u"Record not found or changed by another user");
  }

 private:
  // The name is prefix plus column name, or prefix plus "P" and the 1-based index. A third column
  // "Unit Price" gives ":P3", and ":OLD_P3" for its old value, so SET and WHERE parameters of one
  // column never collide.
  String Param(size_t i, const String& prefix, const rtl::Variant& value) {
    const String& name = FColumns[i].Name;
    String p = prefix;
    if (IsIdentifier(name))
      p.append(name);
    else
      p.append(u"P").append(rtl::IntToStr(static_cast<int64_t>(i + 1)));
    FParams.push_back(dbx::TParamValue{p, FColumns[i].DataType, value});
    return String(u":").append(p);
  }

  String Insert(const TDeltaRecord& r) {
    String names, values;
    for (size_t i = 0; i < FColumns.size(); ++i) {
      const TDeltaColumn& c = FColumns[i];
      // Null new values are left out so database defaults apply; with no columns left, DEFAULT
      // VALUES is used.
      if (c.Local || !(c.Flags & pfInUpdate) || (*r.New)[i].IsClear()) continue;
      if (!names.empty()) names += u", ", values += u", ";
      names += dbx::QuoteName(c.Name);
      values += Param(i, String(), (*r.New)[i]);
    }
    if (names.empty()) return u"INSERT INTO " + FTable + u" DEFAULT VALUES";
    return u"INSERT INTO " + FTable + u" (" + names + u") VALUES (" + values + u")";
  }

  String Update(const TDeltaRecord& r) {
    String set;
    for (size_t i = 0; i < FColumns.size(); ++i) {
      const TDeltaColumn& c = FColumns[i];
      if (c.Local || !(c.Flags & pfInUpdate) || !Changed(r, i)) continue;
      if (!set.empty()) set += u", ";
      set += dbx::QuoteName(c.Name) + u" = " + Param(i, String(), (*r.New)[i]);
    }
    // An empty string means no written column changed, and Apply then runs nothing.
    if (set.empty()) return String();
    return u"UPDATE " + FTable + u" SET " + set + Where(r);
  }

  // Rows are found by old values. A null old value gives IS NULL with no parameter, since "= NULL"
  // matches nothing. With no qualifying column, as under upWhereKeyOnly with no pfInKey column,
  // this raises.
  String Where(const TDeltaRecord& r) {
    String where;
    for (size_t i = 0; i < FColumns.size(); ++i) {
      const TDeltaColumn& c = FColumns[i];
      if (c.Local || !Comparable(c.DataType)) continue;
      bool use = false;
      switch (FMode) {
        case TUpdateMode::upWhereKeyOnly:
          use = c.Flags & pfInKey;
          break;
        case TUpdateMode::upWhereAll:
          use = c.Flags & pfInWhere;
          break;
        case TUpdateMode::upWhereChanged:
          use = (c.Flags & pfInKey) ||
                ((c.Flags & pfInWhere) && r.Kind == TUpdateKind::ukModify && Changed(r, i));
          break;
      }
      if (!use) continue;
      where += where.empty() ? u" WHERE " : u" AND ";
      const rtl::Variant& old = (*r.Old)[i];
      where +=
          dbx::QuoteName(c.Name) + (old.IsClear() ? String(u" IS NULL") : u" = " + Param(i, u"OLD_", old));
    }
    if (where.empty()) DatabaseError(u"Unable to find record. No key specified.");
    return where;
  }

  TSQLConnection& FConnection;
  String FTable;
  // This is a reference: the Resolver must not outlive the caller's columns vector.
  const std::vector<TDeltaColumn>& FColumns;
  TUpdateMode FMode;
  dbx::TParamValues FParams;
};

}  // namespace

TDataSetProvider::TDataSetProvider(rtl::TComponent* owner) : TComponent(owner) {}

TDataSetProvider::~TDataSetProvider() = default;

void TDataSetProvider::SetDataSet(TDataSet* dataSet) {
  if (FDataSet) RemoveFreeNotification(FDataSet);
  FDataSet = dataSet;
  // Registering for free notification lets Notification clear FDataSet when the dataset is
  // destroyed.
  if (dataSet) FreeNotification(dataSet);
}

void TDataSetProvider::Notification(rtl::TComponent* component, rtl::TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == rtl::TOperation::opRemove && component == FDataSet) FDataSet = nullptr;
}

void TDataSetProvider::GetRecords(TFieldDefs& defs, std::vector<TDeltaColumn>& columns,
                                  std::vector<std::vector<rtl::Variant>>& rows) {
  if (!FDataSet) DatabaseError(u"Missing DataSet property", this);
  const bool wasActive = FDataSet->Active();
  if (!wasActive) FDataSet->Open();
  try {
    defs.Clear();
    columns.clear();
    rows.clear();
    std::vector<const TField*> fields;
    const TFields& source = FDataSet->Fields();
    for (int i = 0; i < source.Count(); ++i) {
      const TField* f = source[i];
      // Only fkData fields are used, and defs, columns and every row share the same column order.
      if (f->FieldKind() != TFieldKind::fkData) continue;
      fields.push_back(f);
      TFieldDef& d = defs.Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
      d.Precision = f->Precision();
      columns.push_back(TDeltaColumn{f->FieldName(), f->DataType(), f->ProviderFlags(), false});
    }
    for (const TRecord* r : FDataSet->VisibleRecords()) {
      std::vector<rtl::Variant> row;
      row.reserve(fields.size());
      for (const TField* f : fields) row.push_back(FDataSet->RecordValue(*r, *f));
      rows.push_back(std::move(row));
    }
  } catch (...) {
    // The source is closed again only if this call opened it, on failure as on success.
    if (!wasActive) FDataSet->Close();
    throw;
  }
  if (!wasActive) FDataSet->Close();
}

TApplyOutcome TDataSetProvider::ApplyUpdates(const std::vector<TDeltaColumn>& columns,
                                             const std::vector<TDeltaRecord>& delta, int maxErrors) {
  if (FOptions & poReadOnly) DatabaseError(u"Cannot modify a read-only dataset", this);
  // Only SQL datasets can be written back, since the statements need their connection.
  auto* source = dynamic_cast<TCustomSQLDataSet*>(FDataSet);
  if (!source) DatabaseError(u"Missing DataSet property", this);
  if (!source->SQLConnection()) DatabaseError(u"SQLConnection property required for this operation", source);
  TSQLConnection& connection = *source->SQLConnection();
  const String table = OnGetTableName ? OnGetTableName(*this, *FDataSet) : String();
  if (table.empty()) DatabaseError(u"Unable to resolve records.  Table name not found.", this);
  if (!connection.Connected()) connection.Open();

  TApplyOutcome outcome;
  // Every status starts as NotTried, so records after an early stop keep that status.
  outcome.Statuses.assign(delta.size(), TApplyOutcome::NotTried);
  outcome.Messages.assign(delta.size(), String());
  Resolver resolver(connection, table, columns, FUpdateMode);
  // Only a transaction started here is committed or rolled back; an outer one is left to the
  // caller.
  const bool own = !connection.InTransaction();
  if (own) connection.StartTransaction();
  try {
    for (size_t i = 0; i < delta.size(); ++i) {
      try {
        resolver.Apply(delta[i]);
        outcome.Statuses[i] = TApplyOutcome::Applied;
      } catch (const rtl::Exception& e) {
        outcome.Statuses[i] = TApplyOutcome::Failed;
        outcome.Messages[i] = e.Message();
        // With maxErrors 2 the third failure makes ErrorCount 3 > 2 and stops the loop. With 0 the
        // first failure stops it, and with -1 it never stops.
        if (++outcome.ErrorCount > maxErrors && maxErrors >= 0) break;
      }
    }
  } catch (...) {
    if (own) {
      try {
        connection.Rollback();
      } catch (const rtl::Exception&) {
        // The rollback failing too means the link is gone, and the transaction with it.
      }
    }
    throw;
  }
  if (own) {
    // Without an own transaction, Committed stays true and the caller's transaction decides.
    if (maxErrors >= 0 && outcome.ErrorCount > maxErrors) {
      outcome.Committed = false;
      try {
        connection.Rollback();
      } catch (const rtl::Exception&) {
        // As above: nothing of this apply was committed either way.
      }
    } else {
      connection.Commit();
    }
  }
  return outcome;
}

}  // namespace data

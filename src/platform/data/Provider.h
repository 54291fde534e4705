// TDataSetProvider: feeds a client dataset from a source dataset (a query) and writes the
// client's changes back through the source's connection: an INSERT of the columns that have a
// value, an UPDATE of the changed columns and a DELETE, each finding its row by the WHERE
// columns of the update mode, every value a bound parameter. Each statement must touch exactly
// one row. Columns marked local (a client's internal calculated columns) are never written.
#pragma once

#include <functional>
#include <vector>

#include "platform/data/DataSet.h"
#include "platform/data/FieldDefs.h"
#include "platform/rtl/Component.h"

namespace data {

enum TProviderOption : unsigned {
  poFetchBlobsOnDemand = 1u << 0,
  poFetchDetailsOnDemand = 1u << 1,
  poIncFieldProps = 1u << 2,
  poCascadeDeletes = 1u << 3,
  poCascadeUpdates = 1u << 4,
  poReadOnly = 1u << 5,  // the provider refuses to apply changes
  poAllowMultiRecordUpdates = 1u << 6,
  poDisableInserts = 1u << 7,
  poDisableEdits = 1u << 8,
  poDisableDeletes = 1u << 9,
  poNoReset = 1u << 10,
  poAutoRefresh = 1u << 11,
  poPropogateChanges = 1u << 12,
  poAllowCommandText = 1u << 13,
  poRetainServerOrder = 1u << 14,
  poUseQuoteChar = 1u << 15,
};
using TProviderOptions = unsigned;

// Which columns find the row of an update or delete: the key columns (pfInKey), every
// pfInWhere column (upWhereAll), or the key and the changed pfInWhere columns.
enum class TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };
enum class TUpdateKind { ukModify, ukInsert, ukDelete };

// One column of the data the provider hands out and takes back.
struct TDeltaColumn {
  String Name;
  TFieldType DataType = ftUnknown;
  TProviderFlags Flags = pfInUpdate | pfInWhere;
  bool Local = false;  // kept by the client only
};

// One change: the values before (modify, delete) and after (modify, insert), by column.
struct TDeltaRecord {
  TUpdateKind Kind;
  const std::vector<rtl::Variant>* Old = nullptr;
  const std::vector<rtl::Variant>* New = nullptr;
};

struct TApplyOutcome {
  enum Status { NotTried, Applied, Failed };
  std::vector<Status> Statuses;  // one per delta record
  std::vector<String> Messages;  // the error of each failed record
  int ErrorCount = 0;
  // False when the provider's own transaction was rolled back: nothing is written.
  bool Committed = true;
};

class TDataSetProvider : public rtl::TComponent {
 public:
  explicit TDataSetProvider(rtl::TComponent* owner = nullptr);
  ~TDataSetProvider() override;
  String ClassName() const override { return u"TDataSetProvider"; }

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* dataSet);
  TProviderOptions Options() const { return FOptions; }
  void SetOptions(TProviderOptions options) { FOptions = options; }
  TUpdateMode UpdateMode() const { return FUpdateMode; }
  void SetUpdateMode(TUpdateMode mode) { FUpdateMode = mode; }
  // Names the table that changes are written to; asked once per apply.
  std::function<String(TDataSetProvider& sender, TDataSet& dataSet)> OnGetTableName;

  // Opens the source when it is closed (and closes it again afterwards), and returns its data
  // fields as definitions and delta columns (their provider flags) and every record's values,
  // without moving the source's cursor.
  void GetRecords(TFieldDefs& defs, std::vector<TDeltaColumn>& columns,
                  std::vector<std::vector<rtl::Variant>>& rows);

  // Writes the changes in order through the source's connection, inside a transaction of its
  // own when none is open. Stops once more than maxErrors records failed (-1: never stops);
  // then its own transaction is rolled back. Raises (before writing anything) when the
  // provider is read-only, has no SQL source or no table name.
  TApplyOutcome ApplyUpdates(const std::vector<TDeltaColumn>& columns, const std::vector<TDeltaRecord>& delta,
                             int maxErrors);

 protected:
  void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

 private:
  TDataSet* FDataSet = nullptr;
  TProviderOptions FOptions = 0;
  TUpdateMode FUpdateMode = TUpdateMode::upWhereAll;
};

}  // namespace data

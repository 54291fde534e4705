/*
 * An in-memory dataset whose rows live in a Store shared by the cursor that opened it and by every
 * clone made with CloneCursor. Opening builds an empty store from the field definitions, fills one
 * from the provider, or attaches to a clone source's store. Each cursor registers in
 * Store::Cursors so that changes made through one resync the others. Each row keeps a change log
 * of status, original values and sequence number, which ApplyUpdates sends to the provider and
 * CancelUpdates and MergeChangeLog settle locally. Indexes belong to one cursor and only order the
 * records InternalRecords hands out.
 */
#include "platform/data/ClientDataSet.h"

#include <algorithm>

namespace data {

struct TClientDataSet::Store {
  struct Row : TRecord {
    TUpdateStatus Status = TUpdateStatus::usUnmodified;
    std::vector<rtl::Variant> Original;  // the values before the first change
    // Taken from NextSeq, which starts at 1, so 0 means the row has no pending change.
    // ApplyUpdates sorts by it.
    uint64_t Seq = 0;                    // when the first change was made
  };
  TFieldDefs Defs;
  std::vector<TDeltaColumn> Columns;  // one per definition
  std::vector<std::unique_ptr<Row>> Rows;
  uint64_t NextSeq = 1;
  // Raw pointers to every open cursor on this store; each cursor adds itself in Attach and removes
  // itself in InternalClose.
  std::vector<TClientDataSet*> Cursors;

  // Frees the row. Any cursor still positioned on it must be resynced before this call, as the
  // callers do.
  void Erase(const Row* row) {
    Rows.erase(std::remove_if(Rows.begin(), Rows.end(), [&](const auto& r) { return r.get() == row; }),
               Rows.end());
  }
};

using Row = TClientDataSet::Store::Row;

TClientDataSet::TClientDataSet(rtl::TComponent* owner) : TDataSet(owner) {}

TClientDataSet::~TClientDataSet() {
  CloseForDestroy();
}

void TClientDataSet::SetProvider(TDataSetProvider* provider) {
  // Free notifications let Notification clear FProvider when the provider is destroyed.
  if (FProvider) RemoveFreeNotification(FProvider);
  FProvider = provider;
  if (provider) FreeNotification(provider);
}

void TClientDataSet::Notification(rtl::TComponent* component, rtl::TOperation operation) {
  TDataSet::Notification(component, operation);
  if (operation == rtl::TOperation::opRemove && component == FProvider) FProvider = nullptr;
}

void TClientDataSet::Attach(std::shared_ptr<Store> store) {
  FStore = std::move(store);
  FStore->Cursors.push_back(this);
}

void TClientDataSet::InternalOpen() {
  // A clone adopts the source's definitions and shares its rows. FCloneOf is moved out here, so it
  // is used for one open only.
  if (FCloneOf) {
    FieldDefs().Assign(FCloneOf->Defs);
    Attach(std::move(FCloneOf));
    return;
  }
  auto store = std::make_shared<Store>();
  // FCreating is set only while CreateDataSet opens. Every column then takes part in both the
  // update and the where part of the provider's statements.
  if (FCreating) {
    store->Defs.Assign(FieldDefs());
    for (int i = 0; i < store->Defs.Count(); ++i)
      store->Columns.push_back(
          TDeltaColumn{store->Defs[i].Name, store->Defs[i].DataType, pfInUpdate | pfInWhere, false});
  } else if (FProvider) {
    std::vector<std::vector<rtl::Variant>> rows;
    // The provider fills the definitions, the delta columns and the rows; the definitions are then
    // copied back into the cursor.
    FProvider->GetRecords(store->Defs, store->Columns, rows);
    FieldDefs().Assign(store->Defs);
    for (auto& values : rows) {
      auto row = std::make_unique<Row>();
      row->Values = std::move(values);
      store->Rows.push_back(std::move(row));
    }
  } else {
    DatabaseError(u"Missing data provider or data packet.", this);
  }
  Attach(std::move(store));
}

void TClientDataSet::InternalClose() {
  if (FStore) {
    auto& c = FStore->Cursors;
    // Dropping this cursor's share frees the rows only when no clone still holds the store.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    FStore.reset();
  }
  // Indexes belong to the cursor and do not survive a close. CloneCursor sets its indexes after
  // Close and before Open for this reason.
  FIndexes.clear();
  FIndexName.clear();
}

void TClientDataSet::InternalRecords(std::vector<TRecord*>& records) {
  records.clear();
  if (!FStore) return;
  // Deleted rows stay in the store for the delta but are never shown.
  for (auto& r : FStore->Rows)
    if (r->Status != TUpdateStatus::usDeleted) records.push_back(r.get());
  // The stable sort keeps store order among rows with equal keys; with no current index, records
  // come in store order.
  if (const Index* index = CurrentIndex())
    std::stable_sort(records.begin(), records.end(),
                     [&](const TRecord* a, const TRecord* b) { return IndexLess(*index, *a, *b); });
}

void TClientDataSet::InternalRefresh() {
  // Refreshing would throw away pending changes, so it is refused while any exist.
  if (ChangeCount() > 0) DatabaseError(u"Must apply updates before refreshing data", this);
  if (!FProvider) return;
  std::vector<std::vector<rtl::Variant>> rows;
  FProvider->GetRecords(FStore->Defs, FStore->Columns, rows);
  FieldDefs().Assign(FStore->Defs);
  FStore->Rows.clear();
  for (auto& values : rows) {
    auto row = std::make_unique<Row>();
    row->Values = std::move(values);
    FStore->Rows.push_back(std::move(row));
  }
  // The old rows were freed, so every other cursor is resynced to no record.
  for (TClientDataSet* c : FStore->Cursors)
    if (c != this) c->Resync(nullptr);
}

void TClientDataSet::StoreChanged() {
  // Other cursors keep their positions; this cursor is resynced by its own caller.
  for (TClientDataSet* c : FStore->Cursors)
    if (c != this) c->Resync(c->CurrentRecord());
}

TRecord* TClientDataSet::InternalPost(TRecord* record, std::vector<rtl::Variant>& values,
                                      TRecord* insertBefore) {
  TRecord candidate;
  candidate.Values = values;
  // The candidate is compared with every other undeleted row; the row being edited is skipped.
  for (const Index& index : FIndexes)
    if (index.Options & ixUnique) CheckUnique(index, record, candidate);
  if (record) {
    auto* row = static_cast<Row*>(record);
    // Posting unchanged values leaves the row's status and log untouched.
    if (row->Values == values) return row;  // nothing changed: nothing to log
    // Original is captured only at the first change. For example, editing A to B and then to C
    // leaves Original A and Values C.
    if (row->Status == TUpdateStatus::usUnmodified) {
      row->Original = row->Values;
      row->Status = TUpdateStatus::usModified;
      row->Seq = FStore->NextSeq++;
    }
    row->Values = values;
    StoreChanged();
    return row;
  }
  auto row = std::make_unique<Row>();
  row->Values = values;
  row->Status = TUpdateStatus::usInserted;
  row->Seq = FStore->NextSeq++;
  Row* stored = row.get();
  auto& rows = FStore->Rows;
  auto at = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.get() == insertBefore; });
  // An insertBefore that is null or not in the store appends the row at the end.
  rows.insert(insertBefore ? at : rows.end(), std::move(row));
  StoreChanged();
  return stored;
}

void TClientDataSet::InternalDelete(TRecord* record) {
  auto* row = static_cast<Row*>(record);
  // An inserted row that was never sent has nothing to delete at the provider, so it is removed
  // outright.
  if (row->Status == TUpdateStatus::usInserted) {
    for (TClientDataSet* c : FStore->Cursors)
      if (c != this && c->CurrentRecord() == row) c->Resync(nullptr);
    FStore->Erase(row);
  } else {
    // A modified row keeps the Original and Seq of its first change, so the delete is sent against
    // the provider's values.
    if (row->Status == TUpdateStatus::usUnmodified) {
      row->Original = row->Values;
      row->Seq = FStore->NextSeq++;
    }
    row->Status = TUpdateStatus::usDeleted;
  }
  StoreChanged();
}

void TClientDataSet::CreateDataSet() {
  if (Active()) DatabaseError(u"Cannot perform this operation on an open dataset", this);
  // Without definitions, they are taken from the data fields only; calculated and lookup fields
  // are skipped.
  if (FieldDefs().Count() == 0) {
    for (int i = 0; i < Fields().Count(); ++i) {
      const TField* f = Fields()[i];
      if (f->FieldKind() == TFieldKind::fkData)
        FieldDefs().Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
    }
  }
  if (FieldDefs().Count() == 0) DatabaseError(u"Field definitions missing: cannot create the dataset", this);
  FCreating = true;
  try {
    Open();
  } catch (...) {
    // The flag is cleared on failure so that a later Open reads from the provider instead of
    // creating.
    FCreating = false;
    throw;
  }
  FCreating = false;
}

void TClientDataSet::EmptyDataSet() {
  CheckActive();
  Cancel();
  // Every row, pending changes included, is dropped without producing any delta, and every cursor
  // loses its position.
  FStore->Rows.clear();
  Resync(nullptr);
  for (TClientDataSet* c : FStore->Cursors)
    if (c != this) c->Resync(nullptr);
}

void TClientDataSet::UpdateFieldDefs() {
  if (Active() || !FProvider || !FProvider->DataSet()) return;
  TDataSet* source = FProvider->DataSet();
  // An inactive source is asked to update its own definitions before they are copied.
  if (!source->Active()) source->UpdateFieldDefs();
  FieldDefs().Assign(source->FieldDefs());
}

int TClientDataSet::ChangeCount() const {
  if (!FStore) return 0;
  // Counts every row with a pending change, deleted rows included.
  return static_cast<int>(std::count_if(FStore->Rows.begin(), FStore->Rows.end(), [](const auto& r) {
    return r->Status != TUpdateStatus::usUnmodified;
  }));
}

TUpdateStatus TClientDataSet::UpdateStatus() const {
  const TRecord* r = Active() ? CurrentRecord() : nullptr;
  return r ? static_cast<const Row*>(r)->Status : TUpdateStatus::usUnmodified;
}

namespace {

// The row as it was before its changes; false when it did not exist before (it goes).
bool Revert(Row& row) {
  // An inserted row has no earlier state; the caller removes it.
  if (row.Status == TUpdateStatus::usInserted) return false;
  // Modified and deleted rows take back the values from before their first change.
  if (row.Status != TUpdateStatus::usUnmodified) row.Values = row.Original;
  row.Original.clear();
  row.Status = TUpdateStatus::usUnmodified;
  row.Seq = 0;
  return true;
}

// The change is the row's state now; false when the row is gone (a delete).
bool Merge(Row& row) {
  if (row.Status == TUpdateStatus::usDeleted) return false;
  row.Original.clear();
  row.Status = TUpdateStatus::usUnmodified;
  row.Seq = 0;
  return true;
}

}  // namespace

int TClientDataSet::ApplyUpdates(int maxErrors) {
  // Browse mode is checked first so that an edit in progress is not left out of the delta.
  CheckBrowseMode();
  if (!FProvider) DatabaseError(u"Missing data provider or data packet.", this);
  std::vector<Row*> changed;
  for (auto& r : FStore->Rows)
    if (r->Status != TUpdateStatus::usUnmodified) changed.push_back(r.get());
  if (changed.empty()) return 0;
  // Changes go in the order they were first made, not store order. For example, editing X,
  // inserting Y and then deleting Z sends a modify, an insert and a delete in that order.
  std::stable_sort(changed.begin(), changed.end(),
                   [](const Row* a, const Row* b) { return a->Seq < b->Seq; });
  std::vector<TDeltaRecord> delta;
  // delta[i], changed[i] and the outcome's entry i refer to the same row.
  for (Row* r : changed) {
    switch (r->Status) {
      case TUpdateStatus::usInserted:
        delta.push_back({TUpdateKind::ukInsert, nullptr, &r->Values});
        break;
      case TUpdateStatus::usModified:
        delta.push_back({TUpdateKind::ukModify, &r->Original, &r->Values});
        break;
      default:
        delta.push_back({TUpdateKind::ukDelete, &r->Original, nullptr});
        break;
    }
  }
  TApplyOutcome outcome = FProvider->ApplyUpdates(FStore->Columns, delta, maxErrors);

  std::vector<const Row*> gone;
  bool abort = false;
  for (size_t i = 0; i < changed.size(); ++i) {
    Row& row = *changed[i];
    // A change is accepted only when it was applied and the work was committed; an applied change
    // that was not committed stays in the log.
    if (outcome.Statuses[i] == TApplyOutcome::Applied && outcome.Committed) {
      if (!Merge(row)) gone.push_back(&row);
    } else if (outcome.Statuses[i] == TApplyOutcome::Failed) {
      TReconcileAction action = TReconcileAction::raSkip;
      // Once a handler returns raAbort it is not called again, and the remaining failures stay in
      // the log.
      if (!abort && OnReconcileError)
        action = OnReconcileError(*this, EReconcileError(outcome.Messages[i]), delta[i].Kind);
      if (action == TReconcileAction::raAbort) abort = true;
      // raCancel reverts the row, and a cancelled insert is removed. Skipped rows stay pending.
      if (action == TReconcileAction::raCancel && !Revert(row)) gone.push_back(&row);
    }
  }
  TRecord* keep = CurrentRecord();
  for (const Row* r : gone) {
    // This cursor keeps its record unless that record is among the removed rows.
    if (keep == r) keep = nullptr;
    for (TClientDataSet* c : FStore->Cursors)
      if (c != this && c->CurrentRecord() == r) c->Resync(nullptr);
    FStore->Erase(r);
  }
  Resync(keep);
  StoreChanged();
  // The provider's error count is returned, not the number of rows still pending.
  return outcome.ErrorCount;
}

void TClientDataSet::CancelUpdates() {
  CheckActive();
  Cancel();
  std::vector<const Row*> gone;
  for (auto& r : FStore->Rows)
    if (!Revert(*r)) gone.push_back(r.get());
  // Inserted rows are removed; all other rows keep their restored values.
  for (const Row* r : gone) FStore->Erase(r);
  Resync(nullptr);
  for (TClientDataSet* c : FStore->Cursors)
    if (c != this) c->Resync(nullptr);
}

void TClientDataSet::MergeChangeLog() {
  // The changes are accepted without a provider. Deleted rows are removed, and every other row
  // becomes unmodified.
  CheckBrowseMode();
  std::vector<const Row*> gone;
  for (auto& r : FStore->Rows)
    if (!Merge(*r)) gone.push_back(r.get());
  for (const Row* r : gone) FStore->Erase(r);
  Resync(CurrentRecord());
  StoreChanged();
}

const TClientDataSet::Index* TClientDataSet::CurrentIndex() const {
  for (const Index& i : FIndexes)
    if (!FIndexName.empty() && rtl::SameText(i.Name, FIndexName)) return &i;
  return nullptr;
}

namespace {

int CompareValues(const rtl::Variant& a, const rtl::Variant& b, bool caseInsensitive) {
  // A clear value sorts before any other value, and two clear values are equal.
  if (a.IsClear() || b.IsClear()) return a.IsClear() == b.IsClear() ? 0 : a.IsClear() ? -1 : 1;
  switch (rtl::VarCompareValue(a, b, caseInsensitive)) {
    case rtl::VarRelationship::LessThan:
      return -1;
    case rtl::VarRelationship::GreaterThan:
      return 1;
    case rtl::VarRelationship::Equal:
      return 0;
    default:
      // Values VarCompareValue cannot relate are ordered by their text.
      return a.AsString() < b.AsString() ? -1 : 1;
  }
}

}  // namespace

bool TClientDataSet::IndexLess(const Index& index, const TRecord& a, const TRecord& b) const {
  for (const String& name : index.Fields) {
    const TField& f = FieldByName(name);
    int c = CompareValues(RecordValue(a, f), RecordValue(b, f), (index.Options & ixCaseInsensitive) != 0);
    // The first field that differs decides, and ixDescending reverses it. Equal keys give false,
    // which keeps stable sorts in store order.
    if (c != 0) return (index.Options & ixDescending) ? c > 0 : c < 0;
  }
  return false;
}

void TClientDataSet::CheckUnique(const Index& index, const TRecord* except, const TRecord& candidate) const {
  for (const auto& r : FStore->Rows) {
    // The row being posted and deleted rows cannot collide with the candidate.
    if (r.get() == except || r->Status == TUpdateStatus::usDeleted) continue;
    bool same = true;
    for (const String& name : index.Fields) {
      const TField& f = FieldByName(name);
      same = same && CompareValues(RecordValue(*r, f), RecordValue(candidate, f),
                                   (index.Options & ixCaseInsensitive) != 0) == 0;
    }
    // A match on every index field raises a key violation, so the post is refused before anything
    // changes.
    if (same) DatabaseError(u"Key violation.");
  }
}

void TClientDataSet::AddIndex(const String& name, const String& fields, TIndexOptions options) {
  CheckActive();
  for (const Index& i : FIndexes)
    if (rtl::SameText(i.Name, name)) DatabaseError(u"Duplicate index name '" + name + u"'", this);
  Index index{name, SplitFieldNames(fields), options};
  if (index.Fields.empty()) DatabaseError(u"No index fields given for '" + name + u"'", this);
  // Each field name is looked up before the index is kept.
  for (const String& f : index.Fields) FieldByName(f);
  if (options & ixUnique) {
    std::vector<TRecord*> rows;
    for (auto& r : FStore->Rows)
      if (r->Status != TUpdateStatus::usDeleted) rows.push_back(r.get());
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const TRecord* a, const TRecord* b) { return IndexLess(index, *a, *b); });
    // After sorting, equal keys sit next to each other, so one pass over neighbours finds any
    // duplicate. For example, keys 1, 2, 2 fail at the third row, because 2 is not less than 2.
    for (size_t i = 1; i < rows.size(); ++i)
      if (!IndexLess(index, *rows[i - 1], *rows[i])) DatabaseError(u"Key violation.");
  }
  FIndexes.push_back(std::move(index));
}

void TClientDataSet::DeleteIndex(const String& name) {
  auto it = std::find_if(FIndexes.begin(), FIndexes.end(),
                         [&](const Index& i) { return rtl::SameText(i.Name, name); });
  if (it == FIndexes.end()) DatabaseError(u"Index '" + name + u"' not found", this);
  // If this is the current index, it is cleared first, so the cursor falls back to store order
  // before the index goes.
  if (rtl::SameText(FIndexName, name)) SetIndexName(String());
  FIndexes.erase(it);
}

void TClientDataSet::SetIndexName(const String& name) {
  if (!name.empty() && std::none_of(FIndexes.begin(), FIndexes.end(),
                                    [&](const Index& i) { return rtl::SameText(i.Name, name); }))
    DatabaseError(u"Index '" + name + u"' not found", this);
  // Any pending edit is settled before the order changes, and the resync then keeps the current
  // record.
  if (Active()) CheckBrowseMode();
  FIndexName = name;
  if (Active()) Resync(CurrentRecord());
}

std::vector<String> TClientDataSet::IndexNames() const {
  std::vector<String> names;
  for (const Index& i : FIndexes) names.push_back(i.Name);
  return names;
}

void TClientDataSet::CloneCursor(TClientDataSet& source, bool reset, bool) {
  source.CheckActive();
  // The store, indexes and index name are read before Close, because closing this cursor clears
  // its own; this keeps the call correct when source is this cursor. The third argument is not
  // used.
  std::shared_ptr<Store> store = source.FStore;
  std::vector<Index> indexes = reset ? std::vector<Index>() : source.FIndexes;
  String indexName = reset ? String() : source.FIndexName;
  Close();
  // With reset, the clone starts unfiltered and without indexes; otherwise it copies the source's
  // filter settings.
  if (!reset) {
    SetFilter(source.Filter());
    SetFilterOptions(source.FilterOptions());
    SetFiltered(source.Filtered());
  } else {
    SetFiltered(false);
    SetFilter(String());
  }
  FCloneOf = std::move(store);
  FIndexes = std::move(indexes);
  FIndexName = indexName;
  // Open reaches InternalOpen, which takes FCloneOf and attaches to the shared store.
  Open();
}

}  // namespace data

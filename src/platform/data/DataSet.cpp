/*
 * Implements the base dataset cursor. A descendant supplies the records through InternalOpen and
 * InternalRecords, and FView holds the ones that pass the filter, with FCurrent indexing into it.
 * Each record keeps its values in a vector indexed by field slot: data fields take their FieldDefs
 * position, calculated and internal calculated fields come after the defs, and lookup fields get
 * no slot. Edits and inserts work on FEditBuffer and reach the descendant only through
 * InternalPost, after which Resync rebuilds the view. The base InternalPost and InternalDelete
 * refuse every change.
 */
#include "platform/data/DataSet.h"

#include <algorithm>

#include "platform/data/Filter.h"

namespace data {

// FieldValue returns a reference, so unbound or out-of-range slots need a static Null that
// outlives the call.
const rtl::Variant TDataSet::kNull = rtl::Variant::Null();

TDataSet::TDataSet(rtl::TComponent* owner) : TComponent(owner), FFields(*this) {}

TDataSet::~TDataSet() {
  // Descendants close themselves (their record source is gone by now). The fields this dataset
  // owns go while it is whole; fields owned elsewhere are let go.
  DestroyComponents();
  // Fields that survive DestroyComponents are detached here so they do not keep pointing at this
  // dataset.
  for (TField* f : FFields.FList) f->FDataSet = nullptr;
  FFields.FList.clear();
}

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError(u"Cannot perform this operation on a closed dataset", this);
}

// A pending edit or insert is posted only when a field value was set (FModified); otherwise it is
// cancelled, so navigation never leaves an edit open.
void TDataSet::CheckBrowseMode() {
  CheckActive();
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) {
    if (FModified)
      Post();
    else
      Cancel();
  }
}

void TDataSet::SetActive(bool value) {
  if (value == Active()) return;
  if (value) {
    // Order matters: InternalOpen must provide FieldDefs before BindFields assigns slots, and
    // CompleteRecords needs FSlotCount to size records and compute calculated fields.
    DoBeforeOpen();
    try {
      InternalOpen();
      BindFields();
      FState = TDataSetState::dsBrowse;
      CompleteRecords();
      if (FFiltered) CompileFilter();
      FCurrent = -1;
      // With FCurrent at -1, Resync clamps to 0, so the first row becomes current, or -1 stays
      // when there are none.
      Resync(nullptr);
      FBof = true;
      FEof = FView.empty();
    } catch (...) {
      FState = TDataSetState::dsInactive;
      FView.clear();
      InternalClose();
      UnbindFields();
      throw;
    }
    DoAfterOpen();
    if (!IsEmpty()) DoAfterScroll();
  } else {
    DoBeforeClose();
    // Closing discards a pending edit without posting it.
    FState = TDataSetState::dsInactive;
    DropEditBuffer();
    FView.clear();
    FCurrent = -1;
    FBof = FEof = true;
    InternalClose();
    UnbindFields();
    DoAfterClose();
  }
}

void TDataSet::DropEditBuffer() {
  FEditBuffer.clear();
  FEditRecord = nullptr;
  FInsertBefore = nullptr;
  FModified = false;
}

// Closes without firing any Before/After close events.
void TDataSet::CloseForDestroy() {
  if (!Active()) return;
  FState = TDataSetState::dsInactive;
  DropEditBuffer();
  FView.clear();
  FCurrent = -1;
  InternalClose();
  UnbindFields();
}

// When there are no persistent fields, default fields are built from FieldDefs and flagged so
// UnbindFields destroys them at close.
void TDataSet::BindFields() {
  if (FFields.Count() == 0) {
    for (int i = 0; i < FFieldDefs.Count(); ++i) {
      const TFieldDef& d = FFieldDefs[i];
      auto* f = new TField(this, d.DataType);
      f->FFieldName = d.Name;
      f->SetSize(d.Size);
      f->SetPrecision(d.Precision);
      f->SetRequired(d.Required);
      AddField(f);
    }
    FDefaultFields = true;
  }
  // For example, 3 defs plus two calculated fields give calculated slots 3 and 4 and an FSlotCount
  // of 5.
  int slot = FFieldDefs.Count();
  FHasCalcFields = false;
  for (TField* f : FFields.FList) {
    switch (f->FieldKind()) {
      case TFieldKind::fkData:
        f->FSlot = FFieldDefs.IndexOf(f->FieldName());
        // A persistent data field with no matching def makes the open fail, and SetActive's catch
        // then closes again.
        if (f->FSlot < 0) DatabaseError(u"Field '" + f->FieldName() + u"' not found", this);
        break;
      case TFieldKind::fkCalculated:
      case TFieldKind::fkInternalCalc:
        f->FSlot = slot++;
        FHasCalcFields = true;
        break;
      case TFieldKind::fkLookup:
        f->FSlot = -1;
        break;
    }
  }
  FSlotCount = slot;
}

void TDataSet::UnbindFields() {
  // Only default fields are destroyed; persistent fields remain, with slot -1, so FieldValue
  // returns Null while the dataset is closed.
  if (FDefaultFields) {
    FDefaultFields = false;
    FFields.Clear();
  }
  for (TField* f : FFields.FList) f->FSlot = -1;
  FSlotCount = 0;
  FHasCalcFields = false;
}

void TDataSet::AddField(TField* field) {
  FFields.FList.push_back(field);
  field->FDataSet = this;
}

void TDataSet::RemoveField(TField* field) {
  auto& l = FFields.FList;
  l.erase(std::remove(l.begin(), l.end(), field), l.end());
  field->FDataSet = nullptr;
  field->FSlot = -1;
}

TRecord* TDataSet::CurrentRecord() const {
  return FCurrent >= 0 && FCurrent < static_cast<int>(FView.size()) ? FView[static_cast<size_t>(FCurrent)]
                                                                    : nullptr;
}

// The source of a value depends on state: the calculation buffer during OnCalcFields, the edit
// buffer during edit or insert, and otherwise the current record. A slot past the buffer's size
// reads as Null.
const rtl::Variant& TDataSet::FieldValue(const TField& field) const {
  CheckActive();
  const size_t slot = static_cast<size_t>(field.FSlot);
  if (field.FSlot < 0) return kNull;
  const std::vector<rtl::Variant>* values = nullptr;
  switch (FState) {
    case TDataSetState::dsCalcFields:
      values = FCalcBuffer;
      break;
    case TDataSetState::dsEdit:
    case TDataSetState::dsInsert:
      values = &FEditBuffer;
      break;
    default:
      if (TRecord* r = CurrentRecord()) values = &r->Values;
  }
  return values && slot < values->size() ? (*values)[slot] : kNull;
}

void TDataSet::SetFieldValue(TField& field, rtl::Variant value) {
  CheckActive();
  const TFieldKind kind = field.FieldKind();
  if (kind == TFieldKind::fkLookup || field.ReadOnly() || field.FSlot < 0)
    DatabaseError(u"Field '" + field.FieldName() + u"' cannot be modified", this);
  const bool calc = kind == TFieldKind::fkCalculated || kind == TFieldKind::fkInternalCalc;
  // During OnCalcFields only calculated and internal calculated fields may be set, and they go
  // into the buffer being calculated.
  if (FState == TDataSetState::dsCalcFields) {
    if (!calc) DatabaseError(u"Field '" + field.FieldName() + u"' cannot be modified", this);
    (*FCalcBuffer)[static_cast<size_t>(field.FSlot)] = std::move(value);
    return;
  }
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
    DatabaseError(u"Dataset not in edit or insert mode", this);
  // In edit or insert an internal calculated field may still be set by the user, but a plain
  // calculated field may not.
  if (kind == TFieldKind::fkCalculated)
    DatabaseError(u"Field '" + field.FieldName() + u"' cannot be modified", this);
  FEditBuffer[static_cast<size_t>(field.FSlot)] = std::move(value);
  FModified = true;
}

// Reads the stored record regardless of state; filtering and searching use this.
rtl::Variant TDataSet::RecordValue(const TRecord& record, const TField& field) const {
  const size_t slot = static_cast<size_t>(field.FSlot);
  return field.FSlot >= 0 && slot < record.Values.size() ? record.Values[slot] : kNull;
}

// Switches to dsCalcFields so FieldValue and SetFieldValue address values. The previous state and
// buffer are restored on both paths, so nested calls unwind correctly.
void TDataSet::CalculateFields(std::vector<rtl::Variant>& values) {
  const TDataSetState saved = FState;
  std::vector<rtl::Variant>* savedBuffer = FCalcBuffer;
  FState = TDataSetState::dsCalcFields;
  FCalcBuffer = &values;
  try {
    DoOnCalcFields();
  } catch (...) {
    FState = saved;
    FCalcBuffer = savedBuffer;
    throw;
  }
  FState = saved;
  FCalcBuffer = savedBuffer;
}

// If keep is still visible it becomes current; otherwise the old position is kept, clamped to the
// new view. For example, with an old index of 4 and a view that shrinks to 3 rows, the current
// index becomes 2.
void TDataSet::Resync(const TRecord* keep) {
  const int oldIndex = FCurrent;
  std::vector<TRecord*> all;
  InternalRecords(all);
  FView.clear();
  for (TRecord* r : all)
    if (!FFiltered || !FFilterExpr || FilterAccepts(*r)) FView.push_back(r);
  auto it = keep ? std::find(FView.begin(), FView.end(), keep) : FView.end();
  if (it != FView.end())
    FCurrent = static_cast<int>(it - FView.begin());
  else
    FCurrent = FView.empty() ? -1 : std::clamp(oldIndex, 0, static_cast<int>(FView.size()) - 1);
  FBof = FEof = FView.empty();
}

int TDataSet::RecordCount() const {
  CheckActive();
  return static_cast<int>(FView.size());
}

int TDataSet::RecNo() const {
  // RecNo is 1-based and is -1 while inserting or when there is no row.
  if (!Active() || FState == TDataSetState::dsInsert || FCurrent < 0) return -1;
  return FCurrent + 1;
}

void TDataSet::MoveTo(int index) {
  DoBeforeScroll();
  FCurrent = index;
  FBof = FEof = false;
  DoAfterScroll();
}

void TDataSet::First() {
  CheckBrowseMode();
  DoBeforeScroll();
  FCurrent = FView.empty() ? -1 : 0;
  FBof = true;
  FEof = FView.empty();
  DoAfterScroll();
}

// On an empty view FCurrent becomes -1 and both Bof and Eof are true.
void TDataSet::Last() {
  CheckBrowseMode();
  DoBeforeScroll();
  FCurrent = static_cast<int>(FView.size()) - 1;
  FEof = true;
  FBof = FView.empty();
  DoAfterScroll();
}

// The target is clamped to the view, and only the rows actually moved are returned. With 5 rows at
// index 3, MoveBy(4) clamps to 4, sets Eof and returns 1. Moving forward at Eof returns 0,
// although the scroll events still fire.
int TDataSet::MoveBy(int distance) {
  CheckBrowseMode();
  DoBeforeScroll();
  int moved = 0;
  if (!FView.empty() && ((distance > 0 && !FEof) || (distance < 0 && !FBof))) {
    FBof = FEof = false;
    const int last = static_cast<int>(FView.size()) - 1;
    int target = FCurrent + distance;
    if (target > last) target = last, FEof = true;
    if (target < 0) target = 0, FBof = true;
    moved = target - FCurrent;
    FCurrent = target;
  }
  DoAfterScroll();
  return moved;
}

void TDataSet::SetRecNo(int value) {
  CheckBrowseMode();
  if (value < 1 || value > static_cast<int>(FView.size())) DatabaseError(u"Record not found", this);
  // Moving to the same row is still done when Bof or Eof is set, so that those flags are cleared.
  if (value - 1 != FCurrent || FBof || FEof) MoveTo(value - 1);
}

// A bookmark is the record pointer; it is valid only while that record is in the view.
TBookmark TDataSet::GetBookmark() const {
  return TBookmark{Active() ? CurrentRecord() : nullptr};
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
  return bookmark.Record && std::find(FView.begin(), FView.end(), bookmark.Record) != FView.end();
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  CheckBrowseMode();
  auto it = bookmark.Record ? std::find(FView.begin(), FView.end(), bookmark.Record) : FView.end();
  if (it == FView.end()) DatabaseError(u"Record not found", this);
  MoveTo(static_cast<int>(it - FView.begin()));
}

// A clear key matches only a clear value. Strings compare as text; with loPartialKey the record
// value is cut to the key's length, so "Smithson" matches "Smith". Other kinds convert the key to
// the field's kind first, and the Empty kind compares the raw key.
bool TDataSet::RecordMatches(const TRecord& record, const std::vector<TField*>& fields,
                             const std::vector<rtl::Variant>& values, TLocateOptions options) const {
  for (size_t i = 0; i < fields.size(); ++i) {
    const rtl::Variant rv = RecordValue(record, *fields[i]);
    const rtl::Variant& kv = values[i];
    if (kv.IsClear() || rv.IsClear()) {
      if (kv.IsClear() != rv.IsClear()) return false;
      continue;
    }
    const rtl::VarType kind = FieldValueKind(fields[i]->DataType());
    if (kind == rtl::VarType::String) {
      String a = rv.AsString(), b = rtl::VarToStr(kv);
      if ((options & loPartialKey) && a.size() > b.size()) a.resize(b.size());
      if (!((options & loCaseInsensitive) ? rtl::AnsiSameText(a, b) : a == b)) return false;
      continue;
    }
    const rtl::Variant key = kind == rtl::VarType::Empty ? kv : rtl::VarAsType(kv, kind);
    if (rtl::VarCompareValue(rv, key) != rtl::VarRelationship::Equal) return false;
  }
  return true;
}

// The scan is linear in view order and returns the first match, so rows hidden by the filter are
// never found.
const TRecord* TDataSet::FindRecord(const String& keyFields, const std::vector<rtl::Variant>& keyValues,
                                    TLocateOptions options) const {
  std::vector<TField*> fields;
  for (const String& name : SplitFieldNames(keyFields)) fields.push_back(&FieldByName(name));
  if (fields.empty() || fields.size() != keyValues.size())
    DatabaseError(u"The key values do not match the key fields '" + keyFields + u"'", this);
  for (const TRecord* r : FView)
    if (RecordMatches(*r, fields, keyValues, options)) return r;
  return nullptr;
}

// BeforeScroll fires even when nothing is found; AfterScroll fires only on success, and the cursor
// stays put otherwise.
bool TDataSet::Locate(const String& keyFields, const std::vector<rtl::Variant>& keyValues,
                      TLocateOptions options) {
  CheckBrowseMode();
  DoBeforeScroll();
  const TRecord* found = FindRecord(keyFields, keyValues, options);
  if (!found) return false;
  FCurrent = static_cast<int>(std::find(FView.begin(), FView.end(), found) - FView.begin());
  FBof = FEof = false;
  DoAfterScroll();
  return true;
}

bool TDataSet::Locate(const String& keyField, const rtl::Variant& keyValue, TLocateOptions options) {
  return Locate(keyField, std::vector<rtl::Variant>{keyValue}, options);
}

rtl::Variant TDataSet::Lookup(const String& keyFields, const std::vector<rtl::Variant>& keyValues,
                              const String& resultField) {
  // Lookup leaves the cursor where it is; it only posts or cancels a pending edit.
  CheckBrowseMode();
  const TRecord* found = FindRecord(keyFields, keyValues, 0);
  return found ? RecordValue(*found, FieldByName(resultField)) : kNull;
}

rtl::Variant TDataSet::Lookup(const String& keyField, const rtl::Variant& keyValue,
                              const String& resultField) {
  return Lookup(keyField, std::vector<rtl::Variant>{keyValue}, resultField);
}

void TDataSet::Edit() {
  CheckActive();
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) return;
  // Editing an empty view becomes an insert.
  if (FView.empty()) return Insert();
  CheckBrowseMode();
  if (!CanModify()) DatabaseError(u"Cannot modify a read-only dataset", this);
  DoBeforeEdit();
  FEditRecord = CurrentRecord();
  // The buffer is a copy, so the record itself is unchanged until Post hands the buffer to
  // InternalPost.
  FEditBuffer = FEditRecord->Values;
  FState = TDataSetState::dsEdit;
  FModified = false;
  DoAfterEdit();
}

void TDataSet::BeginInsertAppend(bool append) {
  CheckBrowseMode();
  if (!CanModify()) DatabaseError(u"Cannot modify a read-only dataset", this);
  DoBeforeInsert();
  DoBeforeScroll();
  // Insert goes before the current row; Append passes nullptr and leaves the placement to the
  // descendant.
  FInsertBefore = append ? nullptr : CurrentRecord();
  FEditRecord = nullptr;
  FEditBuffer.assign(static_cast<size_t>(FSlotCount), kNull);
  FState = TDataSetState::dsInsert;
  try {
    // If OnNewRecord throws, the dataset returns to browse with no buffer.
    DoOnNewRecord();
  } catch (...) {
    FState = TDataSetState::dsBrowse;
    DropEditBuffer();
    throw;
  }
  // Reset after OnNewRecord, so defaults set there alone do not make CheckBrowseMode post the row.
  FModified = false;
  DoAfterInsert();
  DoAfterScroll();
}

void TDataSet::Insert() {
  BeginInsertAppend(false);
}
void TDataSet::Append() {
  BeginInsertAppend(true);
}

void TDataSet::Post() {
  CheckActive();
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert) return;
  DoBeforePost();
  // Only data fields with a slot are checked for Required.
  for (TField* f : FFields.FList) {
    if (f->Required() && f->FieldKind() == TFieldKind::fkData && f->FSlot >= 0 &&
        FEditBuffer[static_cast<size_t>(f->FSlot)].IsClear())
      DatabaseError(u"Field '" + f->FieldName() + u"' must have a value");
  }
  // Calculated fields are computed into the buffer before storing, so the stored record carries
  // them. A null FEditRecord tells InternalPost that this is an insert.
  if (FHasCalcFields) CalculateFields(FEditBuffer);
  TRecord* stored = InternalPost(FEditRecord, FEditBuffer, FInsertBefore);
  FState = TDataSetState::dsBrowse;
  DropEditBuffer();
  Resync(stored);
  DoAfterPost();
}

void TDataSet::Cancel() {
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert) return;
  DoBeforeCancel();
  // During an insert this is the row the insert was positioned at, which stays current after
  // cancelling.
  TRecord* keep = CurrentRecord();
  FState = TDataSetState::dsBrowse;
  DropEditBuffer();
  Resync(keep);
  DoAfterCancel();
}

void TDataSet::Delete() {
  CheckActive();
  // Deleting during an insert only cancels it.
  if (FState == TDataSetState::dsInsert) return Cancel();
  if (FView.empty()) DatabaseError(u"Cannot perform this operation on an empty dataset", this);
  if (!CanModify()) DatabaseError(u"Cannot modify a read-only dataset", this);
  DoBeforeDelete();
  DoBeforeScroll();
  InternalDelete(CurrentRecord());
  FState = TDataSetState::dsBrowse;
  DropEditBuffer();
  // Resync without keep holds the index, so the following row becomes current, or the previous one
  // when the last row was deleted.
  Resync(nullptr);
  DoAfterDelete();
  DoAfterScroll();
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  DoBeforeRefresh();
  InternalRefresh();
  // Persistent data fields must keep the same def position after the refresh; otherwise Refresh
  // raises.
  for (TField* f : FFields.FList) {
    if (f->FieldKind() == TFieldKind::fkData && FFieldDefs.IndexOf(f->FieldName()) != f->FSlot)
      DatabaseError(u"Field '" + f->FieldName() + u"' not found", this);
  }
  CompleteRecords();
  FView.clear();  // the records may be new ones: nothing of the old view is kept
  Resync(nullptr);
  DoAfterRefresh();
}

// The base dataset is read-only; descendants that store changes override this.
TRecord* TDataSet::InternalPost(TRecord*, std::vector<rtl::Variant>&, TRecord*) {
  DatabaseError(u"Cannot modify a read-only dataset", this);
}

void TDataSet::InternalDelete(TRecord*) {
  DatabaseError(u"Cannot modify a read-only dataset", this);
}

// The base refresh simply reopens the record source.
void TDataSet::InternalRefresh() {
  InternalClose();
  InternalOpen();
}

void TDataSet::CompileFilter() {
  // An empty filter leaves no expression, and Resync then accepts every record.
  FFilterExpr = FFilter.empty() ? nullptr : std::make_unique<TFilterExpression>(FFilter);
}

bool TDataSet::FilterAccepts(const TRecord& record) const {
  // Field names in the filter are resolved with FieldByName for each record tested.
  return FFilterExpr->Matches([&](const String& name) { return RecordValue(record, FieldByName(name)); },
                              (FFilterOptions & foCaseInsensitive) != 0);
}

void TDataSet::SetFilter(const String& filter) {
  if (Active() && FFiltered) {
    CheckBrowseMode();
    // The expression is built before FFilter is assigned, so a filter that fails to parse leaves
    // the old one in place.
    auto expr = filter.empty() ? nullptr : std::make_unique<TFilterExpression>(filter);
    FFilter = filter;
    FFilterExpr = std::move(expr);
    Resync(nullptr);
    First();
    return;
  }
  // While inactive or unfiltered the text is only stored; it is compiled at open or by
  // SetFiltered.
  FFilter = filter;
}

void TDataSet::SetFiltered(bool value) {
  if (value == FFiltered) return;
  if (!Active()) {
    FFiltered = value;
    return;
  }
  CheckBrowseMode();
  if (value) CompileFilter();
  FFiltered = value;
  // When turned off, the old expression stays, but Resync ignores it because FFiltered is false.
  Resync(nullptr);
  First();
}

void TDataSet::SetFilterOptions(TFilterOptions options) {
  FFilterOptions = options;
  if (Active() && FFiltered) {
    CheckBrowseMode();
    Resync(nullptr);
    First();
  }
}

// Every record gets a slot per field, and its calculated fields are computed.
void TDataSet::CompleteRecords() {
  std::vector<TRecord*> all;
  InternalRecords(all);
  for (TRecord* r : all) {
    // Records only grow: for example, rows that hold just the def values gain Null slots for the
    // calculated fields.
    if (r->Values.size() < static_cast<size_t>(FSlotCount))
      r->Values.resize(static_cast<size_t>(FSlotCount), kNull);
    if (FHasCalcFields) CalculateFields(r->Values);
  }
}

}  // namespace data

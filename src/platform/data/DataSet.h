// TDataSet: the platform's dataset. A cursor over records in browse state, one record at a time
// in edit or insert state; navigation, record numbers, bookmarks, Locate and Lookup, a filter
// expression, a disabled-controls counter and the before/after event hooks in the platform's
// order. Descendants supply the records (TSQLQuery, TSQLStoredProc, TClientDataSet).
//
// The order of the hooks (each Do... method calls the event property when it is set):
//   Open:    BeforeOpen, (records read), AfterOpen, AfterScroll (when not empty)
//   Close:   BeforeClose, AfterClose          (a pending edit or insert is dropped)
//   Moving:  BeforeScroll, AfterScroll        (First, Last, Next, Prior, MoveBy, RecNo, a
//            bookmark; also at the ends; a pending edit is posted first, an unmodified one cancelled)
//   Locate:  BeforeScroll, AfterScroll (only when found)
//   Insert/Append: BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert, AfterScroll
//   Edit:    BeforeEdit, AfterEdit            (on an empty dataset Edit inserts)
//   Post:    BeforePost, OnCalcFields (with calculated fields), AfterPost
//   Cancel:  BeforeCancel (still editing), AfterCancel
//   Delete:  BeforeDelete, BeforeScroll, AfterDelete, AfterScroll (in insert state it cancels)
//   Refresh: BeforeRefresh, AfterRefresh
// OnCalcFields also runs for every record read at open and refresh.
//
// For descendants: the destructor of a class that supplies records calls CloseForDestroy()
// (no events run while it goes); one whose owned components refer back to it calls
// DestroyComponents() first. Fields the dataset owns are freed with it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/data/DatabaseError.h"
#include "platform/data/Field.h"
#include "platform/data/FieldDefs.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Variant.h"

namespace data {

class TFilterExpression;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

enum TFilterOption : unsigned { foCaseInsensitive = 1 };
using TFilterOptions = unsigned;

using TDataSetNotifyEvent = std::function<void(class TDataSet&)>;

// One record: a value per place (the field definitions first, then the calculated fields).
struct TRecord {
  virtual ~TRecord() = default;
  std::vector<rtl::Variant> Values;
};

// Identifies a record while it exists; survives filtering and reordering.
struct TBookmark {
  const TRecord* Record = nullptr;
  bool operator==(const TBookmark&) const = default;
};

class TDataSet : public rtl::TComponent {
 public:
  explicit TDataSet(rtl::TComponent* owner = nullptr);
  ~TDataSet() override;
  String ClassName() const override { return u"TDataSet"; }

  TFieldDefs& FieldDefs() { return FFieldDefs; }
  const TFieldDefs& FieldDefs() const { return FFieldDefs; }
  // Reads the definitions from the source without opening (a closed query asks its server).
  virtual void UpdateFieldDefs() {}
  TFields& Fields() { return FFields; }
  const TFields& Fields() const { return FFields; }
  TField* FindField(const String& name) const { return FFields.FindField(name); }
  TField& FieldByName(const String& name) const { return FFields.FieldByName(name); }

  bool Active() const { return FState != TDataSetState::dsInactive; }
  virtual void SetActive(bool value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return FState; }
  bool Modified() const { return FModified; }
  virtual bool CanModify() const { return true; }
  void CheckActive() const;  // "Cannot perform this operation on a closed dataset"
  void CheckBrowseMode();    // posts a modified edit or insert, cancels an unmodified one

  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  int MoveBy(int distance);  // the number of records actually moved
  bool Bof() const { return FBof; }
  bool Eof() const { return FEof; }
  bool IsEmpty() const { return FView.empty(); }
  // The records the cursor sees (the filter applied).
  int RecordCount() const;
  // 1-based; -1 while inserting or when there is no record.
  int RecNo() const;
  // Moves to that record; raises "Record not found" outside 1..RecordCount.
  void SetRecNo(int value);
  TBookmark GetBookmark() const;
  bool BookmarkValid(const TBookmark& bookmark) const;
  void GotoBookmark(const TBookmark& bookmark);  // raises "Record not found"

  // The first record (in the cursor's order) whose fields (";"-separated) equal the values;
  // found: it becomes current. A NULL field matches a Null value. With loCaseInsensitive text
  // compares without regard to case, with loPartialKey a text field may start with the value.
  bool Locate(const String& keyFields, const std::vector<rtl::Variant>& keyValues,
              TLocateOptions options = 0);
  bool Locate(const String& keyField, const rtl::Variant& keyValue, TLocateOptions options = 0);
  // The value of resultField in the first record that matches exactly; Null when none does.
  // The cursor does not move.
  rtl::Variant Lookup(const String& keyFields, const std::vector<rtl::Variant>& keyValues,
                      const String& resultField);
  rtl::Variant Lookup(const String& keyField, const rtl::Variant& keyValue, const String& resultField);

  void Edit();
  void Insert();  // before the current record
  void Append();  // after the last
  void Post();    // checks required fields: "Field 'X' must have a value"
  void Cancel();
  void Delete();  // "Cannot perform this operation on an empty dataset"
  void Refresh();

  // Comparisons (=, <>, <, >, <=, >=), AND, OR, NOT, parentheses and IS [NOT] NULL over field
  // names (or [bracketed names]), numbers and 'quoted text' ('' for a quote). A syntax error
  // raises when the filter is set on an active dataset or switched on.
  const String& Filter() const { return FFilter; }
  void SetFilter(const String& filter);
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool value);  // on an active dataset: goes to the first record
  TFilterOptions FilterOptions() const { return FFilterOptions; }
  void SetFilterOptions(TFilterOptions options);

  void DisableControls() { ++FDisableCount; }
  void EnableControls() {
    if (FDisableCount > 0) --FDisableCount;
  }
  bool ControlsDisabled() const { return FDisableCount > 0; }

  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeInsert, AfterInsert, BeforeEdit,
      AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeScroll,
      AfterScroll, BeforeRefresh, AfterRefresh, OnCalcFields, OnNewRecord;

  // The records the cursor sees, in order, and a field's value in any of them: for a provider,
  // which reads every record without moving the cursor.
  const std::vector<TRecord*>& VisibleRecords() const { return FView; }
  rtl::Variant RecordValue(const TRecord& record, const TField& field) const;

 protected:
  virtual void DoBeforeOpen() { Fire(BeforeOpen); }
  virtual void DoAfterOpen() { Fire(AfterOpen); }
  virtual void DoBeforeClose() { Fire(BeforeClose); }
  virtual void DoAfterClose() { Fire(AfterClose); }
  virtual void DoBeforeInsert() { Fire(BeforeInsert); }
  virtual void DoAfterInsert() { Fire(AfterInsert); }
  virtual void DoBeforeEdit() { Fire(BeforeEdit); }
  virtual void DoAfterEdit() { Fire(AfterEdit); }
  virtual void DoBeforePost() { Fire(BeforePost); }
  virtual void DoAfterPost() { Fire(AfterPost); }
  virtual void DoBeforeCancel() { Fire(BeforeCancel); }
  virtual void DoAfterCancel() { Fire(AfterCancel); }
  virtual void DoBeforeDelete() { Fire(BeforeDelete); }
  virtual void DoAfterDelete() { Fire(AfterDelete); }
  virtual void DoBeforeScroll() { Fire(BeforeScroll); }
  virtual void DoAfterScroll() { Fire(AfterScroll); }
  virtual void DoBeforeRefresh() { Fire(BeforeRefresh); }
  virtual void DoAfterRefresh() { Fire(AfterRefresh); }
  virtual void DoOnCalcFields() { Fire(OnCalcFields); }
  virtual void DoOnNewRecord() { Fire(OnNewRecord); }

  // The record source. InternalOpen fills FieldDefs() and makes the records available;
  // InternalRecords lists them in the cursor's order; InternalClose forgets them.
  virtual void InternalOpen() = 0;
  virtual void InternalClose() = 0;
  virtual void InternalRecords(std::vector<TRecord*>& records) = 0;
  // Stores an edited record (record set) or a new one (record nullptr; placed before
  // insertBefore, at the end when that is nullptr) and returns the stored record.
  virtual TRecord* InternalPost(TRecord* record, std::vector<rtl::Variant>& values, TRecord* insertBefore);
  virtual void InternalDelete(TRecord* record);
  virtual void InternalRefresh();
  // The number of places a record needs (definitions, then calculated fields).
  int SlotCount() const { return FSlotCount; }
  // Rebuilds the view after the records changed and stands on keep when it is still visible
  // (else on the record that took the current one's place).
  void Resync(const TRecord* keep);
  TRecord* CurrentRecord() const;
  void CalculateFields(std::vector<rtl::Variant>& values);
  // Closes without events, for a descendant's destructor (its record source goes next).
  void CloseForDestroy();
  void Fire(const TDataSetNotifyEvent& event) {
    if (event) event(*this);
  }

 private:
  friend class TField;
  friend class TFields;
  const rtl::Variant& FieldValue(const TField& field) const;
  void SetFieldValue(TField& field, rtl::Variant value);
  void AddField(TField* field);
  void RemoveField(TField* field);
  void BindFields();
  void CompleteRecords();
  void UnbindFields();
  bool RecordMatches(const TRecord& record, const std::vector<TField*>& fields,
                     const std::vector<rtl::Variant>& values, TLocateOptions options) const;
  const TRecord* FindRecord(const String& keyFields, const std::vector<rtl::Variant>& keyValues,
                            TLocateOptions options) const;
  void BeginInsertAppend(bool append);
  void DropEditBuffer();
  void MoveTo(int index);
  bool FilterAccepts(const TRecord& record) const;
  void CompileFilter();

  TFieldDefs FFieldDefs;
  TFields FFields;
  TDataSetState FState = TDataSetState::dsInactive;
  std::vector<TRecord*> FView;
  int FCurrent = -1;
  bool FBof = true, FEof = true;
  bool FModified = false;
  std::vector<rtl::Variant> FEditBuffer;
  TRecord* FEditRecord = nullptr;
  TRecord* FInsertBefore = nullptr;
  std::vector<rtl::Variant>* FCalcBuffer = nullptr;
  bool FDefaultFields = false;
  bool FHasCalcFields = false;
  int FSlotCount = 0;
  int FDisableCount = 0;
  String FFilter;
  bool FFiltered = false;
  TFilterOptions FFilterOptions = 0;
  std::unique_ptr<TFilterExpression> FFilterExpr;
  static const rtl::Variant kNull;
};

}  // namespace data

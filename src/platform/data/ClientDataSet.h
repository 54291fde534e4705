// TClientDataSet: an in-memory dataset. Its rows come from a provider (SetProvider, then Open)
// or start empty (FieldDefs, then CreateDataSet). Every posted change is kept in a change log
// until ApplyUpdates writes it back through the provider or CancelUpdates drops it; clone
// cursors share the rows and the log. Internal calculated fields live in the rows too but stay
// on this side: the provider never writes them.
//
// Indexes (AddIndex) order the cursor when named in IndexName, and a unique one refuses a
// second row with the same key ("Key violation."); they belong to the cursor and go when it
// closes.
//
// ApplyUpdates(maxErrors) hands the changes, in the order they were first made, to the
// provider. Changes it wrote leave the log; for each refused one OnReconcileError decides:
// raCancel puts the row back as it was, raSkip (also without a handler) keeps the change in the
// log, raAbort keeps it and every later refused one without asking again. When the provider
// rolled its own transaction back (more than maxErrors refused), no change leaves the log.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/data/DataSet.h"
#include "platform/data/Provider.h"

namespace data {

enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum class TReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };

enum TIndexOption : unsigned { ixPrimary = 1, ixUnique = 2, ixDescending = 4, ixCaseInsensitive = 8 };
using TIndexOptions = unsigned;

class EReconcileError : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

class TClientDataSet;
using TReconcileErrorEvent =
    std::function<TReconcileAction(TClientDataSet& dataSet, const EReconcileError& error, TUpdateKind kind)>;

class TClientDataSet : public TDataSet {
 public:
  explicit TClientDataSet(rtl::TComponent* owner = nullptr);
  ~TClientDataSet() override;
  String ClassName() const override { return u"TClientDataSet"; }

  TDataSetProvider* Provider() const { return FProvider; }
  void SetProvider(TDataSetProvider* provider);
  const String& ProviderName() const { return FProviderName; }
  void SetProviderName(const String& name) { FProviderName = name; }

  // Opens an empty dataset with FieldDefs (made from the persistent data fields when empty).
  void CreateDataSet();
  // Removes every row and the change log.
  void EmptyDataSet();
  // Without an open dataset: the definitions from the provider's source.
  void UpdateFieldDefs() override;

  // The rows with a change not yet applied (inserted, modified or deleted).
  int ChangeCount() const;
  TUpdateStatus UpdateStatus() const;  // of the current row
  // Posts a pending edit first; returns the number of refused changes. Raises EDatabaseError
  // "Missing data provider or data packet." without a provider.
  virtual int ApplyUpdates(int maxErrors);
  void CancelUpdates();
  void MergeChangeLog();  // the changes become the rows' original values
  TReconcileErrorEvent OnReconcileError;

  void AddIndex(const String& name, const String& fields, TIndexOptions options);
  void DeleteIndex(const String& name);
  const String& IndexName() const { return FIndexName; }
  // "" for the order of arrival; raises "Index 'X' not found" for an unknown one.
  void SetIndexName(const String& name);
  std::vector<String> IndexNames() const;

  // Opens this dataset on source's rows and change log (source must be open). With reset the
  // clone starts without filter and index; otherwise it takes source's filter, indexes and
  // current index.
  void CloneCursor(TClientDataSet& source, bool reset, bool keepSettings = false);

 protected:
  void InternalOpen() override;
  void InternalClose() override;
  void InternalRecords(std::vector<TRecord*>& records) override;
  TRecord* InternalPost(TRecord* record, std::vector<rtl::Variant>& values, TRecord* insertBefore) override;
  void InternalDelete(TRecord* record) override;
  void InternalRefresh() override;
  void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

 public:
  struct Store;  // the rows and the change log, shared by clone cursors

 private:
  struct Index {
    String Name;
    std::vector<String> Fields;
    TIndexOptions Options = 0;
  };
  const Index* CurrentIndex() const;
  bool IndexLess(const Index& index, const TRecord& a, const TRecord& b) const;
  void CheckUnique(const Index& index, const TRecord* except, const TRecord& candidate) const;
  void StoreChanged();
  void Attach(std::shared_ptr<Store> store);

  TDataSetProvider* FProvider = nullptr;
  String FProviderName;
  std::shared_ptr<Store> FStore;
  std::shared_ptr<Store> FCloneOf;  // set by CloneCursor for the next open
  bool FCreating = false;
  std::vector<Index> FIndexes;
  String FIndexName;
};

}  // namespace data

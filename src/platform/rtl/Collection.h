// The run-time's owned collection: items that belong to one collection from their construction,
// numbered with an ID that is never reused, and freed with it.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace rtl {

class TCollection;

class TCollectionItem {
 public:
  // Appends the item to ACollection, which owns it from here on. Create items with Create<T>.
  explicit TCollectionItem(TCollection& ACollection);
  // Removes the item from its collection; an item whose constructor failed thus leaves no trace.
  virtual ~TCollectionItem();
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;

  // Creates an item of class T; the collection named in the arguments owns it.
  template <class T, class... Args>
  static T& Create(Args&&... args) {
    return *new T(std::forward<Args>(args)...);
  }

  TCollection* Collection() const { return FCollection; }
  int ID() const { return FID; }
  int Index() const;  // the position in the collection, -1 once detached

 private:
  friend class TCollection;
  TCollection* FCollection;
  int FID;
};

class TCollection {
 public:
  TCollection() = default;
  virtual ~TCollection();  // frees the items, the last first
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  TCollectionItem& Items(int index) const;  // raises ERangeError outside 0..Count-1
  void Delete(int index);                   // frees the item
  void Clear();

  // The capacity of the item list: what the list holds room for, never below Count.
  int Capacity() const { return FCapacity; }
  void SetCapacity(int value);

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);
  std::vector<std::unique_ptr<TCollectionItem>> FItems;
  int FCapacity = 0;
  int FNextID = 0;
};

}  // namespace rtl

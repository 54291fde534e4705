/*
 * Keeps owned items in a vector of unique_ptr. An item's constructor appends itself and takes the
 * next ID from the collection's counter, so an ID is never given out twice, even after deletions.
 * An item leaves the list by one of two paths: Delete or Clear moves the pointer out and frees the
 * item, or deleting the item directly runs its destructor, which asks the collection to release
 * the pointer without freeing it.
 */
#include "platform/rtl/Collection.h"

#include <algorithm>

#include "platform/rtl/Exception.h"

namespace rtl {

TCollectionItem::TCollectionItem(TCollection& ACollection)
    : FCollection(&ACollection), FID(ACollection.FNextID++) {
  ACollection.InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
  if (FCollection) FCollection->RemoveItem(this);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  for (int i = 0; i < FCollection->Count(); ++i)
    if (&FCollection->Items(i) == this) return i;
  return -1;
}

TCollection::~TCollection() {
  Clear();
}

TCollectionItem& TCollection::Items(int index) const {
  if (index < 0 || index >= Count())
    throw ERangeError(u"List index out of bounds (" + IntToStr(index) + u")");
  return *FItems[static_cast<size_t>(index)];
}

void TCollection::Delete(int index) {
  Items(index);  // checks the index
  std::unique_ptr<TCollectionItem> item = std::move(FItems[static_cast<size_t>(index)]);
  FItems.erase(FItems.begin() + index);
  // Detaching before the unique_ptr frees the item at scope end means the item's destructor skips
  // RemoveItem and Index returns -1.
  item->FCollection = nullptr;
}

void TCollection::Clear() {
  while (!FItems.empty()) Delete(Count() - 1);
}

void TCollection::SetCapacity(int value) {
  // A value below Count is raised to it: SetCapacity(2) with 5 items gives 5.
  FCapacity = std::max(value, Count());
}

void TCollection::InsertItem(TCollectionItem* item) {
  FItems.emplace_back(item);
  FCapacity = std::max(FCapacity, Count());
}

void TCollection::RemoveItem(TCollectionItem* item) {
  // The item is being destroyed by its own destructor: give up ownership without freeing it.
  auto it = std::find_if(FItems.begin(), FItems.end(), [item](const auto& p) { return p.get() == item; });
  if (it == FItems.end()) return;
  (void)it->release();
  FItems.erase(it);
}

}  // namespace rtl

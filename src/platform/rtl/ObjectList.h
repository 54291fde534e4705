// The run-time's owning object list: objects in insertion order, freed by the list when they are
// deleted or when the list itself is freed.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"

namespace rtl {

template <class T>
class TObjectList {
 public:
  TObjectList() = default;
  virtual ~TObjectList() = default;
  TObjectList(const TObjectList&) = delete;
  TObjectList& operator=(const TObjectList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises ERangeError "List index out of bounds (n)" outside 0..Count-1.
  T& Items(int index) const {
    if (index < 0 || index >= Count())
      throw ERangeError(u"List index out of bounds (" + IntToStr(index) + u")");
    return *FItems[static_cast<size_t>(index)];
  }
  T& operator[](int index) const { return Items(index); }

  // Takes the object over; returns its position.
  int Add(std::unique_ptr<T> item) {
    FItems.push_back(std::move(item));
    return Count() - 1;
  }
  void Delete(int index) {
    Items(index);  // checks the index
    FItems.erase(FItems.begin() + index);
  }
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::unique_ptr<T>> FItems;
};

}  // namespace rtl

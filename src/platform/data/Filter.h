// A dataset's filter expression, parsed once and evaluated per record.
#pragma once

#include <functional>
#include <memory>

#include "platform/rtl/Variant.h"

namespace data {

class TFilterExpression {
 public:
  // Raises EDatabaseError "Invalid filter expression: ..." for text that does not parse.
  explicit TFilterExpression(const String& text);
  ~TFilterExpression();
  // value(name) gives the record's value of a field (and raises for an unknown one).
  bool Matches(const std::function<rtl::Variant(const String&)>& value, bool caseInsensitive) const;

  struct Node;

 private:
  std::unique_ptr<Node> FRoot;
};

}  // namespace data

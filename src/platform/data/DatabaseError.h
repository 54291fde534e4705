// EDatabaseError: the dataset layer's errors. Messages about a named component start with its
// name: "Query1: Field 'X' not found".
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Exception.h"

namespace data {

class EDatabaseError : public rtl::Exception {
 public:
  using Exception::Exception;
};

// Raises EDatabaseError with the message, prefixed "Name: " when the component has a name.
[[noreturn]] void DatabaseError(const String& message, const rtl::TComponent* component = nullptr);

}  // namespace data

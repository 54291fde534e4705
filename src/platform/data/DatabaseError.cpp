/*
 * Raises EDatabaseError, prefixing the component's name and a colon when it has one.
 */
#include "platform/data/DatabaseError.h"

namespace data {

void DatabaseError(const String& message, const rtl::TComponent* component) {
  if (component && !component->Name().empty()) throw EDatabaseError(component->Name() + u": " + message);
  throw EDatabaseError(message);
}

}  // namespace data

// Small helpers of the query tests.
#pragma once

#include <functional>

#include "platform/rtl/Exception.h"

// The message of the exception f raises, or "(nothing raised)".
inline String RaisedMessage(const std::function<void()>& f) {
  try {
    f();
  } catch (const rtl::Exception& e) {
    return e.Message();
  }
  return u"(nothing raised)";
}

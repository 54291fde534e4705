// The system's own exceptions.
#pragma once

#include "platform/rtl/Exception.h"

// The system's exception: its message is class name, ".", method name, ": " and the text.
class EQuorvelException : public rtl::Exception {
 public:
  EQuorvelException(const String& AClassName, const String& ProcName, const String& Msg);
};

// A connection found broken where a transaction depended on it, or a refused reconnect.
class EBrokenConnectionException : public EQuorvelException {
 public:
  using EQuorvelException::EQuorvelException;
};

// The system's own exception, and the enumerations and records that several subsystems share.
#pragma once

#include <cstdint>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Set.h"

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

enum TCompareOption : uint8_t { coCaseInsensitive, coRemoveInvalidChars, coByChar };
using TCompareOptionSet = rtl::Set<TCompareOption, coByChar + 1>;

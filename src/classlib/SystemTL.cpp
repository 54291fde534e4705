#include "classlib/SystemTL.h"

EQuorvelException::EQuorvelException(const String& AClassName, const String& ProcName, const String& Msg)
    : rtl::Exception(AClassName + u"." + ProcName + u": " + Msg) {}

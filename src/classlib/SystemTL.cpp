/*
 * Builds the system exception's message in two ways: the plain form passes the three pieces in as
 * values, while the other joins the names and the text into the format itself.
 */
#include "classlib/SystemTL.h"

EQuorvelException::EQuorvelException(const String& AClassName, const String& ProcName, const String& Msg)
    : rtl::Exception(rtl::Format(u"%s.%s: %s", {AClassName, ProcName, Msg})) {}

EQuorvelException::EQuorvelException(const String& AClassName, const String& ProcName, const String& Msg,
                                     std::initializer_list<rtl::TVarRec> Args)
    : rtl::Exception(rtl::Format(AClassName + u"." + ProcName + u": " + Msg, Args)) {}

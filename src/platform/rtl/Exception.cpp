/*
 * Keeps each exception's UTF-16 message along with a UTF-8 copy for what(). SetMessage rewrites
 * both, so the two stay in step.
 */
#include "platform/rtl/Exception.h"

namespace rtl {

Exception::Exception(String message) : FMessage(std::move(message)), FWhat(ToUtf8(FMessage)) {}

void Exception::SetMessage(String message) {
  FMessage = std::move(message);
  FWhat = ToUtf8(FMessage);
}

EInOutError::EInOutError(int errorCode) : EInOutError(errorCode, u"I/O error " + IntToStr(errorCode)) {}

EInOutError::EInOutError(int errorCode, String message) : Exception(std::move(message)), FErrorCode(errorCode) {}

String ExceptionMessage(const std::exception& e) {
  // Any other std::exception is treated as UTF-8 text.
  if (auto* ours = dynamic_cast<const Exception*>(&e)) return ours->Message();
  return FromUtf8(e.what());
}

}  // namespace rtl

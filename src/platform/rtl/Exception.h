// The run-time's exception classes: Exception at the root, with its message as UTF-16 text.
#pragma once

#include <exception>
#include <string>

#include "platform/rtl/Text.h"

namespace rtl {

class Exception : public std::exception {
 public:
  explicit Exception(String message);
  const String& Message() const { return FMessage; }
  void SetMessage(String message);
  const char* what() const noexcept override { return FWhat.c_str(); }

 private:
  String FMessage;
  std::string FWhat;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A value or an index outside its range.
class ERangeError : public Exception {
 public:
  using Exception::Exception;
};

// The run-time's I/O errors: "I/O error " + the code; the code is kept.
class EInOutError : public Exception {
 public:
  explicit EInOutError(int errorCode);
  EInOutError(int errorCode, String message);
  int ErrorCode() const { return FErrorCode; }

 private:
  int FErrorCode;
};

// The run-time's I/O error numbers.
namespace ioerr {
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int AccessDenied = 5;
constexpr int InvalidFileName = 123;
constexpr int DiskWriteError = 101;
constexpr int FileNotOpen = 103;
constexpr int FileNotOpenForOutput = 105;
}  // namespace ioerr

// The message of any exception that reached a handler: ours keep their text, others are named.
String ExceptionMessage(const std::exception& e);

}  // namespace rtl

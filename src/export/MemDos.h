// The export's daily log and the small routines the export unit uses.
#pragma once

#include <cstdint>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/Variant.h"

namespace MemDos {

// One line in the day's log of the host program, in "\Logs" under the current folder.
void WriteLog(const String& text);
// WriteLog, then the same text in a modal message box.
void WriteLogAndShow(const String& text);
// Appends one line; never raises.
void WriteLogFile(const String& folder, const String& programName, const String& text, int32_t daysToKeep);
// Deletes the program's log files of the days daysToKeep + 1 to 720 before today.
void PurgeLogFiles(const String& folder, const String& programName, int32_t daysToKeep);

String ExeBaseName(const String& path);
rtl::TDateTime AddDate(int32_t days, rtl::TDateTime date);
// Waits while processing the calling thread's window messages.
void Delay(int32_t milliseconds);

// 0 (an integer) for Null, else the variant unchanged.
rtl::Variant NullToZero(const rtl::Variant& value);
int32_t NullToZeroInt(int32_t value);
// The empty text for Null, else the variant as text.
String NullToEmpty(const rtl::Variant& value);
String DoubleToSingleQuotes(const String& text);
String ReplaceAllText(const String& oldText, const String& newText, String& text);
String EscapeControlChars(const String& text);
String CopyRange(const String& text, int32_t first, int32_t last);
String RightChars(const String& text, int32_t count);
bool DirExists(const String& folder);
bool ForceDir(const String& folder);

// The log's file name endings that the clean-up deletes, in the order it tries them.
constexpr int LogEndingCount = 12;
extern const char16_t* const LogEndings[LogEndingCount];

}  // namespace MemDos

// Text: UTF-16 strings as the system keeps them, and their conversions to UTF-8 and the ANSI code page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

using String = std::u16string;
using Char = char16_t;

std::string ToUtf8(std::u16string_view s);
String FromUtf8(std::string_view s);

// The system's ANSI code page: the process code page on Windows, Windows-1252 elsewhere.
// A character the code page cannot represent becomes "?".
std::string ToAnsi(std::u16string_view s);
String FromAnsi(std::string_view s);

// Blanks are every character up to and including the space, as the run-time trims them.
String Trim(std::u16string_view s);
String TrimLeft(std::u16string_view s);
String TrimRight(std::u16string_view s);

// ASCII-only case mapping and comparison (the run-time's UpperCase, LowerCase, SameText).
String UpperCase(std::u16string_view s);
String LowerCase(std::u16string_view s);
bool SameText(std::u16string_view a, std::u16string_view b);
int CompareText(std::u16string_view a, std::u16string_view b);

// Case mapping and comparison by the user's locale (the run-time's Ansi functions): Windows' own
// rules; on posix a fixed mapping of the Latin, Greek and Cyrillic letters, and comparison of the
// mapped texts, a lower-case letter before its upper-case form.
String AnsiUpperCase(std::u16string_view s);
String AnsiLowerCase(std::u16string_view s);
int AnsiCompareStr(std::u16string_view a, std::u16string_view b);
int AnsiCompareText(std::u16string_view a, std::u16string_view b);
bool AnsiSameStr(std::u16string_view a, std::u16string_view b);
bool AnsiSameText(std::u16string_view a, std::u16string_view b);

String IntToStr(int64_t value);

// Integer parsing with the run-time's rules: leading blanks, optional sign, decimal digits or a
// hexadecimal form with "$", "0x" or "x"; no trailing characters; 32-bit range.
bool TryStrToInt(std::u16string_view s, int32_t& value);
int32_t StrToInt(std::u16string_view s);  // raises EConvertError
int32_t StrToIntDef(std::u16string_view s, int32_t def);
bool TryStrToInt64(std::u16string_view s, int64_t& value);
int64_t StrToInt64(std::u16string_view s);

// A String from a plain ASCII/UTF-8 literal, for messages built in code.
inline String S(std::string_view utf8) { return FromUtf8(utf8); }

}  // namespace rtl

using rtl::String;

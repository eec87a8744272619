#pragma once

#include <string>
#include <string_view>

// The program's "ANSI code page" is CP949 (Korean, a superset of EUC-KR).
// Text files the program shares with the instrument world (marking files, CSV,
// the settings file) are stored in it; inside the program text is UTF-8.
namespace AnsiCodePage {

// UTF-8 to CP949. Characters CP949 cannot hold become '?'; invalid UTF-8
// sequences become '?' as well. Never throws on bad input.
std::string FromUtf8(std::string_view utf8);

// CP949 to UTF-8. Bytes that do not form a CP949 character become U+FFFD.
std::string ToUtf8(std::string_view ansi);

// Cuts CP949 text to at most maxBytes bytes without splitting a two-byte
// character (a lead byte is never left without its trail byte).
std::string TruncateAnsi(std::string_view ansi, size_t maxBytes);

}  // namespace AnsiCodePage

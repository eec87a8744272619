#pragma once

#include <QString>

// A Windows-style profile (INI) file accessed key by key, as the program's
// settings file is: "[SECTION]" lines, then "KEY=value" lines. Section and
// key names match without regard to case. The lines the program writes are
// in the ANSI code page (CP949) with CR LF line ends; every other line is
// kept byte for byte, with its own encoding and line end.
namespace ProfileFile {

// Longest value text a read returns; longer values are cut.
constexpr int kMaxValueChars = 255;

// The value of section/key. A missing file, section or key gives
// defaultValue; a key present with an empty value gives an empty text.
QString ReadString(const QString &path, const QString &section, const QString &key,
                   const QString &defaultValue);

// Replaces the key's value where it stands, adds a missing key at the end of
// its section, a missing section at the end of the file, and creates a
// missing file. An empty value is written as "KEY=". The file is replaced
// only when the new text has been written completely; false on failure.
bool WriteString(const QString &path, const QString &section, const QString &key, const QString &value);

// Lenient integer reading: leading white space skipped, one optional sign,
// then decimal digits up to the first other character; no digits gives 0.
// Values beyond the int range are clamped.
int ParseInt(const QString &text);

}  // namespace ProfileFile

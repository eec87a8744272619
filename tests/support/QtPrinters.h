#pragma once

#include <QString>

#include <ostream>

// GoogleTest prints a QString (also inside a QStringList) as its UTF-8 text.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

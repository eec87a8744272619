#pragma once

#include <QFont>
#include <QString>

namespace Fonts {

// Lets the design's Windows font faces (굴림, Tahoma and the like) fall back
// to the installed Korean fonts, so every caption renders.
void InstallSubstitutes();

// A font of the design: face and height in pixels.
QFont Design(const QString &face, int pixels, bool bold = false);

}  // namespace Fonts

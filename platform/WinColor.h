#pragma once

#include <QColor>
#include <QRgb>

#include <cstdint>

// Colours as the settings file and the marking files store them: 0x00BBGGRR
// (red in the lowest byte). A QRgb is 0xAARRGGBB; convert only here.
namespace WinColor {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kLime = 0x00FF00;
constexpr uint32_t kAqua = 0xFFFF00;
constexpr uint32_t kFuchsia = 0xFF00FF;
constexpr uint32_t kSilver = 0xC0C0C0;

inline QRgb ToQRgb(uint32_t color, int alpha = 255)
{
    return qRgba(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                 static_cast<int>((color >> 16) & 0xFF), alpha);
}

inline QColor ToQColor(uint32_t color) { return QColor::fromRgba(ToQRgb(color)); }

inline uint32_t FromQColor(const QColor &color)
{
    return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
           (static_cast<uint32_t>(color.blue()) << 16);
}

}  // namespace WinColor

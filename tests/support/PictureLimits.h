#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

// The messages of a composite picture that JPEG cannot hold, as the operator
// reads them, for the sizes the tests expect.
namespace PictureLimits {

inline QString Pixels(int64_t n) { return QLocale(QLocale::English).toString(static_cast<qlonglong>(n)); }

inline QString TooWide(int64_t width)
{
    return QStringLiteral("그림의 폭이 JPEG가 허용하는 65,500 픽셀을 넘습니다 (%1 픽셀). "
                          "수평 시종점 변경으로 보기를 좁혀 주세요.")
        .arg(Pixels(width));
}

inline QString TooTall(int64_t height)
{
    return QStringLiteral("그림의 높이가 JPEG가 허용하는 65,500 픽셀을 넘습니다 (%1 픽셀). "
                          "수직 시종점 변경으로 보기를 좁혀 주세요.")
        .arg(Pixels(height));
}

}  // namespace PictureLimits

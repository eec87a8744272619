/*
 * Sets up the design's fonts: Windows face names fall back to a list of Korean fonts, and Tahoma
 * falls back to Latin sans faces before that same list.
 */
#include "platform/Fonts.h"

#include <QStringList>

namespace Fonts {

void InstallSubstitutes()
{
    const QStringList korean = {QStringLiteral("NanumGothic"), QStringLiteral("Nanum Gothic"),
                                QStringLiteral("NanumBarunGothic"), QStringLiteral("Noto Sans CJK KR")};
    for (const char *face : {"굴림", "Gulim", "굴림체", "돋움", "Dotum", "맑은 고딕", "Malgun Gothic"})
        QFont::insertSubstitutions(QString::fromUtf8(face), korean);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")} + korean);
}

QFont Design(const QString &face, int pixels, bool bold)
{
    QFont font(face);
    // The height is set in pixels, not points, so text keeps the pixel height the design gives.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace Fonts

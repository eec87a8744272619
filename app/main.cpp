// Program entry. For now a plain viewer window: the scan named on the command
// line drawn through the grey colour map.
#include "scan/DztData.h"
#include "view/ColorMap.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollArea>

#include <algorithm>

namespace {

QImage RenderGrey(const DztData &scan)
{
    ColorMap map;
    map.Append({0, 0, 0, -1});
    map.Append({255, 255, 255, 1});
    const int width = scan.VisibleTraceCount();
    const int height = scan.VisibleSampleCount();
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            float r = 255, g = 255, b = 255;
            map.Lookup(static_cast<float>(scan.GainedSample(x, y, -9999)), r, g, b);
            row[x] = qRgb(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
        }
    }
    return image;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quarvex 1.6"));
    auto *label = new QLabel;
    auto *scroll = new QScrollArea;
    scroll->setWidget(label);
    window.setCentralWidget(scroll);
    window.resize(1000, 700);
    if (argc > 1) {
        DztData scan;
        if (scan.Load(QString::fromLocal8Bit(argv[1])) == DztData::kLoaded) {
            scan.Normalize();
            scan.InitTimeZero();
            label->setPixmap(QPixmap::fromImage(RenderGrey(scan)));
            label->adjustSize();
            window.setWindowTitle(QStringLiteral("Quarvex ") + QString::fromLocal8Bit(argv[1]));
        } else {
            QMessageBox::warning(&window, QStringLiteral("WARNNING"), QStringLiteral("DZT 열기 실패"));
        }
    }
    window.show();
    return app.exec();
}

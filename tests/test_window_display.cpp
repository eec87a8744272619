// What the window shows while commands run: the zone-gain value field after
// an open (on screen and in screen pictures) and the busy panel during the
// Excel exports.
#define QTEST_QPA_MOUSE_HANDLING
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScanFiles.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The shown window with scans of equal content under three names; the first
// is opened through the open command.
struct ThreeScans : MainWindowFixture {
    TestDir dir;
    TF1 &w;
    QString a, b, c;
    ThreeScans() : w(*form)
    {
        ShowWindow();
        a = ScanFiles::WriteScan(dir, QStringLiteral("a.dzt"));
        b = ScanFiles::WriteScan(dir, QStringLiteral("b.dzt"));
        c = ScanFiles::WriteScan(dir, QStringLiteral("c.dzt"));
        Open(a);
    }
    // The open command ("열기"); with a scan shown it asks whether to open in
    // a new window, and the answer is No.
    void Open(const QString &path)
    {
        if (w.ScanLoaded == 1)
            dialogs.yesNo.push_back(false);
        dialogs.openFiles.push_back({path});
        QTest::mouseClick(w.AdvGlowButton20, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(w.LabelFN->Hint(), path);
    }
    // Zone-gain mode on and a press on the handle of point 1: the value
    // field shows that point's typed gain.
    void EditPointOne()
    {
        QTest::mouseClick(w.btnGugan, Qt::LeftButton);
        ASSERT_TRUE(w.btnGugan->Down());
        const int y = static_cast<int>(MainZoneGain->boundary[1] * w.PaintScope->height() / MainScan->depthEnd);
        QTest::mouseClick(w.PaintScope, Qt::LeftButton, {}, QPoint(w.PaintScope->width() / 2, y));
        ASSERT_TRUE(w.Edit1->isVisibleTo(&w));
    }
    // Where the value field stands, in the coordinates of the screen picture.
    QRect FieldInPicture() const { return QRect(w.Edit1->mapTo(w.Panel1, QPoint(0, 0)), w.Edit1->size()); }
};

// Mean difference per colour channel of two pictures over a rectangle.
double MeanDifference(const QImage &one, const QImage &other, const QRect &area)
{
    const QImage p = one.convertToFormat(QImage::Format_RGB32);
    const QImage q = other.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, n += 3) {
            const QRgb u = p.pixel(x, y), v = q.pixel(x, y);
            sum += std::abs(qRed(u) - qRed(v)) + std::abs(qGreen(u) - qGreen(v)) + std::abs(qBlue(u) - qBlue(v));
        }
    return n ? sum / n : 0;
}

// ---- the zone-gain value field

TEST(ZoneGainField, OpeningSwitchesZoneGainsOffAndHidesTheField)
{
    ThreeScans s;
    s.EditPointOne();
    s.Open(s.b);
    EXPECT_FALSE(s.w.btnGugan->Down());
    EXPECT_FALSE(s.w.Edit1->isVisibleTo(&s.w));
    EXPECT_EQ(s.w.Edit1->Tag, -1);
    // The new scan has no zone gains of its own.
    EXPECT_EQ(MainZoneGain->count, 0);
}

TEST(ZoneGainField, BatchScreenPicturesDoNotShowIt)
{
    ThreeScans s;
    TF1 &w = s.w;
    QTest::mouseClick(w.AdvGlowButton3, Qt::LeftButton);  // the file list
    s.dialogs.openFiles.push_back({s.b, s.c});
    QTest::mouseClick(w.AdvGlowButton4, Qt::LeftButton);
    QApplication::processEvents();
    const QImage withoutField = w.Panel1->grab().toImage();
    s.EditPointOne();
    const QRect field = s.FieldInPicture();

    w.MenuItem6->trigger();  // screen pictures of the listed files
    ASSERT_EQ(w.GridFiles->Cell(0, 1), QStringLiteral("0"));
    const QStringList folders = QDir(s.dir.Path(QString())).entryList({QStringLiteral("JPG_S_*")}, QDir::Dirs);
    ASSERT_EQ(folders.size(), 1);
    const QImage picture(QDir(s.dir.Path(folders[0])).filePath(QStringLiteral("b.JPG")));
    ASSERT_EQ(picture.size(), withoutField.size());
    EXPECT_LT(MeanDifference(picture, withoutField, field), 8.0);
    EXPECT_FALSE(w.Edit1->isVisibleTo(&w));
}

}  // namespace

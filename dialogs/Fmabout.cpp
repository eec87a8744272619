/*
 * Assembles the about box on the borderless dialog: a generated picture fills the panel below the
 * caption bar, the version label is drawn over it, and three buttons either close the box or open
 * the help document. FormCreate runs at the end of the constructor, once lblBuild exists, to write
 * the version. The help path is formed from the program folder given to the constructor.
 */
#include "dialogs/Fmabout.h"

#include "dialogs/DialogControls.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>

TFAbout *FAbout = nullptr;

TFAbout::TFAbout(QWidget *owner, const QString &programDir)
    : BorderlessDialog(owner, QStringLiteral("FAbout"), QStringLiteral("정보"), 552, 410), programDir_(programDir)
{
    QWidget *p = AdvPanel1;
    // For the 404-pixel panel this is 404 - 30 - 1 = 373, and at width 546 - 2 = 544 from (1, 30)
    // the picture leaves the panel's 1-pixel border showing.
    const int pictureHeight = p->height() - kCaptionBarHeight - 1;
    AdvReflectionImage1 = PlaceAt(new QLabel(p), 1, kCaptionBarHeight, p->width() - 2, pictureHeight);
    AdvReflectionImage1->setPixmap(AboutPicture(AdvReflectionImage1->width(), AdvReflectionImage1->height()));
    const QFont verdana = Fonts::Design(QStringLiteral("Verdana"), 13, true);
    Label1 = new TextLabel(QStringLiteral("ver."), p);
    lblBuild = new TextLabel(QString(), p);
    for (TextLabel *label : {Label1, lblBuild}) {
        label->setFont(verdana);
        // A transparent background lets both labels sit on the picture.
        label->setStyleSheet(QStringLiteral("color:white;background:transparent"));
    }
    PlaceAt(Label1, 24, 250);
    PlaceAt(lblBuild, 59, 250, 120, 18);
    // At x = 546 - 34 = 512 and 28 pixels high, the close button stays inside the caption bar's
    // top-right corner.
    AdvGlowButton4 = PlaceAt(ResultButton(QStringLiteral("X"), p, this, QDialog::Rejected), p->width() - 34, 1, 33, 28);
    AdvGlowButton2 = PlaceAt(ResultButton(QStringLiteral("닫 기"), p, this, QDialog::Rejected), 477, 376, 60, 24);
    // A plain button, not ResultButton, so opening help leaves the box open.
    AdvGlowButton26 = PlaceAt(new GlowButton(QStringLiteral("도움말"), p), 24, 376, 60, 24);
    AdvGlowButton26->setAutoDefault(false);
    connect(AdvGlowButton26, &QPushButton::clicked, this, [this] { AdvGlowButton26Click(AdvGlowButton26); });
    FormCreate(this);
}

void TFAbout::FormCreate(QObject *) { lblBuild->SetCaption(QString::fromLatin1(kVersion)); }

void TFAbout::AdvGlowButton2Click(QObject *) { reject(); }

void TFAbout::AdvGlowButton26Click(QObject *)
{
    Dialogs &dialogs = Dialogs::Current();
    // E.g. programDir "C:/Quarvex" gives "C:\Quarvex\Quarvex.pdf" on Windows.
    const QString path = QDir::toNativeSeparators(programDir_ + QLatin1Char('/') + QString::fromLatin1(kHelpDocument));
    // With no viewer on the desktop the operator can still open it by hand.
    if (!dialogs.OpenDocument(path))
        dialogs.ShowMessage(QStringLiteral("도움말 파일을 열 수 없습니다.\n\n위치:\n") + path);
}

// Our own picture: a dark radargram-like gradient with the program's name.
QPixmap TFAbout::AboutPicture(int width, int height)
{
    QPixmap picture(width, height);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(20, 40, 70));
    sky.setColorAt(1, QColor(5, 10, 20));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(QColor(90, 140, 200, 120));
    // Faint lines every 22 pixels from y = 40, each falling 6 pixels across the full width.
    for (int y = 40; y < height; y += 22)
        painter.drawLine(0, y, width, y + 6);
    painter.setPen(Qt::white);
    painter.setFont(Fonts::Design(QStringLiteral("Verdana"), 40, true));
    // The name is inset 24 pixels from both sides, in a band from y 60 to 140.
    painter.drawText(QRect(24, 60, width - 48, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quarvex"));
    return picture;
}

/*
 * Colour-scheme picker: one list row for each entry of kSchemes, with an icon strip drawn by
 * SchemeStrip through ColorMap and the scheme number kept in the item's data. The list's Tag holds
 * the chosen position: FormShow selects it on every show, a click updates it, and a double click
 * stores it and accepts the dialog. The two buttons below end the dialog with Rejected or
 * Accepted.
 */
#include "dialogs/Fmcolor.h"

#include "dialogs/DialogControls.h"
#include "view/ColorMap.h"

TFSelCol *FSelCol = nullptr;

TFSelCol::TFSelCol(QWidget *owner) : BorderlessDialog(owner, QStringLiteral("FSelCol"), QString(), 239, 200)
{
    AdvSmoothImageListBox1 = new ImageListBox(AdvPanel1);
    // The list covers the whole 233 x 194 panel; the buttons created afterwards lie above it at y
    // = 152.
    AdvSmoothImageListBox1->setGeometry(0, 0, AdvPanel1->width(), AdvPanel1->height());
    AdvSmoothImageListBox1->setIconSize(QSize(200, 10));
    // Four rows of 20 pixels fit without scrolling.
    AdvSmoothImageListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvSmoothImageListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int scheme : kSchemes) {
        auto *entry = new QListWidgetItem(QIcon(QPixmap::fromImage(SchemeStrip(scheme))), QString());
        entry->setData(Qt::UserRole, scheme);
        entry->setSizeHint(QSize(210, 20));
        AdvSmoothImageListBox1->addItem(entry);
    }
    Button4 = PlaceAt(ResultButton(QStringLiteral("취소"), AdvPanel1, this, QDialog::Rejected), 18, 152, 75, 25);
    Button3 = PlaceAt(ResultButton(QStringLiteral("선택"), AdvPanel1, this, QDialog::Accepted), 138, 152, 75, 25);
    connect(AdvSmoothImageListBox1, &ImageListBox::ItemClick, this,
            [this](int p) { AdvSmoothImageListBox1ItemClick(AdvSmoothImageListBox1, p); });
    connect(AdvSmoothImageListBox1, &ImageListBox::ItemDblClick, this,
            [this](int p) { AdvSmoothImageListBox1ItemDblClick(AdvSmoothImageListBox1, p); });
}

QImage TFSelCol::SchemeStrip(int scheme)
{
    ColorMap map;
    map.SetScheme(scheme);
    QImage strip(200, 10, QImage::Format_RGB32);
    strip.fill(Qt::white);
    // A scheme with no stops leaves the strip plain white.
    if (map.stops.size() == 0)
        return strip;
    const float first = map.stops[0].position;
    const float last = map.stops[map.stops.size() - 1].position;
    auto *row = reinterpret_cast<QRgb *>(strip.scanLine(0));
    for (int x = 0; x < strip.width(); ++x) {
        float r = 255, g = 255, b = 255;
        // Positions run evenly from the first stop to the last: x = 0 takes the first and x = 199
        // the last, so with stops at 0 and 1, x = 100 samples 100 / 199, about 0.503.
        map.Lookup(first + (last - first) * static_cast<float>(x) / (strip.width() - 1), r, g, b);
        row[x] = qRgb(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
    }
    // The colour depends on x alone, so rows 1 to 9 copy row 0.
    for (int y = 1; y < strip.height(); ++y)
        std::copy(row, row + strip.width(), reinterpret_cast<QRgb *>(strip.scanLine(y)));
    return strip;
}

void TFSelCol::showEvent(QShowEvent *event)
{
    // The stored selection is restored before the base class shows the dialog.
    FormShow(this);
    BorderlessDialog::showEvent(event);
}

void TFSelCol::FormShow(QObject *) { AdvSmoothImageListBox1->SelectItem(AdvSmoothImageListBox1->Tag); }

void TFSelCol::AdvSmoothImageListBox1ItemClick(QObject *, int ItemIndex)
{
    // A negative index, a click on no item, keeps the previous Tag, and reselecting puts the
    // highlight back on it.
    if (ItemIndex >= 0)
        AdvSmoothImageListBox1->Tag = ItemIndex;
    AdvSmoothImageListBox1->SelectItem(AdvSmoothImageListBox1->Tag);
}

void TFSelCol::AdvSmoothImageListBox1ItemDblClick(QObject *, int ItemIndex)
{
    // Position 0 was stored by the click that began the double click.
    if (ItemIndex > 0) {
        AdvSmoothImageListBox1->Tag = ItemIndex;
        AdvSmoothImageListBox1->SelectItem(ItemIndex);
    }
    // Accepts even when the index was 0 or negative; Tag then holds the position the earlier click
    // stored.
    done(QDialog::Accepted);
}

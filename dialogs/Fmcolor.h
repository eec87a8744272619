#pragma once

#include "dialogs/BorderlessDialog.h"
#include "platform/Controls.h"
#include "platform/ImageListBox.h"

// The colour-scheme picker: four schemes, each shown as a strip of its
// colours. The list's Tag is the position of the selected item.
class TFSelCol : public BorderlessDialog {
    Q_OBJECT
public:
    // The scheme numbers of the list positions 0 to 3.
    static constexpr int kSchemes[4] = {1, 17, 22, 30};

    explicit TFSelCol(QWidget *owner);

    ImageListBox *AdvSmoothImageListBox1;
    GlowButton *Button3, *Button4;

    void FormShow(QObject *Sender);
    void AdvSmoothImageListBox1ItemClick(QObject *Sender, int ItemIndex);
    void AdvSmoothImageListBox1ItemDblClick(QObject *Sender, int ItemIndex);

    // The strip of a scheme: 200 x 10 pixels from its first colour on the
    // left to its last on the right.
    static QImage SchemeStrip(int scheme);

protected:
    void showEvent(QShowEvent *event) override;
};

// The colour-scheme picker while it is open; null otherwise.
extern TFSelCol *FSelCol;

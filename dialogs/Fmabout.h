#pragma once

#include "dialogs/BorderlessDialog.h"
#include "platform/Controls.h"

#include <QLabel>

// "정보": the about picture, the version number and the help document.
class TFAbout : public BorderlessDialog {
    Q_OBJECT
public:
    static constexpr const char *kVersion = "1.6.0.4";
    static constexpr const char *kHelpDocument = "Quarvex.pdf";

    // programDir: the folder of the program file, without a trailing separator.
    TFAbout(QWidget *owner, const QString &programDir);

    QLabel *AdvReflectionImage1;
    TextLabel *Label1, *lblBuild;
    GlowButton *AdvGlowButton4, *AdvGlowButton2, *AdvGlowButton26;

    void FormCreate(QObject *Sender);
    void AdvGlowButton2Click(QObject *Sender);
    // Opens programDir/Quarvex.pdf with the desktop; when the desktop cannot
    // open it, a message names where it is.
    void AdvGlowButton26Click(QObject *Sender);

private:
    static QPixmap AboutPicture(int width, int height);
    QString programDir_;
};

// The about box while it is open; null otherwise.
extern TFAbout *FAbout;

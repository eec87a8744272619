/*
 * Shared dialog pieces: buttons that end a dialog's modal loop with a given result, the 굴림 design
 * font, and two validation message texts.
 */
#include "dialogs/DialogControls.h"

#include "platform/Fonts.h"

GlowButton *ResultButton(const QString &caption, QWidget *parent, QDialog *dialog, int result)
{
    auto *button = new GlowButton(caption, parent);
    // So the button never becomes the dialog's default and Enter in an edit is not sent to it.
    button->setAutoDefault(false);
    button->setStyleSheet(QStringLiteral("QPushButton{color:white;background:#404040;border:1px solid #202020}"
                                         "QPushButton:hover{background:#606060}"));
    // OK goes through accept(), so that a dialog can refuse values it cannot take.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, result] {
        // Any other result, such as Rejected, ends the loop directly with that code.
        if (result == QDialog::Accepted)
            dialog->accept();
        else
            dialog->done(result);
    });
    return button;
}

QFont DialogGulim(int pixels, bool bold) { return Fonts::Design(QStringLiteral("굴림"), pixels, bold); }

QString NotANumberMessage() { return QStringLiteral("숫자를 입력하세요."); }
QString StartNotBelowEndMessage() { return QStringLiteral("시작위치가 종료위치보다 작아야 합니다."); }

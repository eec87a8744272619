// Handlers of the main window whose work is not written yet: each is bound to
// its control and does nothing so far.
#include "app/Fm1.h"

#include "view/HeaderGrid.h"

#include <QKeyEvent>

void TF1::GridHExpandNode(QObject *, int) { FitHeaderGridHeight(*this); }
void TF1::GridHContractNode(QObject *, int) { FitHeaderGridHeight(*this); }

void TF1::ApplicationEvents1Idle(QObject *, bool &) {}

void TF1::AdvGlowButton1Click(QObject *) {}
void TF1::btnURATEClick(QObject *) {}
void TF1::btnGainClick(QObject *) {}
void TF1::AdvGlowButton2Click(QObject *) {}
void TF1::ComboBox1Select(QObject *) {}
void TF1::ComboBox1CloseUp(QObject *) {}
void TF1::AdvGlowButton14Click(QObject *) {}
void TF1::GridFilesDblClickCell(QObject *, int, int) {}
void TF1::Label1Click(QObject *) {}
void TF1::N12Click(QObject *) {}
void TF1::N14Click(QObject *) {}
void TF1::N23Click(QObject *) {}
void TF1::MenuItem4Click(QObject *) {}
void TF1::MenuItem5Click(QObject *) {}
void TF1::MenuItem6Click(QObject *) {}
void TF1::MenuItem10Click(QObject *) {}

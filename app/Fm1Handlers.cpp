// Handlers of the main window whose work is not written yet: each is bound to
// its control and does nothing so far.
#include "app/Fm1.h"

#include "view/HeaderGrid.h"

#include <QKeyEvent>

void TF1::GridHExpandNode(QObject *, int) { FitHeaderGridHeight(*this); }
void TF1::GridHContractNode(QObject *, int) { FitHeaderGridHeight(*this); }

void TF1::GridFilesDblClickCell(QObject *, int, int) {}
void TF1::MenuItem4Click(QObject *) {}
void TF1::MenuItem5Click(QObject *) {}
void TF1::MenuItem6Click(QObject *) {}
void TF1::MenuItem10Click(QObject *) {}

// Handlers of the main window whose work is not written yet: each is bound to
// its control and does nothing so far.
#include "app/Fm1.h"

#include "view/HeaderGrid.h"

#include <QKeyEvent>

void TF1::GridHExpandNode(QObject *, int) { FitHeaderGridHeight(*this); }
void TF1::GridHContractNode(QObject *, int) { FitHeaderGridHeight(*this); }

void TF1::LabelFNDblClick(QObject *) {}
void TF1::btnGuganClick(QObject *) {}
void TF1::ComboBox2Select(QObject *) {}
void TF1::btnLRConvClick(QObject *) {}
void TF1::GridFilesDblClickCell(QObject *, int, int) {}
void TF1::AdvGroupBox1DblClick(QObject *) {}
void TF1::AdvTrackBar1Change(QObject *) {}
void TF1::PaintScopeMouseDown(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TF1::PaintScopeMouseMove(QObject *, Qt::KeyboardModifiers, int, int) {}
void TF1::PaintScopeMouseUp(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TF1::PaintScopeMouseEnter(QObject *) {}
void TF1::PaintScopeMouseLeave(QObject *) {}
void TF1::ScrollBox1Resize(QObject *) {}
void TF1::Edit1Change(QObject *) {}
void TF1::Edit1KeyDown(QObject *, int &, Qt::KeyboardModifiers) {}
void TF1::N24Click(QObject *) {}
void TF1::N16Click(QObject *) {}
void TF1::MenuItem4Click(QObject *) {}
void TF1::MenuItem5Click(QObject *) {}
void TF1::MenuItem6Click(QObject *) {}
void TF1::MenuItem10Click(QObject *) {}

// Handlers of the main window whose work is not written yet: each is bound to
// its control and does nothing so far.
#include "app/Fm1.h"

#include "view/HeaderGrid.h"

#include <QKeyEvent>

void TF1::GridHExpandNode(QObject *, int) { FitHeaderGridHeight(*this); }
void TF1::GridHContractNode(QObject *, int) { FitHeaderGridHeight(*this); }

void TF1::ApplicationEvents1Idle(QObject *, bool &) {}

void TF1::AdvGlowButton1Click(QObject *) {}
void TF1::LabelFNDblClick(QObject *) {}
void TF1::btnGuganClick(QObject *) {}
void TF1::ComboBox2Select(QObject *) {}
void TF1::btnLRConvClick(QObject *) {}
void TF1::btnURATEClick(QObject *) {}
void TF1::btnGainClick(QObject *) {}
void TF1::AdvGlowButton2Click(QObject *) {}
void TF1::ComboBox1Select(QObject *) {}
void TF1::ComboBox1CloseUp(QObject *) {}
void TF1::AdvGlowButton14Click(QObject *) {}
void TF1::AdvGroupBox1DblClick(QObject *) {}
void TF1::AdvTrackBar1Change(QObject *) {}
void TF1::Label1Click(QObject *) {}
void TF1::PaintScopeMouseDown(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TF1::PaintScopeMouseMove(QObject *, Qt::KeyboardModifiers, int, int) {}
void TF1::PaintScopeMouseUp(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TF1::PaintScopeMouseEnter(QObject *) {}
void TF1::PaintScopeMouseLeave(QObject *) {}
void TF1::ScrollBox1Resize(QObject *) {}
void TF1::Edit1Change(QObject *) {}
void TF1::Edit1KeyDown(QObject *, int &, Qt::KeyboardModifiers) {}
void TF1::N24Click(QObject *) {}
void TF1::N12Click(QObject *) {}
void TF1::N14Click(QObject *) {}
void TF1::N23Click(QObject *) {}
void TF1::N16Click(QObject *) {}

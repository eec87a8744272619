// Handlers of the header grid's collapsible groups: the grid keeps its height
// fitted to the rows it shows.
#include "app/Fm1.h"

#include "view/HeaderGrid.h"

void TF1::GridHExpandNode(QObject *, int) { FitHeaderGridHeight(*this); }
void TF1::GridHContractNode(QObject *, int) { FitHeaderGridHeight(*this); }


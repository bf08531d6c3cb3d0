// The dialog model: dialogs of numbered elements, their fades and the open-dialog stack.
#include "framework/qlxapp.h"

void TQLXApplication::StepDialogFades() {}

bool TQLXApplication::ActiveDialogVisible() const { return false; }

void TQLXApplication::FitDialogsToAspect(bool, bool, bool) {}

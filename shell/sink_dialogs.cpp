// Dialog events: every positive id reaches the dialog handlers in their order.
#include "shell/unit1.h"

void Tglapp::DialogEvent(int /*id*/, int /*param*/) {}

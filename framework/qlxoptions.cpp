// The framework's option files.
#include "framework/qlxapp.h"

void TQLXApplication::LoadOptionFiles() {}
void TQLXApplication::SaveOptionFiles() {}

// Textures and fonts of the framework.
#include "framework/qlxapp.h"

void TQLXApplication::LoadFonts() {}
void TQLXApplication::LoadSurfaces() {}
void TQLXApplication::LoadFrameworkTextures() {}

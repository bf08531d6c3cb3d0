// The GL counters of the ordinary tablepng: nothing counts, and the profile prints no counts.
#include "tools/glcount.h"

TGLCount GLCount;

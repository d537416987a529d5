// Compiled as part of the data layer: the shell sits above it, so this
// include must not be found.
#include "shell/startup.h"

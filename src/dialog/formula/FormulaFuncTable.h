// The formula language's built-in functions as the user sees them: 13 categories, each
// followed by its functions (caption "NAME(ARGS)---explanation" and a help text). Handed to
// the formula text box at start-up and shown by the function chooser.
#pragma once

#include "ctrlpack/RichEditFormular.h"

int GetDataFuncCount();
const dataFunc* GetDataFunc();

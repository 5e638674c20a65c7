// The program-wide font factory.
#include "ctrlpack/FontFactory.h"

CFontFactory gFontFactory;

// The line-5 program's start-up additions.
#pragma once

// The skinned windows read their layouts and images from the program's zip resource
// ("ZIPRES" 2601); without it they keep the skin folder. Returns 1.
int InitSkinResources();

// Small questions about the main frame that views ask without its whole interface.
#pragma once

class CNewMenu;

// Whether a page of the main frame is being read from its file: views leave their activation
// alone meanwhile. False without a main frame.
bool IsMainFrameLoadingPage();

// Gives the menu the images of the common menu commands (bitmap 601), which every context
// menu loads.
void LoadCommonMenuImages(CNewMenu& Menu);

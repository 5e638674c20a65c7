// The center manager the statistics windows read from: the main frame's, else the
// application document's; null before login.
#pragma once

class CAbsCenterManager;

CAbsCenterManager* StatCenterManager();

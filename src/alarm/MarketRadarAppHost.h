// Gives the program's market radar engine its view of the logged-in program.
#pragma once

constexpr unsigned kMarketRadarListCmd = 46021;   // shows the radar list
constexpr unsigned kMarketRadarAlarmCmd = 46022;  // new hits: the sound, maybe the list

void InstallMarketRadarAppHost();

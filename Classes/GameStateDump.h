#pragma once
// The game state and the three settings in every scene dump ("game" and "settings" sections), so that
// scripted runs and tests can see what the kitchens handed over without reading pixels.

void registerGameStateDump();

/*
 * Constant initialisers, so these values hold before dynamic initialisation in other files runs.
 */
#include "game/shell/class_statics.h"

GameScene* GameScene_pGame = nullptr;
eButcher* eButcher_m_eButcher = nullptr;
ShopScene* ShopScene_gthis = nullptr;
int* LevelScene_worldsuit = nullptr;
std::atomic<int> StartScene_loadprocess{1};

// The game layer's share of a session (see GameContext.h). Its members are destroyed here, where
// every manager type is complete.
#include "GameContext.h"

#include "DataSaveMgr.h"
#include "HotFix/UI/HomePageMgr.h"
#include "Mgr/AudioMgr.h"
#include "Mgr/DataMgr.h"
#include "Mgr/ResMgr.h"
#include "Mgr/TipsMgr.h"
#include "Mgr/UIMgr.h"

GameContext::GameContext() = default;

GameContext::~GameContext() = default;

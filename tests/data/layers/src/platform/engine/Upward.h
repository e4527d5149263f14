#pragma once
#include "game/core/GameManager.h"
#include "Local.h"
#include <btBulletDynamicsCommon.h>

#pragma once
#include "Local.h"
#include "game/core/GameManager.h"
#include <btBulletDynamicsCommon.h>

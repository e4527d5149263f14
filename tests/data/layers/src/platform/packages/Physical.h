#pragma once
#include "platform/engine/objects/Component.h"
#include <btBulletDynamicsCommon.h>

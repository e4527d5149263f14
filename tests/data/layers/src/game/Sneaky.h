#pragma once
#include "platform/packages/car/CarController.h"
#include "platform/render/Renderer.h"
#include <SDL.h>

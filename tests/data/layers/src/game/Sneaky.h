#pragma once
#include "platform/render/Renderer.h"
#include "platform/packages/car/CarController.h"
#include <SDL.h>

/*
 * Fetches the car package's two services from the current world on each call, keeping no reference
 * to either.
 */
#include "platform/packages/car/CarSceneManager.h"

#include "platform/packages/car/CarController.h"
#include "platform/packages/car/CarSettings.h"

namespace packages {

CarSceneManager& CarSceneManager::Current() { return engine::World::Current().Service<CarSceneManager>(); }
CarSettings& CarSettings::Current() { return engine::World::Current().Service<CarSettings>(); }

}  // namespace packages

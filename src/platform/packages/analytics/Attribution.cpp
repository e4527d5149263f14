/*
 * Turns one ad revenue report into an "ad_revenue" event under the service name "attribution" and
 * hands it to RecordEvent, which stores and traces it. The service holds no state of its own, so
 * its calls need no set order.
 */
#include "platform/packages/analytics/Attribution.h"

#include "platform/packages/analytics/EventRecord.h"

namespace packages {

const char* MediationNetworkName(MediationNetwork network) {
  return network == MediationNetwork::SimulatedAdNetwork ? "simulated-ad-network" : "custom";
}

AttributionService::AttributionService(engine::World&) {}

AttributionService& AttributionService::Current() { return engine::World::Current().Service<AttributionService>(); }

void AttributionService::LogAdRevenue(const std::string& monetizationNetwork, MediationNetwork mediationNetwork,
                                      double revenue, const std::string& currency,
                                      const std::vector<std::pair<std::string, std::string>>& additional) {
  // A list of [key, value] pairs, unlike an object, keeps the caller's order and lets a key appear
  // twice.
  engine::Json extra = engine::Json::array();
  for (const auto& [key, value] : additional) extra.push_back({key, value});
  RecordEvent("attribution", "ad_revenue",
              {{"monetizationNetwork", monetizationNetwork},
               {"mediationNetwork", MediationNetworkName(mediationNetwork)},
               {"revenue", revenue},
               {"currency", currency},
               {"additional", std::move(extra)}});
}

}  // namespace packages

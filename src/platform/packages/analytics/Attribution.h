#pragma once
// The attribution service, simulated: ad revenue reports, recorded durably
// (engine::EventStore) and traced as kind "event".
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/objects/World.h"

namespace packages {

/// Mediation platforms the attribution service knows by kind.
enum class MediationNetwork { Custom, SimulatedAdNetwork };
const char* MediationNetworkName(MediationNetwork network);

class AttributionService : public engine::WorldService {
 public:
  explicit AttributionService(engine::World& world);
  static AttributionService& Current();

  /// `additional` keeps its order in the record.
  void LogAdRevenue(const std::string& monetizationNetwork, MediationNetwork mediationNetwork, double revenue,
                    const std::string& currency, const std::vector<std::pair<std::string, std::string>>& additional);
};

}  // namespace packages

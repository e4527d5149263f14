#include "game/core/StoredBalance.h"

#include <algorithm>
#include <climits>

#include "platform/engine/storage/Prefs.h"

namespace game {

int SaturatingSum(long long balance, long long amount) {
  // both operands are ints, so their sum cannot overflow a long long
  return static_cast<int>(std::clamp<long long>(balance + amount, INT_MIN, INT_MAX));
}

int ReadStoredBalance(std::string_view key) { return std::max(0, engine::Prefs::GetInt(key, 0)); }

int AddToStoredBalance(std::string_view key, int amount) {
  const int balance = std::max(0, SaturatingSum(ReadStoredBalance(key), amount));
  engine::Prefs::SetInt(key, balance);
  return balance;
}

}  // namespace game

#pragma once
// Coin and cash balances kept in the preference store. They are ints on disk and on screen; a
// sum that would leave the range of int stops at its limit instead of wrapping round.
#include <string_view>

namespace game {

/// `balance + amount`, held within the range of int.
int SaturatingSum(long long balance, long long amount);

/// Adds `amount` (may be negative) to the integer stored under `key` (0 when absent) and stores
/// the saturated result; returns it.
int AddToStoredBalance(std::string_view key, int amount);

}  // namespace game

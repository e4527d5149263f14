#pragma once
// Coin and cash balances kept in the preference store. They are ints on disk and on screen; a
// sum that would leave the range of int stops at its limit instead of wrapping round.
#include <string_view>

namespace game {

/// `balance + amount`, held within the range of int.
int SaturatingSum(long long balance, long long amount);

/// The balance stored under `key`: 0 when absent, and 0 for a negative value (no balance of the
/// game goes below 0; the next write mends the stored one).
int ReadStoredBalance(std::string_view key);

/// Adds `amount` (may be negative) to the balance under `key` and stores the result, held
/// between 0 and the largest int; returns it.
int AddToStoredBalance(std::string_view key, int amount);

}  // namespace game

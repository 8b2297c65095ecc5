#pragma once
// What end-to-end purchase tests compare: the transactions the player paid for (the device's
// App Store receipt), those the publisher simulator credited, and the orders the game was told
// were verified; and the game-script lines such tests play.
// Thread-safety: plain functions; call them while the app does not run.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Value.h"

#include "tests/host/SarvendelAppRun.h"
#include "tests/support/PublisherSim.h"

// The transactions of the device's App Store receipt.
std::set<std::string> paidTransactions(const SarvendelAppRun& app);
// The transactions of the orders the simulator verified; each order counted once.
std::multiset<std::string> creditedTransactions(const PublisherSim& sim);
// The purchase summaries of the 3101 messages of the last run's transcript, in order.
std::vector<platform::Value> verifiedSummaries(const SarvendelAppRun& app);
// Expects `paidCount` transactions in the receipt, each credited by the simulator exactly once
// (no transaction pays for two orders).
void expectEveryPaymentCreditedOnce(const SarvendelAppRun& app, const PublisherSim& sim,
                                    size_t paidCount);
// How many 3101 messages of the last run's transcript named each SDK order id.
std::map<std::string, int> verifiedOrders(const SarvendelAppRun& app);
// Waits until the device's App Store ledger of unfinished transactions holds `text` (true), or
// `boundSeconds` passed (false).
bool waitForAppStoreLedger(const SarvendelAppRun& app, const std::string& text, double boundSeconds);

// Game-script lines: a guest sign-in with its account login, waiting for both.
std::string signInLines();
// Game-script line: a purchase of gems_60 under the game's order id `appOrderID`.
std::string payLine(const std::string& appOrderID);

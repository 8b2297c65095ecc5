#pragma once
// Runs the main loop in tests instead of sleeping.

#include <functional>

// Runs main-loop tasks on the calling thread (binding the loop to it if unbound) until
// `condition()` holds or `realSecondsBound` of real time pass; returns condition().
bool pumpUntil(const std::function<bool()>& condition, double realSecondsBound = 5);

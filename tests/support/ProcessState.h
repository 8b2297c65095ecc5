#pragma once
// The one reset of the process-lifetime state that cases leave behind: the sign-in channels and
// Sign in with Apple, the push, consent and Firebase channels, the reports, the kits (Facebook's
// included), Game Center's player, the App Store's scripting and the order store, each as in a
// fresh process.
// Every fixture calls it before and after its case, on the test thread, with no work of the
// case still under way.

void resetProcessSingletons();

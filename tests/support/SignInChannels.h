#pragma once
// The sign-in channels (Facebook, VK, Twitter, LINE) and their kits as in a fresh process.
// Call it on the test thread, with no sign-in under way.

void resetSignInChannels();

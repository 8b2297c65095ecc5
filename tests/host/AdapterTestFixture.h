#pragma once
// Fixture for the bridge adapter: a fresh device (user defaults), the manual clock on the main
// loop, the adapter and dispatcher registered by name, a recording facade in place of the SDK
// and a capture of every message the loader hands the game.

#include <memory>

#include "host/AdapterClass.h"
#include "host/BridgeClasses.h"
#include "host/ZQSDKAdapter.h"
#include "tests/host/GameMessageCapture.h"
#include "tests/host/RecordingAdapterFacade.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/TestDevice.h"

class AdapterTestFixture : public ManualClockTest {
 protected:
  AdapterTestFixture() {
    registerBridgeClasses();
    registerAdapterClass();
    ZQSDKAdapter::setFacadeForTesting(facade_);
  }
  ~AdapterTestFixture() override { ZQSDKAdapter::setFacadeForTesting(nullptr); }

  TestDevice device_;
  std::shared_ptr<RecordingAdapterFacade> facade_ = std::make_shared<RecordingAdapterFacade>();
  GameMessageCapture game_;
};

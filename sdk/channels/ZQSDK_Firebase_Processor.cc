#include "sdk/channels/ZQSDK_Firebase_Processor.h"

#include <atomic>
#include <exception>

#include "kits/FirebaseApp.h"
#include "platform/base/Format.h"
#include "platform/base/Mutex.h"
#include "sdk/core/ZQSDK_Tool.h"

namespace {

std::atomic<bool> g_firebaseInitStatus{false};
// Serialises starts, so that two first starts on different threads configure the client once.
platform::Mutex g_startMutex;

constexpr char kServicePropertyListMissing[] =
    "GoogleService-Info配置信息丢失，请检查是否有集成到项目中";

void succeed(const ZQSDK_Firebase_Processor::SucBlock& block, const std::string& message) {
  if (block) block(message);
}

void fail(const ZQSDK_Firebase_Processor::FailBlock& block, int64_t code,
          const std::string& message) {
  if (block) block(code, message);
}

}  // namespace

void ZQSDK_Firebase_Processor::initFirebaseSDK(const SucBlock& sucBlock,
                                               const FailBlock& failBlock) {
  platform::MutexLock lock(g_startMutex);
  if (g_firebaseInitStatus.load()) {
    lock.unlock();
    succeed(sucBlock, "已初始化完成");
    return;
  }
  if (ZQSDK_Tool::getPlistDicWithPlistName(kits::FirebaseApp::kServicePropertyListName)
          .isAbsent()) {
    lock.unlock();
    fail(failBlock, kErrorNoServicePropertyList, kServicePropertyListMissing);
    return;
  }
  kits::FirebaseApp& client = kits::FirebaseApp::shared();
  client.setCrashCollectionEnabled(true);
  try {
    client.configure();
  } catch (const std::exception&) {
    // The client could not read the list after all (it vanished or was damaged meanwhile).
    lock.unlock();
    fail(failBlock, kErrorNoServicePropertyList, kServicePropertyListMissing);
    return;
  }
  g_firebaseInitStatus.store(true);
  lock.unlock();
  succeed(sucBlock, "初始化成功");
}

void ZQSDK_Firebase_Processor::eventReport_customEvent(const platform::Value& event,
                                                       const platform::Value& info_dic,
                                                       const SucBlock& sucBlock,
                                                       const FailBlock& failBlock) {
  if (!g_firebaseInitStatus.load()) {
    fail(failBlock, kErrorNotStarted, "firebase未初始化");
    return;
  }
  const platform::Dictionary* parameters = info_dic.dictionary();
  if (parameters == nullptr) {
    fail(failBlock, kErrorEventRefused,
         platform::format("Firebase 自定义事件%@上报失败,reason：数据格式有问题", event));
    return;
  }
  try {
    kits::FirebaseApp::shared().logEvent(event, *parameters);
  } catch (const std::exception& e) {
    fail(failBlock, kErrorEventRefused,
         platform::format("Firebase 自定义事件%@上报失败,reason：%@", event, e.what()));
    return;
  }
  succeed(sucBlock, platform::format("Firebase 自定义事件%@上报成功", event));
}

bool ZQSDK_Firebase_Processor::firebaseInitStatus() { return g_firebaseInitStatus.load(); }

void ZQSDK_Firebase_Processor::resetForTesting() {
  platform::MutexLock lock(g_startMutex);
  g_firebaseInitStatus.store(false);
}

#include "platform/ui/ApplicationMain.h"

#include <map>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "platform/ui/Application.h"

namespace platform {
namespace {

struct Registry {
  Mutex mutex;
  std::map<std::string, ApplicationDelegateFactory, std::less<>> factories GUARDED_BY(mutex);
};

Registry& registry() {
  static NoDestructor<Registry> instance;
  return *instance;
}

}  // namespace

void registerApplicationDelegateClass(std::string className, ApplicationDelegateFactory factory) {
  Registry& classes = registry();
  MutexLock lock(classes.mutex);
  classes.factories[std::move(className)] = std::move(factory);
}

std::shared_ptr<ApplicationDelegate> makeApplicationDelegate(std::string_view className) {
  ApplicationDelegateFactory factory;
  {
    Registry& classes = registry();
    MutexLock lock(classes.mutex);
    auto found = classes.factories.find(className);
    if (found == classes.factories.end()) return nullptr;
    factory = found->second;
  }
  // Outside the lock: a delegate's constructor may register classes itself.
  return factory ? factory() : nullptr;
}

int applicationMain(int, char**, std::string_view principalClassName,
                    std::string_view delegateClassName) {
  if (!principalClassName.empty() && principalClassName != "UIApplication") {
    systemLog("applicationMain: unsupported principal class " + std::string(principalClassName));
    return 1;
  }
  std::shared_ptr<ApplicationDelegate> delegate = makeApplicationDelegate(delegateClassName);
  if (delegate == nullptr) {
    systemLog("applicationMain: no application delegate class " + std::string(delegateClassName));
    return 1;
  }
  return Application::shared().run(std::move(delegate));
}

}  // namespace platform

#pragma once
// A tab-bar controller: its children are the tabs; one of them is selected.
// Contract: the selection is an index into the tabs; setting new tabs keeps it when it is still
// in range, else selects the first. selectedViewController() is none without tabs.
// Thread-safety: main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform {

class TabBarController : public ViewController {
 public:
  Kind kind() const override { return Kind::kTabBar; }
  std::string className() const override { return "TabBarController"; }

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return children(); }
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);

  size_t selectedIndex() const { return selectedIndex_; }
  // An index out of range is ignored.
  void setSelectedIndex(size_t index);
  std::shared_ptr<ViewController> selectedViewController() const;

 private:
  size_t selectedIndex_ = 0;
};

}  // namespace platform

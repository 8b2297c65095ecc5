#pragma once
// A view of the screen stand-in: a node of the view tree with what the app sets on it
// (background, layout constraints, visibility). Nothing is drawn; tests read the tree.
//
// Contract:
// - Views are made with std::make_shared (they hand out shared_from_this()).
// - A view has at most one superview: adding it to another first removes it from the old one.
//   A superview holds its subviews strongly; a subview holds its superview weakly.
// - viewController() is the controller whose root view this is (the view's next responder when
//   that is a controller), none for any other view.
// Thread-safety: main thread only, like every view and view controller of the stand-in.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/LayoutConstraint.h"

namespace platform {

class ViewController;

class View : public std::enable_shared_from_this<View> {
 public:
  View() = default;
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // The class name shown in descriptions and records.
  virtual std::string className() const { return "View"; }
  // "<ClassName: 0x...>", which names this object in logs and application records.
  std::string description() const;

  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  std::shared_ptr<View> superview() const { return superview_.lock(); }
  void addSubview(std::shared_ptr<View> view);
  // Inserts at `index` (clamped to the end).
  void insertSubview(std::shared_ptr<View> view, size_t index);
  void removeFromSuperview();

  std::shared_ptr<ViewController> viewController() const { return viewController_.lock(); }

  const Color& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(Color color) { backgroundColor_ = color; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }

  bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizing_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool on) { translatesAutoresizing_ = on; }
  void addConstraint(LayoutConstraint constraint) { constraints_.push_back(std::move(constraint)); }
  const std::vector<LayoutConstraint>& constraints() const { return constraints_; }

 private:
  friend class ViewController;

  std::vector<std::shared_ptr<View>> subviews_;
  std::weak_ptr<View> superview_;
  std::weak_ptr<ViewController> viewController_;
  Color backgroundColor_{0, 0, 0, 0};
  bool hidden_ = false;
  bool translatesAutoresizing_ = true;
  std::vector<LayoutConstraint> constraints_;
};

}  // namespace platform

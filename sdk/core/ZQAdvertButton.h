#pragma once
// A banner button: an icon and an HTML text, centred over its parent view a quarter of the
// screen height above the parent's centre, which removes itself when tapped and then calls its
// handler. Without a handler a tap does nothing.
//
// Banner information: "icon" (image name in the resource bundle's image folder),
// "zq_advert_icon" (the image tried when "icon" gives none), "xml" (the text as HTML), "height"
// (points, read as an integer, absent 0).
// Thread-safety: main thread only. Made with std::make_shared, like every view.

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

class ZQAdvertButton : public platform::Button {
 public:
  using Handler = std::function<void()>;

  // The new banner, already placed on `view`.
  static std::shared_ptr<ZQAdvertButton> createWithInfo(const platform::Dictionary& info,
                                                        const std::shared_ptr<platform::View>& view,
                                                        Handler handler);

  std::string className() const override { return "ZQAdvertButton"; }

  // Builds the icon, the label and the layout, and adds the banner to fatherView().
  void setupUI(const platform::Dictionary& info);
  platform::AttributedString attributedStringWithHTMLString(const std::string& html) const;
  void buttonAction();

  std::shared_ptr<platform::View> fatherView() const { return fatherView_.lock(); }
  void setFatherView(const std::shared_ptr<platform::View>& view) { fatherView_ = view; }
  const Handler& handler() const { return handler_; }
  void setHandler(Handler handler) { handler_ = std::move(handler); }

 private:
  std::weak_ptr<platform::View> fatherView_;
  Handler handler_;
};

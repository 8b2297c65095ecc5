#pragma once
// The SDK's channel to LINE: runs a LINE login and turns its credential and profile into the
// credential dictionary that the account component posts, and hands the kit the URLs that are
// LINE's. The LINE kit needs no start.
//
// Contract:
// - A login stores its two blocks as the pending ones (o_hadleSucBlock, o_handleFailBlock) and
//   makes the shared instance the kit's delegate; the kit's answer goes to the pending blocks,
//   so a second login started before the first has answered takes both answers over.
// - Success gives the dictionary {"access_token", "user_id"} (not text; "" for missing
//   values). A kit error gives 1000001 with the error's text, which is also written to the
//   system log as "Error: <text>".
// - processOpenURL() hands the kit only URLs whose text begins with "line3rdp"
//   (case-sensitive).
// Thread-safety: main thread only; the kit answers there too.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kits/LineLogin.h"
#include "platform/base/Value.h"

class ZQSDK_Line_Processor : public kits::LineLoginDelegate,
                             public std::enable_shared_from_this<ZQSDK_Line_Processor> {
 public:
  using SucBlock = std::function<void(const platform::Dictionary& credential)>;
  using FailBlock = std::function<void(int64_t code, const std::string& message)>;

  static constexpr int64_t kErrorLogin = 1000001;

  static ZQSDK_Line_Processor& ShareInstance();

  void getLineUserInfo(const SucBlock& sucBlock, const FailBlock& failBlock);
  static void processOpenURL(const platform::Url& url, const platform::Dictionary& options);

  const SucBlock& o_hadleSucBlock() const { return o_hadleSucBlock_; }
  void setO_hadleSucBlock(SucBlock block) { o_hadleSucBlock_ = std::move(block); }
  const FailBlock& o_handleFailBlock() const { return o_handleFailBlock_; }
  void setO_handleFailBlock(FailBlock block) { o_handleFailBlock_ = std::move(block); }

  void lineLogin_didLogin(kits::LineLogin& login,
                          const std::optional<kits::LineCredential>& credential,
                          const std::optional<kits::LineProfile>& profile,
                          const std::optional<kits::KitError>& error) override;

  // Clears the pending blocks, as in a fresh process.
  static void resetForTesting();

 private:
  ZQSDK_Line_Processor() = default;

  SucBlock o_hadleSucBlock_;
  FailBlock o_handleFailBlock_;
};

#pragma once
// The request paths of the publisher's servers. A path is joined to the base of the server kind
// that serves it by NSString_ZQExtension (loginURL, payURL, traceURL, toolURL).
//
// Contract: every property always gives the same text. Server kinds: login for the account
// paths, the product list and the heartbeat (each server set's login base); pay for orders and
// their verification; trace for the reports; tools (GET) for the address lookup.
// Thread-safety: the instance is made once and immutable; callable from any thread.

#include <string>

class ZQRequestAPI {
 public:
  static const ZQRequestAPI& singleton();
  ZQRequestAPI(const ZQRequestAPI&) = delete;
  ZQRequestAPI& operator=(const ZQRequestAPI&) = delete;

  const std::string& trueLogin() const { return trueLogin_; }
  const std::string& autoLogin() const { return autoLogin_; }
  const std::string& guestLogin() const { return guestLogin_; }
  const std::string& googleLogin() const { return googleLogin_; }
  const std::string& facebookLogin() const { return facebookLogin_; }
  const std::string& vkLogin() const { return vkLogin_; }
  const std::string& appleLogin() const { return appleLogin_; }
  const std::string& twitterLogin() const { return twitterLogin_; }
  const std::string& lineLogin() const { return lineLogin_; }
  const std::string& gameCenterLogin() const { return gameCenterLogin_; }
  const std::string& accountBind() const { return accountBind_; }
  const std::string& accountUnBind() const { return accountUnBind_; }
  const std::string& userLogOut() const { return userLogOut_; }
  const std::string& cancelUserLogOut() const { return cancelUserLogOut_; }
  const std::string& getProductList() const { return getProductList_; }
  const std::string& createOrder() const { return createOrder_; }
  const std::string& createSubOrder() const { return createSubOrder_; }
  const std::string& payVerify() const { return payVerify_; }
  const std::string& sdkStepReport() const { return sdkStepReport_; }
  const std::string& gameStepReport() const { return gameStepReport_; }
  const std::string& gameErrorReport() const { return gameErrorReport_; }
  const std::string& gameAdCashReport() const { return gameAdCashReport_; }
  const std::string& activeReport() const { return activeReport_; }
  const std::string& getIPAndCountry() const { return getIPAndCountry_; }
  const std::string& getHeartbeat() const { return getHeartbeat_; }

 private:
  ZQRequestAPI() = default;

  const std::string trueLogin_ = "/api/user/login";
  const std::string autoLogin_ = "/api/user/login/autoLogin";
  const std::string guestLogin_ = "/api/user/account/guestLogin";
  const std::string googleLogin_ = "/api/user/account/googleLogin";
  const std::string facebookLogin_ = "/api/user/account/facebookLogin";
  const std::string vkLogin_ = "/api/user/account/vkLogin";
  const std::string appleLogin_ = "/api/user/account/appleLogin";
  const std::string twitterLogin_ = "/api/user/account/twitterLogin";
  const std::string lineLogin_ = "/api/user/account/lineLogin";
  const std::string gameCenterLogin_ = "/api/user/account/gameCenterLogin";
  const std::string accountBind_ = "/api/user/account/bind";
  const std::string accountUnBind_ = "/api/user/account/unBind";
  const std::string userLogOut_ = "/api/user/del";
  const std::string cancelUserLogOut_ = "/api/user/del/close";
  const std::string getProductList_ = "/api/recharge/create/getProduct";
  const std::string createOrder_ = "/api/recharge/create";
  const std::string createSubOrder_ = "/api/recharge/create/sub";
  const std::string payVerify_ = "/api/recharge/notify/apple";
  const std::string sdkStepReport_ = "/api/game_trace/sdk_step_report";
  const std::string gameStepReport_ = "/api/game_trace/step_report";
  const std::string gameErrorReport_ = "/api/game_trace/err_report";
  const std::string gameAdCashReport_ = "/api/game_trace/ad_cash";
  const std::string activeReport_ = "/api/game_trace/activate_report";
  const std::string getIPAndCountry_ = "/api/Ip";
  const std::string getHeartbeat_ = "/api/common/heartbeat";
};

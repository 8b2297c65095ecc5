#pragma once
// What the customer-support kit is told about the player and about a support screen to show,
// made with the kit's builders.
// Thread-safety: plain values; a builder belongs to one thread.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kits {

struct SupportUserConfig {
  std::string userId;
  std::string userName;
  std::string serverId;
  std::optional<std::vector<std::string>> tags;  // none: the tags are not set
};

class SupportUserConfigBuilder {
 public:
  SupportUserConfigBuilder& setUserId(std::string userId) {
    config_.userId = std::move(userId);
    return *this;
  }
  SupportUserConfigBuilder& setUserName(std::string userName) {
    config_.userName = std::move(userName);
    return *this;
  }
  SupportUserConfigBuilder& setServerId(std::string serverId) {
    config_.serverId = std::move(serverId);
    return *this;
  }
  SupportUserConfigBuilder& setUserTags(std::vector<std::string> tags) {
    config_.tags = std::move(tags);
    return *this;
  }
  SupportUserConfig build() const { return config_; }

 private:
  SupportUserConfig config_;
};

// A support screen: the entrance it opens and the welcome message shown there.
struct SupportApiConfig {
  std::string entranceId;
  std::string welcomeMessage;
};

class SupportApiConfigBuilder {
 public:
  SupportApiConfigBuilder& setEntranceId(std::string entranceId) {
    config_.entranceId = std::move(entranceId);
    return *this;
  }
  SupportApiConfigBuilder& setWelcomeMessage(std::string welcomeMessage) {
    config_.welcomeMessage = std::move(welcomeMessage);
    return *this;
  }
  SupportApiConfig build() const { return config_; }

 private:
  SupportApiConfig config_;
};

}  // namespace kits

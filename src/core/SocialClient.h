// The social-platform client the level controller can hand its initialisation callback to.
#pragma once

#include <functional>

class SocialClient {
  public:
    virtual ~SocialClient() = default;
    // Starts the client; `onInitComplete` runs once it is ready.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual bool IsInitialized() const = 0;
};

// The desktop has no social platform: initialisation never completes and nothing is sent.
class NoSocialClient : public SocialClient {
  public:
    void Init(std::function<void()>) override {}
    bool IsInitialized() const override { return false; }
};

// The phone's vibrator through the platform's native bridge. This build has no such bridge:
// the handles are set up on first use as on the phone, and every vibrator call does nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tovik::Common {

class TovikVibration {
  public:
    // A reference to an object on the other side of the bridge, named by what it stands for.
    struct BridgeObject {
        std::string name;
    };

    static void Vibrate();
    static void Vibrate(std::int64_t milliseconds);
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    static bool HasVibrator();
    static void Cancel();

    // The three handles once set up (tests); none before the first use.
    static const std::optional<BridgeObject>& UnityPlayer() { return unityPlayer; }
    static const std::optional<BridgeObject>& CurrentActivity() { return currentActivity; }
    static const std::optional<BridgeObject>& Vibrator() { return vibrator; }

  private:
    static bool isAndroid();
    static void SetUp();

    static inline std::optional<BridgeObject> unityPlayer;
    static inline std::optional<BridgeObject> currentActivity;
    static inline std::optional<BridgeObject> vibrator;
};

}  // namespace Tovik::Common

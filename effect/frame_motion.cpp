#include "effect/frame_motion.h"

#include "effect/bit_cast.h"

namespace {

// Radians per millisecond before the per-axis factor: the single nearest to
// 1/3000.
constexpr float kTimeToAngle = 0.00033333333f;
// Per-axis factors, giving e/5100, e/6000 and e/9000 radians. The z factor is
// one unit in the last place below the single nearest to 10/17; the motion
// keeps it.
constexpr float kTurnZ = BitCast<float>(0x3F169696u);
constexpr float kTurnY = 0.5f;
constexpr float kTurnX = 0.33333334f;  // nearest to 1/3

constexpr float kLightSpeed = 0.01f;  // units of x per millisecond
constexpr float kLightStartX = 230.0f;
constexpr float kLightY = -10.0f;
constexpr float kLightZ = 3.0f;  // just behind the logo plane

static_assert(BitCast<uint32_t>(kTimeToAngle) == 0x39AEC33Eu);
static_assert(BitCast<uint32_t>(kTurnX) == 0x3EAAAAABu);

}  // namespace

RotationAngles AnglesForTime(uint32_t firstReading) {
  double u = static_cast<double>(firstReading) * double{kTimeToAngle};
  return RotationAngles{static_cast<float>(u * double{kTurnZ}),
                        static_cast<float>(u * double{kTurnY}),
                        static_cast<float>(u * double{kTurnX})};
}

Point3 LightForTime(uint32_t secondReading) {
  // Signed: after 2^31 ms the reading turns negative, and so does the
  // remainder, which keeps the sign of the reading.
  int32_t reading = static_cast<int32_t>(secondReading);
  int32_t r = reading % kLightSweepMs;
  float x = static_cast<float>(static_cast<double>(r) * double{kLightSpeed} -
                               double{kLightStartX});
  return Point3{x, kLightY, kLightZ};
}

#include "effect/frame_motion.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "effect/scene_rays.h"

namespace {

struct AngleCase {
  uint32_t reading;
  float z, y, x;
};

TEST(FrameMotion, AnglesFromTheFirstReading) {
  const AngleCase cases[] = {
      {0, 0.0f, 0.0f, 0.0f},
      {1000, 0.19607842f, 0.166666672f, 0.111111112f},
      {60000, 11.7647047f, 10.0f, 6.66666698f},
      {86400000, 16941.1758f, 14400.0f, 9600.0f},  // one day
      // The reading is unsigned: past 2^31 the angles keep growing, and the
      // largest reading, just before the wrap to 0, gives the largest angles.
      {0x80000000u, 421075.188f, 357913.938f, 238609.297f},
      {0xFFFFFFFFu, 842150.375f, 715827.875f, 477218.594f},
  };
  for (const AngleCase& c : cases) {
    RotationAngles a = AnglesForTime(c.reading);
    EXPECT_EQ(a.angleZ, c.z) << c.reading;
    EXPECT_EQ(a.angleY, c.y) << c.reading;
    EXPECT_EQ(a.angleX, c.x) << c.reading;
  }
}

struct LightCase {
  uint32_t reading;
  float x;
};

TEST(FrameMotion, LightFromTheSecondReading) {
  const LightCase cases[] = {
      {0, -230.0f},
      {23000, -5.14090061e-06f},  // 0.01f is a little below one hundredth
      {45999, 229.98999f},
      {46000, -230.0f},
      {91999, 229.98999f},
      {92000, -230.0f},
      // Negative as a signed reading: the remainder keeps the sign.
      {0xFFFFFFFFu, -230.009995f},          // -1
      {0x80000000u, -426.47998f},           // -2^31: r = -19,648
      {static_cast<uint32_t>(-45999), -689.98999f},
      {static_cast<uint32_t>(-46000), -230.0f},
  };
  for (const LightCase& c : cases) {
    Point3 light = LightForTime(c.reading);
    EXPECT_EQ(light.x, c.x) << c.reading;
    EXPECT_EQ(light.y, -10.0f) << c.reading;
    EXPECT_EQ(light.z, 3.0f) << c.reading;
  }
}

struct LightScreenCase {
  uint32_t reading;
  float screenX;
};

TEST(FrameMotion, LightOnTheScreen) {
  const LightScreenCase cases[] = {
      {0, -69.312065f},
      {23000, 160.0f},
      {45999, 389.302094f},
      {39048, 320.0f},
  };
  for (const LightScreenCase& c : cases) {
    Point3 light = LightForTime(c.reading);
    float x, y;
    ProjectPoint(light.x, light.y, light.z, &x, &y);
    EXPECT_EQ(x, c.screenX) << c.reading;
    EXPECT_EQ(y, 110.029907f) << c.reading;
  }
  // The first reading of a sweep whose light is over the frame's columns.
  float x, y;
  Point3 light = LightForTime(6952);
  ProjectPoint(light.x, light.y, light.z, &x, &y);
  EXPECT_GT(x, 0.0f);
  EXPECT_NEAR(x, 0.0000043f, 0.00000005f);
  light = LightForTime(6951);
  ProjectPoint(light.x, light.y, light.z, &x, &y);
  EXPECT_LT(x, 0.0f);
}

}  // namespace

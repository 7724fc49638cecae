// Small value types shared by the ray set, the scene and the frame timeline.
#pragma once

// A point or direction in scene units: x right, y down, z away from the
// viewer. Singles, as every stored value of the effect.
struct Point3 {
  float x;
  float y;
  float z;
};

// The frame's rotation of the ray set, radians, in this order.
struct RotationAngles {
  float angleZ;
  float angleY;
  float angleX;
};

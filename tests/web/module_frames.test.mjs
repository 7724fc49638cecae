// Both web modules under node against the native frames tool: every kernel
// set each module runs draws, resolves and converts every frame of the
// table to the same bytes, and the best set follows a long run of frames.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  AccumBytes, KernelSets, LoadModule, NativeFrame, NativeSequence, RgbaBytes, ScreenBytes, kPixels,
} from './support.mjs';

// [first reading, second reading]: the start, the heaviest frames, the
// light's jump at the end of its sweep, the readings of a frame taken apart,
// the second reading negative as a signed number, the last reading of the
// 32-bit clock.
const kTimes = [
  [0, 0], [1000, 1000], [23000, 23000], [60000, 60000], [45999, 46000], [40000, 40016],
  [23000, 45999], [2147483647, 2147483648], [4294967295, 4294967295], [4294967295, 0],
];

const native = new Map(kTimes.map(([first, second]) => [`${first},${second}`, NativeFrame(first, second)]));

function FirstDifference(actual, expected, bytesPerPixel) {
  for (let i = 0; i < actual.length; ++i) {
    if (actual[i] !== expected[i]) return `pixel ${Math.floor(i / bytesPerPixel)}`;
  }
  return 'none';
}

function AssertSame(actual, expected, bytesPerPixel, what) {
  if (!actual.equals(expected)) {
    assert.fail(`${what}: differs from the frames tool's, first at ${FirstDifference(actual, expected, bytesPerPixel)}`);
  }
}

test('the SIMD module runs the SSE2 sets and picks the row set; the plain one runs only the scalar set', async () => {
  const simd = await LoadModule('simd');
  const available = KernelSets(simd).filter((s) => s.available).map((s) => s.name);
  assert.deepEqual(available, ['scalar', 'sse2-straight', 'sse2-rows']);
  assert.equal(KernelSets(simd)[simd._WebCurrentKernelSet()].name, 'sse2-rows');
  assert.equal(simd._WebRgbaPackedBuilt(), 1);

  const scalar = await LoadModule('scalar');
  assert.deepEqual(KernelSets(scalar).filter((s) => s.available).map((s) => s.name), ['scalar']);
  assert.equal(scalar._WebCurrentKernelSet(), 0);
  assert.equal(scalar._WebRgbaPackedBuilt(), 0);
});

for (const kind of ['simd', 'scalar']) {
  test(`the ${kind} module's frames equal the frames tool's for every set it runs`, async (t) => {
    const module = await LoadModule(kind);
    for (const set of KernelSets(module).filter((s) => s.available)) {
      await t.test(set.name, () => {
        assert.equal(module._WebSelectKernelSet(set.index), 1);
        for (const [first, second] of kTimes) {
          const expected = native.get(`${first},${second}`);
          const at = `${set.name} at ${first},${second} ms`;
          module._WebDrawFrame(first, second);
          AssertSame(AccumBytes(module), expected.accum, 4, `the AccumFrame ${at}`);
          module._WebResolveFrame();
          AssertSame(ScreenBytes(module), expected.screen, 2, `the ScreenFrame ${at}`);
          assert.ok(AccumBytes(module).equals(Buffer.alloc(kPixels * 4)), `the AccumFrame is cleared ${at}`);
          module._WebConvertRgba();
          AssertSame(RgbaBytes(module), expected.rgba, 4, `the RGBA frame ${at}`);
          module._WebConvertRgbaScalar();
          AssertSame(RgbaBytes(module), expected.rgba, 4, `the reference RGBA frame ${at}`);
        }
      });
    }
  });
}

test('a run of frames with each module\'s best set equals the frames tool\'s', async () => {
  // Every 250 ms over two sweeps of the light: all three rotations well
  // under way, frames drawn one after the other as the page draws them.
  const expected = NativeSequence(0, 92000, 250);
  assert.equal(expected.length, 369);
  for (const kind of ['simd', 'scalar']) {
    const module = await LoadModule(kind);
    expected.forEach((frame, k) => {
      module._WebDrawFrame(k * 250, k * 250);
      module._WebResolveFrame();
      AssertSame(ScreenBytes(module), frame, 2, `the ${kind} module's frame at ${k * 250} ms`);
    });
  }
});

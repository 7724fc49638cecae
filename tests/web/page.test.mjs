// The page in headless Chromium: its canvas holds the frames tool's frames,
// the picture is enlarged by whole numbers and centred, the animation runs
// from the clock, Escape stops it and a click or a key starts it again, and
// the page in one file works opened from the disk.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { setTimeout as Sleep } from 'node:timers/promises';

import {
  CanvasFrame, DecodePng, FileUrl, LaunchBrowser, NativeFrame, OpenPage, PageStarted, ServeFolder, kHeight, kWidth,
  webBuild,
} from './support.mjs';

let browser;
let server;

before(async () => {
  server = await ServeFolder(webBuild);
  browser = await LaunchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

function AssertSameFrame(actual, expected, what) {
  if (actual.equals(expected)) return;
  let i = 0;
  while (actual[i] === expected[i]) ++i;
  assert.fail(`${what}: differs from the frames tool's frame, first at pixel ${i >> 2}`);
}

async function WithPage(url, body, width, height) {
  const page = await OpenPage(browser, url, width, height);
  try {
    return await body(page);
  } finally {
    await page.close();
  }
}

test('?ms= pages show the frames tool\'s frame in every module and kernel set', async () => {
  // [query, module, kernel set, first reading, second reading]
  const cases = [
    ['ms=23000', 'simd', 'sse2-rows', 23000, 23000],
    ['ms=23000&set=sse2-straight', 'simd', 'sse2-straight', 23000, 23000],
    ['ms=23000&set=scalar', 'scalar', 'scalar', 23000, 23000],
    ['ms=60000,23000', 'simd', 'sse2-rows', 60000, 23000],
    ['ms=2147483647,2147483648&set=scalar', 'scalar', 'scalar', 2147483647, 2147483648],
    ['ms=4294967295', 'simd', 'sse2-rows', 4294967295, 4294967295],
  ];
  for (const [query, kind, set, first, second] of cases) {
    await WithPage(`${server.url}?${query}`, async (page) => {
      const started = await PageStarted(page);
      assert.equal(started.problem, null, query);
      assert.deepEqual([started.kind, started.set, started.running, started.frames], [kind, set, false, 1], query);
      const shown = await CanvasFrame(page);
      assert.deepEqual([shown.first, shown.second], [first, second], query);
      AssertSameFrame(shown.rgba, NativeFrame(first, second).rgba, `?${query}`);
    });
  }
});

test('a browser without WebAssembly SIMD gets the plain module', async () => {
  for (const [query, problem] of [['ms=40000', null],
                                  ['ms=0&set=sse2-rows', '?set=sse2-rows: this browser has no WebAssembly SIMD (available: scalar)']]) {
    const page = await browser.newPage();
    try {
      // The page's probe is the one module it validates.
      await page.evaluateOnNewDocument(() => { WebAssembly.validate = () => false; });
      await page.goto(`${server.url}?${query}`);
      const started = await PageStarted(page);
      assert.equal(started.problem, problem, query);
      if (problem !== null) continue;
      assert.deepEqual([started.kind, started.set, started.sets], ['scalar', 'scalar', ['scalar']]);
      AssertSameFrame((await CanvasFrame(page)).rgba, NativeFrame(40000, 40000).rgba, `?${query} without SIMD`);
    } finally {
      await page.close();
    }
  }
});

test('the picture is enlarged by the largest whole number that fits, centred on black', async () => {
  // 1000 x 800 fits three times 320 x 240, at (20, 40). The window's later
  // sizes: [width, height, the picture's left, top, width, height].
  const sizes = [
    [700, 500, 30, 10, 640, 480],
    [640, 480, 0, 0, 640, 480],
    [639, 480, 159, 120, 320, 240],
    [300, 300, 0, 37, 300, 225],
  ];
  const png = await WithPage(`${server.url}?ms=23000`, async (page) => {
    await PageStarted(page);
    const shot = await page.screenshot({ type: 'png' });
    for (const [width, height, ...placed] of sizes) {
      await page.setViewport({ width, height, deviceScaleFactor: 1 });
      // The resize event comes before the next animation frame.
      const rect = await page.evaluate(async () => {
        await new Promise((done) => requestAnimationFrame(done));
        const { left, top, width, height } = document.getElementById('frame').getBoundingClientRect();
        return [left, top, width, height];
      });
      assert.deepEqual(rect, placed, `in a window of ${width} x ${height}`);
    }
    return shot;
  });
  const shot = DecodePng(Buffer.from(png));
  assert.deepEqual([shot.width, shot.height], [1000, 800]);
  const expected = NativeFrame(23000, 23000).rgba;
  const reduced = Buffer.alloc(kWidth * kHeight * 4);
  let blackOutside = true;
  let uniformBlocks = true;
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      const at = (y * shot.width + x) * 4;
      const fx = Math.floor((x - 20) / 3);
      const fy = Math.floor((y - 40) / 3);
      if (fx < 0 || fx >= kWidth || fy < 0 || fy >= kHeight) {
        if (shot.rgba.readUInt32BE(at) !== 0x000000ff) blackOutside = false;
      } else if ((x - 20) % 3 === 0 && (y - 40) % 3 === 0) {
        shot.rgba.copy(reduced, (fy * kWidth + fx) * 4, at, at + 4);
      } else {
        const corner = ((fy * 3 + 40) * shot.width + fx * 3 + 20) * 4;
        if (shot.rgba.readUInt32BE(at) !== shot.rgba.readUInt32BE(corner)) uniformBlocks = false;
      }
    }
  }
  assert.ok(blackOutside, 'everything around the picture is black');
  assert.ok(uniformBlocks, 'every frame pixel is a uniform 3 x 3 block');
  AssertSameFrame(reduced, expected, 'the screenshot reduced by three');
});

test('the animation runs from the clock with exact frames; Escape stops it, a click or a key starts it', async () => {
  const page = await OpenPage(browser, server.url);
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  try {
    await page.reload();
    const started = await PageStarted(page);
    assert.deepEqual([started.problem, started.kind, started.running], [null, 'simd', true]);
    assert.equal(await page.title(), 'Zinnober Lightsource Logo');

    await page.waitForFunction(() => window.lightsource.frames >= 5);
    const early = await CanvasFrame(page);
    assert.ok(early.first <= early.second, 'the light is read after the rays');
    AssertSameFrame(early.rgba, NativeFrame(early.first, early.second).rgba, `the frame at ${early.first},${early.second}`);
    await page.waitForFunction((seen) => window.lightsource.first > seen, {}, early.second + 100);
    const later = await CanvasFrame(page);
    assert.ok(later.frames > early.frames);
    AssertSameFrame(later.rgba, NativeFrame(later.first, later.second).rgba, `the frame at ${later.first},${later.second}`);

    await page.keyboard.press('Escape');
    const stopped = await page.evaluate(() => ({ ...window.lightsource, module: undefined }));
    assert.equal(stopped.running, false);
    await Sleep(300);
    assert.equal(await page.evaluate(() => window.lightsource.frames), stopped.frames, 'no frame after Escape');

    await page.mouse.click(500, 400);
    await page.waitForFunction((seen) => window.lightsource.frames > seen, {}, stopped.frames);
    await page.keyboard.press('Escape');
    const again = await page.evaluate(() => window.lightsource.frames);
    await page.keyboard.press('KeyA');
    await page.waitForFunction((seen) => window.lightsource.running && window.lightsource.frames > seen, {}, again);
  } finally {
    await page.close();
  }
  const own = requests.filter((url) => url.startsWith(server.url));
  assert.deepEqual(requests.filter((url) => !url.startsWith(server.url) && !url.startsWith('data:')), [],
                   'nothing is asked of anywhere else');
  assert.ok(own.some((url) => url.endsWith('/lightsource-simd.wasm')));
});

test('?fps= caps the frame rate', async () => {
  await WithPage(`${server.url}?fps=5`, async (page) => {
    await PageStarted(page);
    const start = await page.evaluate(() => [window.lightsource.frames, performance.now()]);
    await Sleep(1500);
    const end = await page.evaluate(() => [window.lightsource.frames, performance.now()]);
    const seconds = (end[1] - start[1]) / 1000;
    assert.ok(end[0] - start[0] >= 1, 'the animation goes on');
    assert.ok(end[0] - start[0] <= Math.ceil(seconds * 5) + 1, `${end[0] - start[0]} frames in ${seconds} s at 5 a second`);
  });
});

test('F11 and a double click switch full screen on and off', async () => {
  await WithPage(`${server.url}?ms=0`, async (page) => {
    await PageStarted(page);
    const fullScreen = () => page.evaluate(() => document.fullscreenElement !== null);
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.mouse.click(500, 400, { clickCount: 1 });
    await page.mouse.click(500, 400, { clickCount: 2 });
    await page.waitForFunction(() => document.fullscreenElement !== null);
    assert.equal(await fullScreen(), true);
  });
});

test('bad options are named in one line, with no picture', async () => {
  const cases = [
    ['ms=abc', '?ms=abc: not a time in milliseconds (0 to 4294967295) nor two of them, FIRST,SECOND'],
    ['ms=4294967296', '?ms=4294967296: not a time in milliseconds (0 to 4294967295) nor two of them, FIRST,SECOND'],
    ['ms=1,2,3', '?ms=1,2,3: not a time in milliseconds (0 to 4294967295) nor two of them, FIRST,SECOND'],
    ['ms=1&ms=2', '?ms= is given twice'],
    ['fps=1001', '?fps=1001: not a whole number of frames a second from 0 to 1000'],
    ['set=avx2-rows', '?set=avx2-rows: no such kernel set in this browser (available: scalar, sse2-straight, sse2-rows)'],
    ['set=sse2-rows&ms=5', null],
  ];
  for (const [query, problem] of cases) {
    await WithPage(`${server.url}?${query}`, async (page) => {
      const started = await PageStarted(page);
      assert.equal(started.problem, problem, query);
      if (problem === null) return;
      const shown = await page.evaluate(() => [document.getElementById('problem').textContent,
                                               getComputedStyle(document.getElementById('frame')).display]);
      assert.deepEqual(shown, [`lightsource: ${problem}`, 'none'], query);
    });
  }
});

test('the page in one file works from file://; the served page opened as a file says what to open', async () => {
  for (const [query, kind, first, second] of [['ms=23000', 'simd', 23000, 23000],
                                              ['ms=8000,40000&set=scalar', 'scalar', 8000, 40000]]) {
    await WithPage(`${FileUrl('lightsource.html')}?${query}`, async (page) => {
      const started = await PageStarted(page);
      assert.deepEqual([started.problem, started.kind], [null, kind], query);
      AssertSameFrame((await CanvasFrame(page)).rgba, NativeFrame(first, second).rgba, `lightsource.html?${query}`);
    });
  }
  await WithPage(`${FileUrl('lightsource.html')}`, async (page) => {
    await page.waitForFunction(() => window.lightsource.frames >= 3);
  });
  await WithPage(`${FileUrl('index.html')}?ms=0`, async (page) => {
    const started = await PageStarted(page);
    assert.match(started.problem, /^lightsource-simd\.wasm: a page opened as a file cannot load it; open lightsource\.html/);
  });
});

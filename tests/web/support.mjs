// What the web page's tests and its benchmark share: the two modules loaded
// under node, the native frames tool's frames, a small PNG reader, a local
// HTTP server for build-web/ and Chromium driven through puppeteer-core.
//   LIGHTSOURCE_WEB_BUILD    the page's build folder (default build-web)
//   LIGHTSOURCE_LINUX_BUILD  the native build with lightsource-frames (default build)
//   LIGHTSOURCE_CHROMIUM     the browser (default: chromium found on PATH)
//   LIGHTSOURCE_WEB_NPM      where npm installed puppeteer-core (default build-web/npm)
import { execFileSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { delimiter, dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { inflateSync } from 'node:zlib';

export const kWidth = 320;
export const kHeight = 240;
export const kPixels = kWidth * kHeight;

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const webBuild = resolve(root, process.env.LIGHTSOURCE_WEB_BUILD || 'build-web');
export const linuxBuild = resolve(root, process.env.LIGHTSOURCE_LINUX_BUILD || 'build');
const logo = join(root, 'assets', 'lgo320.bmp');
const framesTool = join(linuxBuild, 'lightsource-frames');
export const nativeBench = join(linuxBuild, 'lightsource-bench');

// ---- The modules under node -------------------------------------------------

// The module as the page loads it, its .wasm handed over as bytes (node's
// fetch takes no file paths).
export async function LoadModule(kind) {
  const require = createRequire(import.meta.url);
  const factory = require(join(webBuild, `lightsource-${kind}.js`));
  const module = await factory({
    wasmBinary: readFileSync(join(webBuild, `lightsource-${kind}.wasm`)),
    print: () => {},
    printErr: () => {},
  });
  if (module._WebPrepare() !== 1) {
    throw new Error(`the ${kind} module: ${module.UTF8ToString(module._WebProblem())}`);
  }
  return module;
}

export function KernelSets(module) {
  const sets = [];
  for (let i = 0; i < module._WebKernelSetCount(); ++i) {
    sets.push({ index: i, name: module.UTF8ToString(module._WebKernelSetName(i)),
                available: module._WebKernelSetAvailable(i) === 1 });
  }
  return sets;
}

// Copies of the module's three frames, as bytes.
export function ModuleBytes(module, address, size) {
  return Buffer.from(module.HEAPU8.slice(address, address + size));
}
export const AccumBytes = (module) => ModuleBytes(module, module._WebAccumPixels(), kPixels * 4);
export const ScreenBytes = (module) => ModuleBytes(module, module._WebScreenPixels(), kPixels * 2);
export const RgbaBytes = (module) => ModuleBytes(module, module._WebRgbaPixels(), kPixels * 4);

// ---- The native frames tool ---------------------------------------------------

// The native frame at the two readings: the AccumFrame before the resolve,
// the RGB565 ScreenFrame and the PNG's pixels as RGBA (alpha 255).
export function NativeFrame(first, second) {
  const dir = mkdtempSync(join(tmpdir(), 'lightsource-web-'));
  try {
    const accum = join(dir, 'accum.raw');
    const screen = join(dir, 'screen.raw');
    const png = join(dir, 'frame.png');
    execFileSync(framesTool, ['--logo', logo, '--ms', `${first},${second}`, '--accum', accum,
                              '--rgb565', screen, '--png', png]);
    return { accum: readFileSync(accum), screen: readFileSync(screen), rgba: DecodePng(readFileSync(png)).rgba };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Raw RGB565 frames of a sequence FIRST:LAST:STEP, one Buffer each.
export function NativeSequence(first, last, step) {
  const stream = execFileSync(framesTool, ['--logo', logo, '--ms', `${first}:${last}:${step}`, '--rgb565', '-'],
                              { maxBuffer: 1 << 30 });
  const frames = [];
  for (let at = 0; at < stream.length; at += kPixels * 2) frames.push(stream.subarray(at, at + kPixels * 2));
  return frames;
}

// ---- PNG --------------------------------------------------------------------

// The pixels of a non-interlaced 8-bit RGB or RGBA PNG, as RGBA.
export function DecodePng(file) {
  if (file.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG file');
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace !== 0) throw new Error('PNG of an unread kind');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let predictor;
      switch (filter) {
        case 0: predictor = 0; break;
        case 1: predictor = a; break;
        case 2: predictor = b; break;
        case 3: predictor = (a + b) >> 1; break;
        case 4: {
          const p = a + b - c;
          const pa = Math.abs(p - a);
          const pb = Math.abs(p - b);
          const pc = Math.abs(p - c);
          predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw new Error(`PNG row filter ${filter}`);
      }
      rows[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 0xff);
  for (let i = 0; i < width * height; ++i) rows.copy(rgba, i * 4, i * channels, i * channels + 3);
  return { width, height, rgba };
}

// ---- A local server and the browser -----------------------------------------

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// Serves folder on 127.0.0.1 at a free port; every path asked for is kept.
export async function ServeFolder(folder) {
  const asked = [];
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    asked.push(path);
    const file = normalize(join(folder, path === '/' ? 'index.html' : path));
    let body = null;
    if (file.startsWith(folder + sep)) {
      try {
        body = readFileSync(file);
      } catch {
        body = null;
      }
    }
    if (body === null) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream' }).end(body);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    asked,
    close: () => new Promise((done) => server.close(done)),
  };
}

export function FileUrl(name) {
  return pathToFileURL(join(webBuild, name)).href;
}

function FindChromium() {
  if (process.env.LIGHTSOURCE_CHROMIUM) return process.env.LIGHTSOURCE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH (set LIGHTSOURCE_CHROMIUM to the browser)');
}

// Headless Chromium with a fresh profile, talking over a pipe. Only root
// runs it without its sandbox, which cannot start as root.
export async function LaunchBrowser() {
  const npm = resolve(root, process.env.LIGHTSOURCE_WEB_NPM || join(webBuild, 'npm'));
  const puppeteer = createRequire(join(npm, 'package.json'))('puppeteer-core');
  const profile = mkdtempSync(join(tmpdir(), 'lightsource-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    '--disable-extensions', '--disable-default-apps', '--hide-scrollbars', '--mute-audio',
    '--force-color-profile=srgb', '--password-store=basic', '--use-mock-keychain',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows', '--remote-debugging-pipe',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  let browser;
  try {
    browser = await puppeteer.launch({ executablePath: FindChromium(), ignoreDefaultArgs: true, pipe: true,
                                       args: [...args, 'about:blank'], defaultViewport: null });
  } catch (e) {
    rmSync(profile, { recursive: true, force: true });
    throw e;
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A new tab whose page area is width x height CSS pixels at one device pixel
// each.
export async function OpenPage(browser, url, width = 1000, height = 800) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  await page.goto(url);
  return page;
}

// Waits until the page shows its first frame or names its problem.
export async function PageStarted(page) {
  await page.waitForFunction(() => window.lightsource && (window.lightsource.ready || window.lightsource.problem),
                             { timeout: 30000 });
  return page.evaluate(() => ({ ...window.lightsource, module: undefined }));
}

// The canvas's pixels as RGBA bytes, with the readings of the frame they
// show, taken together.
export async function CanvasFrame(page) {
  const { pixels, first, second, frames } = await page.evaluate(() => {
    const canvas = document.getElementById('frame');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    const { first, second, frames } = window.lightsource;
    return { pixels: btoa(text), first, second, frames };
  });
  return { rgba: Buffer.from(pixels, 'base64'), first, second, frames };
}

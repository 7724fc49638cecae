// The page of the demo: the 320 x 240 picture alone on black, enlarged by the
// largest whole number that fits the window and centred, animated from the
// time since the page started. The module (WebAssembly SIMD where the browser
// has it, else plain) draws, resolves and converts every frame; this file
// reads the clock, puts the module's RGBA frame on the canvas and answers the
// keys and the address's options:
//   ?ms=N       the one frame at N ms, and nothing else
//   ?ms=A,B     the frame whose rays are at A ms and whose light is at B ms
//   ?fps=N      at most N frames a second (1 to 1000; 0: no cap)
//   ?set=NAME   the kernel set (scalar runs the plain module)
// Escape stops the animation, a click or a key starts it again; F11 or a
// double click switches full screen; F12 stays the browser's.
//
// For tests and measurements the page keeps its state in window.lightsource.
'use strict';

(function () {
  const kWidth = 320;
  const kHeight = 240;
  const kMaxReading = 4294967295;
  // The whole module: one function returning a 128-bit vector constant.
  // Only a browser with WebAssembly SIMD takes it as valid.
  const kSimdProbe = new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,  // magic, version 1
    0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,        // type: () -> v128
    0x03, 0x02, 0x01, 0x00,                          // one function of it
    0x0a, 0x16, 0x01, 0x14, 0x00, 0xfd, 0x0c,        // body: v128.const
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x0b,                                            // end
  ]);
  const kModules = {
    simd: { script: 'lightsource-simd.js', factory: 'createLightsourceSimd' },
    scalar: { script: 'lightsource-scalar.js', factory: 'createLightsourceScalar' },
  };

  const state = {
    ready: false,      // the first frame is on the canvas
    problem: null,     // the line shown when the page cannot run
    kind: null,        // the module: 'simd' or 'scalar'
    module: null,      // its calls, for measurements
    set: null,         // the kernel set's name
    sets: [],          // the names of the sets this module runs
    running: false,    // animating
    frames: 0,         // frames put on the canvas
    first: null,       // the two clock readings of the frame on the canvas
    second: null,
  };
  window.lightsource = state;

  class PageProblem extends Error {}

  function BrowserHasSimd() {
    try {
      return WebAssembly.validate(kSimdProbe);
    } catch (e) {
      return false;
    }
  }

  // A reading as the frames tool takes it: decimal digits, 0 to 2^32 - 1.
  function ParseReading(text) {
    if (!/^[0-9]{1,10}$/.test(text)) return null;
    const value = Number(text);
    return value <= kMaxReading ? value : null;
  }

  function ReadOptions(search) {
    const params = new URLSearchParams(search);
    const options = { ms: null, fps: 0, set: null };
    for (const name of ['ms', 'fps', 'set']) {
      const values = params.getAll(name);
      if (values.length > 1) throw new PageProblem(`?${name}= is given twice`);
    }
    if (params.has('ms')) {
      const text = params.get('ms');
      const parts = text.split(',');
      const readings = parts.length <= 2 ? parts.map(ParseReading) : [null];
      if (readings.includes(null)) {
        throw new PageProblem(`?ms=${text}: not a time in milliseconds (0 to ${kMaxReading}) ` +
                              'nor two of them, FIRST,SECOND');
      }
      options.ms = readings.length === 1 ? [readings[0], readings[0]] : readings;
    }
    if (params.has('fps')) {
      const text = params.get('fps');
      const fps = /^[0-9]{1,4}$/.test(text) ? Number(text) : -1;
      if (fps < 0 || fps > 1000) {
        throw new PageProblem(`?fps=${text}: not a whole number of frames a second from 0 to 1000`);
      }
      options.fps = fps;
    }
    if (params.has('set')) options.set = params.get('set');
    return options;
  }

  function LoadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new PageProblem(`${src}: cannot be loaded`));
      document.head.appendChild(script);
    });
  }

  async function LoadModule(kind) {
    const { script, factory } = kModules[kind];
    // The page made into one file carries both modules inside it.
    if (typeof window[factory] !== 'function') await LoadScript(script);
    try {
      return await window[factory]({ print: () => {}, printErr: () => {} });
    } catch (e) {
      const wasm = script.replace(/\.js$/, '.wasm');
      if (location.protocol === 'file:') {
        throw new PageProblem(`${wasm}: a page opened as a file cannot load it; open lightsource.html, ` +
                              'the page in one file, or serve this folder over HTTP');
      }
      throw new PageProblem(`${wasm}: cannot be loaded (${e && e.message ? e.message : e})`);
    }
  }

  function KernelSets(module) {
    const sets = [];
    for (let i = 0; i < module._WebKernelSetCount(); ++i) {
      sets.push({ index: i, name: module.UTF8ToString(module._WebKernelSetName(i)),
                  available: module._WebKernelSetAvailable(i) === 1 });
    }
    return sets;
  }

  function ChooseKernelSet(module, name) {
    const sets = KernelSets(module);
    const available = sets.filter((s) => s.available).map((s) => s.name);
    if (name !== null) {
      const set = sets.find((s) => s.name === name && s.available);
      if (!set) {
        throw new PageProblem(`?set=${name}: no such kernel set in this browser ` +
                              `(available: ${available.join(', ')})`);
      }
      module._WebSelectKernelSet(set.index);
    }
    state.sets = available;
    state.set = sets[module._WebCurrentKernelSet()].name;
  }

  // The canvas at the largest whole multiple of the frame that fits the
  // window in device pixels, centred; where not even one fits, as large as
  // fits with the frame's shape.
  function FitCanvas(canvas) {
    const ratio = window.devicePixelRatio || 1;
    const width = window.innerWidth * ratio;
    const height = window.innerHeight * ratio;
    const fit = Math.min(width / kWidth, height / kHeight);
    const scale = fit >= 1 ? Math.floor(fit) : fit;
    const shownWidth = Math.round(kWidth * scale);
    const shownHeight = Math.round(kHeight * scale);
    canvas.style.width = `${shownWidth / ratio}px`;
    canvas.style.height = `${shownHeight / ratio}px`;
    canvas.style.left = `${Math.floor((width - shownWidth) / 2) / ratio}px`;
    canvas.style.top = `${Math.floor((height - shownHeight) / 2) / ratio}px`;
  }

  // ?fps=N: frame k is due k / N s after the first; a loop more than a frame
  // behind starts counting afresh rather than hurrying. A frame may come a
  // little early, as the display's refreshes fall.
  function MakePacer(fps) {
    if (fps === 0) return () => true;
    const period = 1000 / fps;
    const early = Math.min(2, period / 2);
    let origin = null;
    let count = 0;
    return (now) => {
      if (origin !== null) {
        const due = origin + count * period;
        if (now + early < due) return false;
        if (now - due <= period) {
          ++count;
          return true;
        }
      }
      origin = now;
      count = 1;
      return true;
    };
  }

  function ToggleFullScreen() {
    const root = document.documentElement;
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else {
      const request = root.requestFullscreen || root.webkitRequestFullscreen;
      if (request) {
        const asked = request.call(root);
        if (asked && asked.catch) asked.catch(() => {});
      }
    }
  }

  function ShowProblem(text) {
    state.problem = text;
    const line = document.getElementById('problem');
    line.textContent = `lightsource: ${text}`;
    line.style.display = 'block';
    document.getElementById('frame').style.display = 'none';
    console.error(`lightsource: ${text}`);
  }

  async function Start() {
    const options = ReadOptions(location.search);
    const hasSimd = BrowserHasSimd();
    const kind = options.set === 'scalar' || !hasSimd ? 'scalar' : 'simd';
    if (options.set !== null && options.set !== 'scalar' && !hasSimd) {
      throw new PageProblem(`?set=${options.set}: this browser has no WebAssembly SIMD (available: scalar)`);
    }
    const module = await LoadModule(kind);
    if (module._WebPrepare() !== 1) {
      throw new PageProblem(`lgo320.bmp: ${module.UTF8ToString(module._WebProblem())}`);
    }
    state.kind = kind;
    state.module = module;
    ChooseKernelSet(module, options.set);

    const canvas = document.getElementById('frame');
    const context = canvas.getContext('2d', { alpha: false });
    // The module's RGBA frame, read in place: its memory never grows.
    const picture = new ImageData(
      new Uint8ClampedArray(module.HEAPU8.buffer, module._WebRgbaPixels(), kWidth * kHeight * 4),
      kWidth, kHeight);
    FitCanvas(canvas);
    window.addEventListener('resize', () => FitCanvas(canvas));

    function Show(first, second) {
      module._WebDrawFrame(first, second);
      module._WebResolveFrame();
      module._WebConvertRgba();
      context.putImageData(picture, 0, 0);
      state.first = first;
      state.second = second;
      state.frames += 1;
      state.ready = true;
    }

    document.addEventListener('keydown', (event) => {
      if (event.key === 'F11') {
        event.preventDefault();
        if (!event.repeat) ToggleFullScreen();
      }
    });
    document.addEventListener('dblclick', () => ToggleFullScreen());

    if (options.ms !== null) {
      Show(options.ms[0], options.ms[1]);
      return;
    }

    // The clock starts at the first frame, which is the one at 0 ms.
    let origin = null;
    const elapsedMs = () => Math.floor(performance.now() - origin) % (kMaxReading + 1);
    const paced = MakePacer(options.fps);
    let pending = 0;

    function Frame(now) {
      pending = 0;
      if (!state.running) return;
      pending = requestAnimationFrame(Frame);
      if (!paced(now)) return;
      if (origin === null) origin = performance.now();
      // The first reading turns the rays, the second moves the light.
      const first = elapsedMs();
      const second = elapsedMs();
      Show(first, second);
    }
    function Run() {
      if (state.running) return;
      state.running = true;
      document.body.classList.add('running');
      if (!pending) pending = requestAnimationFrame(Frame);
    }
    function Stop() {
      state.running = false;
      document.body.classList.remove('running');
      if (pending) cancelAnimationFrame(pending);
      pending = 0;
    }

    document.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') {
        Stop();
      } else if (event.key !== 'F11' && event.key !== 'F12' && !state.running) {
        Run();
      }
    });
    document.addEventListener('click', () => Run());

    Run();
  }

  Start().catch((e) => ShowProblem(e instanceof PageProblem ? e.message : `cannot start: ${e}`));
})();

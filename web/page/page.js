'use strict';
// The page around the game: checks for WebGL 2, shows the download, turns the URL's
// options into the game's command line, keeps the data folder in IndexedDB, keeps the
// page's own gestures away from the game, and gives tests a few hooks (window.tidewell).
//
// URL options: ?autoplay[=passive]  ?seed=N  ?scene=NAME  ?events (the game events as
// JSON lines in the console)  ?ticks=N (N fixed steps a frame in autoplayed runs, for tests)
// ?frames=N (the game stops after N frames, as the desktop's --frames).
(function () {
  const params = new URLSearchParams(location.search);
  const DATA_DIR = '/data';
  const NOTICE_SECONDS = 8;

  const $ = (id) => document.getElementById(id);
  const hooks = (window.tidewell = {
    storage: 'pending', // then 'indexeddb' or 'memory'
    saves: 0, // data folder copies IndexedDB has committed
    firstFrameMs: null,
    exitStatus: null,
    awake: false, // the screen is kept awake
    // The sound's Web Audio context: 'none' before the game opened it, then its state
    // ('suspended' until the first tap, 'running').
    sound: () => (Module.tidewellAudio ? Module.tidewellAudio.context.state : 'none'),
    probe: (query) => JSON.parse(Module.ccall('tidewell_probe', 'string', ['string'], [query])),
  });

  function fail(text) {
    $('loading').hidden = true;
    $('failure').textContent = text;
    $('failure').hidden = false;
  }

  let noticeShown = false;
  // One line on screen, once a visit, for the one thing the player must know.
  function noticeOnce(text) {
    console.warn('tidewell: ' + text);
    if (noticeShown) return;
    noticeShown = true;
    $('notice').textContent = text;
    $('notice').hidden = false;
    setTimeout(() => ($('notice').hidden = true), NOTICE_SECONDS * 1000);
  }

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  function commandLine() {
    const args = ['--data-dir', DATA_DIR];
    if (params.has('autoplay')) {
      args.push('--autoplay');
      if (params.get('autoplay') === 'passive') args.push('passive');
    }
    if (params.has('seed')) args.push('--seed', params.get('seed'));
    if (params.has('scene')) args.push('--scene', params.get('scene'));
    if (params.has('events')) args.push('--events', '/dev/stdout');
    if (params.has('frames')) args.push('--frames', params.get('frames'));
    return args;
  }

  // The data folder lives in IndexedDB: loaded before the game starts, and copied back
  // after every frame that changed the progress store (tidewellPersist). When the browser
  // refuses the storage the game runs on a folder in memory, says so once, and never
  // writes back, so whatever the browser holds is not replaced.
  function mountStorage() {
    FS.mkdir(DATA_DIR);
    const inMemory = (why) => {
      hooks.storage = 'memory';
      console.warn('tidewell: no persistent storage: ' + why);
      noticeOnce('Progress will not be kept in this browser.');
    };
    try {
      FS.mount(IDBFS, {}, DATA_DIR);
    } catch (e) {
      inMemory(e);
      return;
    }
    Module.addRunDependency('tidewell-storage');
    FS.syncfs(true, (err) => {
      if (err) {
        FS.unmount(DATA_DIR);
        inMemory(err);
      } else {
        hooks.storage = 'indexeddb';
        setAside = damagedStores();
      }
      Module.removeRunDependency('tidewell-storage');
    });
  }

  // The store moves a damaged file aside as "progress.db.corrupt-<n>" and starts afresh.
  let setAside = [];
  const damagedStores = () => FS.readdir(DATA_DIR).filter((name) => /^progress\.db\.corrupt-\d+$/.test(name));
  function checkDamage() {
    if (hooks.storage !== 'indexeddb') return;
    if (damagedStores().some((name) => !setAside.includes(name)))
      noticeOnce('Saved progress was damaged: it was put aside, and a new game starts.');
  }

  let syncing = false;
  let again = false;
  function persist() {
    if (hooks.storage !== 'indexeddb') return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) noticeOnce('Progress could not be saved: the browser storage is full or blocked.');
      else hooks.saves++;
      if (again) {
        again = false;
        persist();
      }
    });
  }

  function showProgress(fraction, text) {
    const percent = Math.round(Math.max(0, Math.min(1, fraction)) * 100);
    $('loading-fill').style.width = percent + '%';
    $('loading').setAttribute('aria-valuenow', String(percent));
    $('loading-text').textContent = text;
  }

  // Emscripten reports the data download as "Downloading data... (loaded/total)".
  function setStatus(text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) showProgress(Number(m[1]) / Number(m[2]), 'Downloading…');
    else if (text) showProgress(1, 'Starting…');
  }

  // Measured from the start of the navigation, as the player waits.
  function firstFrame() {
    hooks.firstFrameMs = Math.round(performance.now());
    console.log('tidewell: first frame ' + hooks.firstFrameMs + ' ms after the page was asked for');
    $('loading').hidden = true;
    checkDamage();
  }

  // The safe area's insets in CSS pixels (the notch, the rounded corners, the home bar).
  const SIDES = ['top', 'right', 'bottom', 'left'];
  const inset = (side) => $('inset-' + side).getBoundingClientRect().width;

  // The canvas fills the visual viewport (what is on screen when a keyboard or browser bar
  // takes part of it) inside the safe area; the game sizes its drawing to the canvas. Done
  // again when the viewport changes and when an inset does: a phone turned half round
  // keeps its viewport and moves its notch to the other side.
  function fitToViewport() {
    const vv = window.visualViewport;
    const stage = $('stage');
    if (!vv) return;
    const [top, right, bottom, left] = SIDES.map(inset);
    stage.style.left = vv.offsetLeft + left + 'px';
    stage.style.top = vv.offsetTop + top + 'px';
    stage.style.width = Math.max(1, vv.width - left - right) + 'px';
    stage.style.height = Math.max(1, vv.height - top - bottom) + 'px';
    stage.style.right = 'auto';
    stage.style.bottom = 'auto';
  }

  function followSafeArea() {
    if (!window.ResizeObserver) return;
    const watch = new ResizeObserver(fitToViewport);
    for (const side of SIDES) watch.observe($('inset-' + side));
  }

  // No page gesture may take the game's input: scrolling, zooming, pull-to-refresh, the
  // long-press menu, double-tap zoom.
  function keepGestures() {
    const stop = (e) => e.preventDefault();
    document.addEventListener('touchmove', stop, { passive: false });
    document.addEventListener('contextmenu', stop);
    document.addEventListener('dblclick', stop);
    document.addEventListener('gesturestart', stop);
    document.addEventListener('wheel', stop, { passive: false });
  }

  // Full screen and the screen kept awake, where the browser allows them after a tap.
  let wakeLock = null;
  async function keepAwake() {
    if (!('wakeLock' in navigator) || wakeLock) return;
    try {
      wakeLock = await navigator.wakeLock.request('screen');
      hooks.awake = true;
      wakeLock.addEventListener('release', () => {
        wakeLock = null;
        hooks.awake = false;
      });
    } catch (e) {
      wakeLock = null;
      console.warn('tidewell: the screen may dim: ' + e);
    }
  }
  function onFirstTap() {
    const root = document.documentElement;
    if (document.fullscreenEnabled && !document.fullscreenElement && root.requestFullscreen)
      root.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
    keepAwake();
  }

  // The game's sound (Module.tidewellAudio) starts with the player's first tap: browsers run
  // a page's audio context only once the player has touched the page (their autoplay rule),
  // and a phone's browser counts the end of a touch as that, not its start. Tried on every
  // tap while the context is not running, which also brings it back after the system took
  // it away (a call on iOS).
  function startSoundOnTaps() {
    const resume = () => {
      const audio = Module.tidewellAudio;
      if (audio && audio.context.state !== 'running') audio.context.resume().catch(() => {});
    };
    for (const type of ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown'])
      document.addEventListener(type, resume, true);
  }

  // The browser's back button or gesture is the game's Escape key, as a phone's back is in a
  // game: the pause menu, or back out of a panel or the menu. The page keeps one history
  // entry of its own above the game's address, so that back lands on the page again: made on
  // the first tap (a browser's back skips the entries a page made before it was touched), and
  // again after each back.
  function backIsEscape() {
    const arm = () => history.pushState({ tidewell: 'back' }, '');
    const press = (type) => window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape' }));
    window.addEventListener('popstate', () => {
      // The game reads a press and its release in the same frame as a press.
      press('keydown');
      press('keyup');
      arm();
    });
    document.addEventListener('pointerup', arm, { capture: true, once: true });
  }

  // Leaving the page once the player has touched it (a back past the page's own entry,
  // closing the tab, another address) asks first, in the browser's own words. A phone's
  // browser may skip the entry the page made again after a back, since no tap made it (the
  // rule that keeps pages from trapping the back button), and that second back would end
  // the stage without a word.
  function confirmLeaving() {
    const ask = (e) => {
      e.preventDefault();
      e.returnValue = ''; // older browsers ask only when this is set
    };
    document.addEventListener('pointerup', () => window.addEventListener('beforeunload', ask), { capture: true, once: true });
  }

  function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('tidewell: no offline start: ' + e));
  }

  function start() {
    if (!hasWebGL2()) {
      fail('Tidewell needs WebGL 2, which this browser does not have or has switched off. ' +
           'Try a current Chrome, Firefox or Safari.');
      return;
    }
    keepGestures();
    fitToViewport();
    if (window.visualViewport) {
      visualViewport.addEventListener('resize', fitToViewport);
      visualViewport.addEventListener('scroll', fitToViewport);
    }
    window.addEventListener('orientationchange', fitToViewport);
    followSafeArea();
    document.addEventListener('pointerdown', onFirstTap, { once: true });
    startSoundOnTaps();
    backIsEscape();
    confirmLeaving();
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible' && document.fullscreenElement) keepAwake();
    });
    registerServiceWorker();

    const ticks = parseInt(params.get('ticks') || '1', 10);
    window.Module = {
      canvas: $('canvas'),
      arguments: commandLine(),
      preRun: [mountStorage],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      setStatus,
      tidewellTicksPerFrame: ticks > 0 ? ticks : 1,
      tidewellPersist: persist,
      tidewellFirstFrame: firstFrame,
      tidewellExited: (status) => (hooks.exitStatus = status),
      onAbort: (what) => fail('The game stopped: ' + what),
    };
    const script = document.createElement('script');
    script.src = 'tidewell.js';
    script.onerror = () => fail('The game could not be downloaded. Check the connection and reload.');
    document.body.appendChild(script);
  }

  start();
})();

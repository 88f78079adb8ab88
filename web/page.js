// The page around the game: a loading bar while the content downloads, a clear message when the
// game cannot run, and window.murkhold for tests and tools (snapshot, commit).
(function () {
  "use strict";
  const overlay = document.getElementById("overlay");
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");

  function fail(message) {
    overlay.classList.remove("hidden");
    overlay.classList.add("failed");
    status.textContent = message;
  }

  const probe = document.createElement("canvas");
  if (!probe.getContext("webgl2")) {
    fail("This browser cannot show Murkhold: it has no WebGL2. Try a recent Chrome, Firefox or Safari.");
    window.Module = { noInitialRun: true, preRun: [() => { throw new Error("no WebGL2"); }] };
    return;
  }

  let totalDependencies = 0;
  window.murkhold = {
    ready: false,
    firstFrameMs: null,
    snapshot() {
      return JSON.parse(Module.UTF8ToString(Module._murkhold_snapshot()));
    },
    commit() {
      Module._murkhold_commit();
    },
  };

  window.Module = {
    canvas: document.getElementById("canvas"),
    // The game's log comes on stderr, one line per message, with its level in it.
    print: (text) => console.log(text),
    printErr(text) {
      if (/\berror:/.test(text)) console.error(text);
      else if (/\bwarning:/.test(text)) console.warn(text);
      else console.log(text);
    },
    setStatus(text) {
      // "Downloading data... (12/34)" while the data file comes in.
      const match = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (match) fill.style.width = (100 * Number(match[1]) / Number(match[2])).toFixed(1) + "%";
      if (text) status.textContent = text.replace(/\s*\(.*\)$/, "") || "Loading…";
    },
    monitorRunDependencies(left) {
      totalDependencies = Math.max(totalDependencies, left);
      if (left === 0) fill.style.width = "100%";
    },
    onRuntimeInitialized() {
      requestAnimationFrame(() => requestAnimationFrame(() => {
        window.murkhold.ready = true;
        window.murkhold.firstFrameMs = performance.now();
        overlay.classList.add("hidden");
      }));
    },
    onFailure(message) { fail("Murkhold stopped: " + message); },
    onAbort(reason) { fail("Murkhold stopped: " + reason); },
  };
  // A hidden page may never run again: save before it goes.
  window.addEventListener("pagehide", () => { if (window.murkhold.ready) window.murkhold.commit(); });
})();

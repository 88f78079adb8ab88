// The page around the game: a loading bar and our own progress text while the code and content
// download, a clear message when the game cannot run, and window.murkhold for tests and tools
// (snapshot, commit).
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

  // Progress counts the bytes of the two big downloads together: the code (murkhold.wasm, fetched
  // here so its bytes can be counted) and the content (murkhold.data, reported by its loader).
  const downloads = { wasm: { loaded: 0, total: 0 }, data: { loaded: 0, total: 0 } };
  let shownPercent = 0;
  function showProgress() {
    const loaded = downloads.wasm.loaded + downloads.data.loaded;
    const total = downloads.wasm.total + downloads.data.total;
    if (total > 0) shownPercent = Math.max(shownPercent, Math.min(100, Math.floor((100 * loaded) / total)));
    fill.style.width = shownPercent + "%";
    status.textContent = "Loading Murkhold... " + shownPercent + "%";
  }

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
    // The toolchain's own texts ("Downloading data... (12/34)", "Running...") are not shown: only
    // the byte counts are taken from them.
    setStatus(text) {
      const match = /\((\d+)\/(\d+)\)/.exec(text || "");
      if (match) downloads.data = { loaded: Number(match[1]), total: Number(match[2]) };
      if (!overlay.classList.contains("failed") && !window.murkhold.ready) showProgress();
    },
    instantiateWasm(imports, receive) {
      fetch("murkhold.wasm", { credentials: "same-origin" }).then((response) => {
        if (!response.ok) throw new Error("murkhold.wasm: " + response.status);
        downloads.wasm.total = Number(response.headers.get("Content-Length")) || 0;
        const reader = response.body.getReader();
        const counted = new ReadableStream({
          async pull(controller) {
            const { done, value } = await reader.read();
            if (done) { controller.close(); return; }
            downloads.wasm.loaded += value.length;
            showProgress();
            controller.enqueue(value);
          },
        });
        return WebAssembly.instantiateStreaming(
          new Response(counted, { headers: { "Content-Type": "application/wasm" } }), imports);
      }).then((result) => receive(result.instance, result.module),
        (error) => fail("Murkhold could not load its code: " + error));
      return {};
    },
    // Called by the game once its first frame is drawn.
    onFirstFrame() {
      window.murkhold.ready = true;
      window.murkhold.firstFrameMs = performance.now();
      status.textContent = "";
      overlay.classList.add("hidden");
    },
    onFailure(message) { fail("Murkhold stopped: " + message); },
    onAbort(reason) { fail("Murkhold stopped: " + reason); },
  };
  // A hidden page may never run again: save before it goes.
  window.addEventListener("pagehide", () => { if (window.murkhold.ready) window.murkhold.commit(); });
})();

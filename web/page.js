// The page around the game: says plainly what is missing when the game cannot run here,
// turns the address into the game's command line, starts sound on the first touch, lets
// the service worker keep the game for offline play, and loads the game.
//
// The address takes the game's options: ?seed=N, ?scene=N, ?verbose, and for scripted
// runs ?headless (exact 1/60 s frames, no sound) with ?script=URL (a file of script lines,
// fetched from the same site). A page may instead set window.touchlineArgs before this
// script runs: {args: ["--seed", "1", ...], script: "tap 540 960\n..."}.
"use strict";

(function () {
  const message = document.getElementById("message");

  function say(html) {
    document.getElementById("message-text").innerHTML = html;
    message.hidden = false;
    document.getElementById("canvas").hidden = true;
  }

  if (location.protocol === "file:") {
    say("Touchline has to be opened from a web server, not as a file. " +
        "Run <code>make serve-web</code> and open the address it prints, " +
        "or put the folder <code>build-web/</code> on any web host.");
    return;
  }
  if (!document.createElement("canvas").getContext("webgl2")) {
    say("Touchline needs WebGL 2, which this browser does not offer or has turned off. " +
        "It plays in a current Chrome, Firefox, Safari (15 or later) or Edge; " +
        "check that hardware acceleration is on.");
    return;
  }

  const query = new URLSearchParams(location.search);
  const preset = window.touchlineArgs || {};
  const args = (preset.args || []).slice();
  for (const flag of ["seed", "scene"]) {
    if (query.has(flag)) args.push("--" + flag, query.get(flag));
  }
  for (const flag of ["headless", "verbose"]) {
    if (query.has(flag)) args.push("--" + flag);
  }

  let exited;
  const exit = new Promise(function (resolve) { exited = resolve; });
  const Module = {
    canvas: document.getElementById("canvas"),
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onTouchlineExit: function (code) {
      touchline.exitCode = code;
      exited(code);
      if (code !== 0 && !query.has("headless")) say("Touchline stopped (" + code + "). Reload the page to play on.");
    },
    onAbort: function (what) {
      say("Touchline stopped: " + String(what) + ". Reload the page to play on.");
    },
  };
  window.Module = Module;

  // What tests and tools read of a run: its end, and the files it left.
  window.touchline = {
    exit: exit,
    exitCode: null,
    read: function (path) { return Module.FS.readFile(path, {encoding: "utf8"}); },
    readBase64: function (path) {
      const bytes = Module.FS.readFile(path);
      let text = "";
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
    list: function (dir) {
      return Module.FS.readdir(dir).filter(function (name) { return name !== "." && name !== ".."; });
    },
    kept: function () { return Module.touchlineFolderKept(); },
  };

  // Browsers keep sound off until the player first touches the page.
  function startSound() {
    if (!Module.touchlineAudio && typeof AudioContext === "function") Module.touchlineAudio = new AudioContext();
    if (Module.touchlineAudio && Module.touchlineAudio.state === "suspended") Module.touchlineAudio.resume();
    if (Module.touchlineAudio && Module.touchlineAudio.state !== "suspended") {
      for (const type of ["pointerup", "touchend", "mousedown", "keydown"]) removeEventListener(type, startSound, true);
    }
  }
  if (!query.has("headless")) {
    for (const type of ["pointerup", "touchend", "mousedown", "keydown"]) addEventListener(type, startSound, true);
  }

  // The copy for offline play is made once the game shows, so that its downloads never
  // hold up the first frame (the browser's cache has the files by then).
  Module.onTouchlineFirstFrame = function () {
    if (!("serviceWorker" in navigator) || query.has("headless")) return;
    navigator.serviceWorker.register("sw.js").catch(function (error) {
      console.warn("Touchline will not play offline here: " + error);
    });
  };

  function start(script) {
    if (script !== undefined) {
      Module.touchlineScript = script;
      args.push("--script", "/run/script.txt");
    }
    const game = document.createElement("script");
    game.src = "touchline.js";
    game.onerror = function () { say("Touchline could not be loaded. Check the connection and reload the page."); };
    document.body.appendChild(game);
  }

  if (preset.script !== undefined) {
    start(preset.script);
  } else if (query.has("script")) {
    fetch(query.get("script"))
      .then(function (response) {
        if (!response.ok) throw new Error(query.get("script") + ": " + response.status + " " + response.statusText);
        return response.text();
      })
      .then(start, function (error) { say("The script could not be read: " + error.message); });
  } else {
    start();
  }
})();

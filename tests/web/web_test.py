"""The browser build played in a real headless Chromium, as a phone shows it.

    python3 tests/web/web_test.py --web build-web --desktop build-test/touchline --out DIR

The scripted runs use the same scripts as the desktop's end-to-end tests, with the same
seed: the files they leave in the browser's storage must equal, byte for byte, those the
desktop's headless runs leave. Pictures go to DIR (the squad screen from both, the first
tutorial step, the match, the shop and training as the browser drew them).
"""
import argparse
import base64
import json
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Server  # noqa: E402
from pictures import difference  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.join(HERE, "..", "e2e")
OPTIONS = None  # the command line, set in main

# The files of a save, as both builds must leave them.
RECORDS = ["GameData.json", "prefs.json", "analytics.jsonl", "save.backup"] + [f"Card{i}.json" for i in range(26)]

# The squad screen may differ between two software rasterisers only at shape edges and in
# text's anti-aliasing: at most this share of pixels by more than 24 levels in a channel,
# and this mean difference of a channel.
MOST_FAR_PIXELS = 0.02
MOST_MEAN_DIFFERENCE = 2.0
# The page's canvas beside the desktop's picture, both brought to 360 x 640: the canvas
# may be drawn at fewer pixels (a software rasteriser draws one per CSS pixel), so edges
# and text differ more; a blank, shifted or upside-down canvas differs by far more than this.
MOST_MEAN_DIFFERENCE_SHOWN = 8.0


# A page whose visibility the test sets (touchline.hidden), as a tab switch would.
HIDEABLE = """
Object.defineProperty(document, "hidden", {get: () => !!(window.touchline && touchline.hidden)});
Object.defineProperty(document, "visibilityState", {get: () => document.hidden ? "hidden" : "visible"});
"""
# Counts the animation frames the page asks for (touchline.frames).
COUNTED_FRAMES = """
const askFrame = window.requestAnimationFrame.bind(window);
window.requestAnimationFrame = f => { if (window.touchline) touchline.frames = (touchline.frames || 0) + 1; return askFrame(f); };
"""


def script_text(name):
    with open(os.path.join(E2E, name)) as f:
        return f.read()


def desktop_run(data, cwd, script, seed=1):
    """The desktop binary, headless, with `script` on the data folder `data`."""
    os.makedirs(data, exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    run = subprocess.run([OPTIONS.desktop, "--headless", "--seed", str(seed), "--data-dir", data,
                          "--script", os.path.join(E2E, script)], cwd=cwd, env=env, capture_output=True, text=True,
                         timeout=600)
    if run.returncode != 0:
        raise AssertionError(f"the desktop run of {script} exited {run.returncode}: {run.stderr[-800:]}")


def scripted_page(browser, server, script, seed=1):
    """A page that plays `script` in exact frames and has quit; returns it."""
    preset = json.dumps({"args": ["--headless", "--seed", str(seed)], "script": script_text(script)})
    page = browser.new_page(before_load=f"window.touchlineArgs = {preset};")
    page.go(server.url)
    code = page.evaluate("touchline.exit", timeout=600)
    if code != 0:
        raise AssertionError(f"the page's run of {script} exited {code}: " + "\n".join(page.console()[-10:]))
    return page


def fetch(page, path, to):
    with open(to, "wb") as f:
        f.write(base64.b64decode(page.evaluate(f"touchline.readBase64({json.dumps(path)})")))


def same_files(test, page, data, names, copy_to):
    """Each file of the browser's data folder equals the desktop's; copies of the browser's
    go to `copy_to`."""
    os.makedirs(copy_to, exist_ok=True)
    for name in names:
        with open(os.path.join(data, name), "rb") as f:
            want = f.read()
        got = base64.b64decode(page.evaluate(f"touchline.readBase64('/save/{name}')"))
        with open(os.path.join(copy_to, name), "wb") as f:
            f.write(got)
        test.assertEqual(got, want, f"{name} differs between the browser and the desktop")


class BrowserBuild(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = OPTIONS.out
        shutil.rmtree(cls.out, ignore_errors=True)
        os.makedirs(cls.out)
        cls.server = Server(OPTIONS.web)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def test_a_page_plays_and_works_offline(self):
        """The page loads with no console error and draws its first frame; the service
        worker keeps it, so with the server gone the page starts again from its copy."""
        with Browser() as browser:
            page = browser.new_page()
            page.go(self.server.url)
            page.wait_for("Module.touchlineShown > 0", timeout=60)
            page.wait_for("navigator.serviceWorker.controller || "
                          "(navigator.serviceWorker.ready.then(() => touchline.swReady = true), touchline.swReady)",
                          timeout=60)
            page.screenshot(os.path.join(self.out, "page-first-step.png"))
            self.assertEqual(page.problems(), [])
            self.assertEqual(page.evaluate("document.getElementById('message').hidden"), True)

            # A phone turned sideways: the portrait screen stands in the middle, as tall as
            # the page, its canvas of the screen's shape so that a frame fills it.
            page.send("Emulation.setDeviceMetricsOverride", {"width": 640, "height": 360, "deviceScaleFactor": 2,
                                                             "mobile": True})
            page.wait_for("Math.abs(document.querySelector('#canvas').getBoundingClientRect().height - 360) <= 1")
            box = page.evaluate("(() => { const c = document.querySelector('#canvas'), r = c.getBoundingClientRect();"
                                " return [r.left, r.top, r.width, r.height, c.width, c.height]; })()")
            left, top, width, height, pixels_w, pixels_h = box
            self.assertAlmostEqual(width, 360 * 9 / 16, delta=1)
            self.assertAlmostEqual(left, (640 - width) / 2, delta=1)
            self.assertAlmostEqual(top, (360 - height) / 2, delta=1)
            self.assertAlmostEqual(pixels_w / pixels_h, 9 / 16, delta=0.01)
            page.screenshot(os.path.join(self.out, "page-landscape.png"))

            # The whole game offline: no server, a reload, a frame.
            url = self.server.url
            self.server.stop()
            try:
                page.reload()
                page.wait_for("Module.touchlineShown > 0", timeout=60)
                page.screenshot(os.path.join(self.out, "page-offline.png"))
                self.assertEqual([p for p in page.problems() if "net::" not in p], [])
            finally:
                type(self).server = Server(OPTIONS.web)
            self.assertNotEqual(url, None)

    def test_b_first_run_resume_and_drag(self):
        """A scripted first run reaches the tutorial's match and plays it; its files are in
        the browser's storage and equal the desktop's. A reload in the same browser resumes
        after the match and goes through the shop, the bench and training; the squad
        screen matches the desktop's picture. Then a touch drag swaps two midfielders."""
        desktop = os.path.join(self.out, "desktop")
        data = os.path.join(desktop, "data")
        os.makedirs(desktop)
        desktop_run(data, desktop, "tutorial_first_run.txt")

        with Browser() as browser:
            page = scripted_page(browser, self.server, "tutorial_first_run.txt")
            self.assertEqual(page.problems(), [])
            state = json.loads(page.evaluate("touchline.read('/after_match.json')"))
            self.assertEqual(state["activeScene"], 0, "the match did not end")
            self.assertTrue(any(line in ("Win", "Lose") for line in state["log"]), state["log"])
            for name in ("step00.png", "step02.png", "match.png"):
                fetch(page, "/" + name, os.path.join(self.out, "browser-" + name))
            stored = page.evaluate("touchline.list('/save')")
            for name in RECORDS:
                self.assertIn(name, stored)
            same_files(self, page, data, RECORDS, os.path.join(self.out, "browser-save-1"))
            page.close()

            # The same browser profile: the storage brings back the squad after the match.
            desktop_run(data, desktop, "tutorial_after_match.txt")
            page = scripted_page(browser, self.server, "tutorial_after_match.txt")
            self.assertEqual(page.problems(), [])
            for name in ("step03.png", "step04.png", "step05.png", "step09.png", "step10.png", "done.png"):
                fetch(page, "/" + name, os.path.join(self.out, "browser-" + name))
            same_files(self, page, data, RECORDS, os.path.join(self.out, "browser-save-2"))
            page.close()
            shutil.copy(os.path.join(desktop, "step03.png"), os.path.join(self.out, "desktop-step03.png"))
            mean, far = difference(os.path.join(self.out, "browser-step03.png"),
                                   os.path.join(self.out, "desktop-step03.png"))
            print(f"\nsquad screen, browser vs desktop: mean channel difference {mean:.2f}, "
                  f"{far * 100:.2f} % of pixels beyond 24 levels", file=sys.stderr)
            self.assertLessEqual(mean, MOST_MEAN_DIFFERENCE)
            self.assertLessEqual(far, MOST_FAR_PIXELS)

            # Played by touch: a phone's screen of 360 x 640 CSS pixels shows the 1080 x 1920
            # screen at a third of its size. Slots 6 and 7 trade their midfielders.
            tree = os.path.join(desktop, "squad-tree.json")
            with open(os.path.join(desktop, "tree.txt"), "w") as f:
                f.write(f"wait 2\ndump-tree {tree}\nscreenshot squad.png\nquit\n")
            shutil.copytree(data, os.path.join(desktop, "peek"))
            env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
            subprocess.run([OPTIONS.desktop, "--headless", "--seed", "1", "--data-dir", os.path.join(desktop, "peek"),
                            "--script", os.path.join(desktop, "tree.txt")], check=True, env=env, capture_output=True,
                           cwd=desktop, timeout=600)
            with open(tree) as f:
                rects = {o["path"]: o["screenRect"] for o in json.load(f)["objects"] if o.get("screenRect")}

            def centre(path):
                r = rects[path]
                return (r["x"] + r["w"] / 2) / 3, (r["y"] + r["h"] / 2) / 3

            before = {}
            for name in RECORDS[4:]:
                with open(os.path.join(data, name)) as f:
                    before[name] = json.load(f)
            six = [n for n, c in before.items() if c["isOwnedByPlayer"] and c["lastPosIndex"] == 6]
            seven = [n for n, c in before.items() if c["isOwnedByPlayer"] and c["lastPosIndex"] == 7]
            self.assertEqual((len(six), len(seven)), (1, 1))
            page = browser.new_page(before_load=HIDEABLE + COUNTED_FRAMES)
            page.go(self.server.url)
            page.wait_for("Module.touchlineShown > 0", timeout=60)
            page.evaluate("new Promise(r => setTimeout(r, 3000))", timeout=30)  # the opening settles
            # At rest the page asks for no animation frames but a check twice a second.
            asked = page.evaluate("touchline.frames = 0, new Promise(r => setTimeout(() => r(touchline.frames), 2000))")
            self.assertLessEqual(asked, 6, "the page at rest kept asking for animation frames")
            # What the page shows (the canvas as the browser composes it) is the squad screen
            # the desktop draws, the whole screen and the right way up.
            page.screenshot(os.path.join(self.out, "page-squad.png"))
            mean, far = difference(os.path.join(self.out, "page-squad.png"), os.path.join(desktop, "squad.png"),
                                   size=(360, 640))
            self.assertLessEqual(mean, MOST_MEAN_DIFFERENCE_SHOWN, f"the page shows another picture ({far * 100:.1f} % far)")
            (x0, y0), (x1, y1) = centre("Canvas/UIMain/Field/Positions/Slot[6]/Card"), \
                centre("Canvas/UIMain/Field/Positions/Slot[7]")
            page.touch("touchStart", x0, y0)
            steps = 20
            for i in range(1, steps + 1):
                page.evaluate("new Promise(r => setTimeout(r, 50))")
                page.touch("touchMove", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
            page.touch("touchEnd", x1, y1)
            page.evaluate("new Promise(r => setTimeout(r, 1500))", timeout=30)
            page.screenshot(os.path.join(self.out, "page-after-drag.png"))
            # A hidden page (another tab, a locked phone) saves at once, with no frame to come.
            page.evaluate("touchline.hidden = true, document.dispatchEvent(new Event('visibilitychange'))")
            self.assertTrue(page.evaluate("touchline.kept()"), "the browser's storage did not take the save")
            after = {n: json.loads(page.evaluate(f"touchline.read('/save/{n}')")) for n in six + seven}
            self.assertEqual(after[six[0]]["lastPosIndex"], 7)
            self.assertEqual(after[seven[0]]["lastPosIndex"], 6)
            self.assertEqual(page.problems(), [])

    def test_c_storage_refused_shows_the_notice(self):
        """A browser whose storage is refused plays on and says progress could not be saved."""
        with Browser() as browser:
            preset = json.dumps({"args": ["--headless", "--seed", "1"], "script": "wait 3\ndump-tree /tree.json\nquit\n"})
            page = browser.new_page(before_load="Object.defineProperty(window, 'indexedDB', {get() { return undefined; }});"
                                                f"window.touchlineArgs = {preset};")
            page.go(self.server.url)
            self.assertEqual(page.evaluate("touchline.exit", timeout=120), 1, "a run whose save failed exits 1")
            tree = json.loads(page.evaluate("touchline.read('/tree.json')"))["objects"]
            texts = [o.get("text", "") for o in tree if o["active"]]
            self.assertIn("Progress could not be saved: the browser's storage is full or turned off", texts)

    def test_d_a_page_that_cannot_play_says_why(self):
        """Opened as a file, or in a browser without WebGL 2: a readable page, no black canvas."""
        with Browser() as browser:
            page = browser.new_page()
            page.go("file://" + os.path.abspath(os.path.join(OPTIONS.web, "index.html")))
            self.assertIn("make serve-web", page.evaluate("document.getElementById('message').innerText"))
            page = browser.new_page(before_load="const real = HTMLCanvasElement.prototype.getContext;"
                                    "HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {"
                                    "  return kind === 'webgl2' ? null : real.call(this, kind, ...rest); };")
            page.go(self.server.url)
            self.assertIn("needs WebGL 2", page.evaluate("document.getElementById('message').innerText"))
            self.assertFalse(page.evaluate("!!window.Module"), "the game was loaded anyway")


def main():
    global OPTIONS
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True, help="the browser build's folder")
    parser.add_argument("--desktop", required=True, help="the desktop binary, for the same runs headless")
    parser.add_argument("--out", required=True, help="where the pictures and files of the runs go")
    OPTIONS, rest = parser.parse_known_args()
    OPTIONS.web, OPTIONS.desktop, OPTIONS.out = map(os.path.abspath, (OPTIONS.web, OPTIONS.desktop, OPTIONS.out))
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""zyrtool site in a real browser: headless chromium through selenium, over
the sample game directory's site served from a local port.

  site_browser_test.py ZYRTOOL ZYRDATA [SHOT_DIR]

Every page loads without a console error or a failed request, a crawl from
the home page reaches every page and every link and picture resolves, no
request leaves the site, a numeric head sorts as numbers and back (by mouse,
then by keyboard), the search finds a player by part of the name, and at
375 px no page scrolls sideways. With SHOT_DIR the team page and a player
page are saved there as PNG.

Exit 77 (skipped) without chromium, chromium-driver or python3-selenium,
unless CI=true, where that is a failure.
"""
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

SKIP = 77


def missing(what):
    print(f"{what} is not installed (tools/install-deps installs it)", file=sys.stderr)
    sys.exit(1 if os.environ.get("CI") == "true" else SKIP)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    missing("python3-selenium")

CHROMIUM = shutil.which("chromium")
DRIVER = shutil.which("chromedriver")
if not CHROMIUM:
    missing("chromium")
if not DRIVER:
    missing("chromium-driver")

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(root):
    handler = functools.partial(Quiet, directory=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--no-first-run", "--disable-extensions", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-default-apps",
                "--window-size=1280,1000"):
        options.add_argument(arg)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    return webdriver.Chrome(service=Service(DRIVER), options=options)


def wait_loaded(d):
    WebDriverWait(d, 30).until(lambda d: d.execute_script("return document.readyState") == "complete")


def drain(d, origin, page):
    """Console errors, failed requests and requests off the site since the last call."""
    for entry in d.get_log("browser"):
        if entry.get("level") == "SEVERE":
            check(False, f"{page}: console error: {entry.get('message')}")
    for entry in d.get_log("performance"):
        msg = json.loads(entry["message"])["message"]
        method, params = msg.get("method"), msg.get("params", {})
        if method == "Network.requestWillBeSent":
            url = params["request"]["url"]
            if not (url.startswith(origin + "/") or url.startswith("data:")):
                check(False, f"{page}: a request off the site: {url}")
        elif method == "Network.loadingFailed":
            check(False, f"{page}: a request failed: {params.get('errorText')}")
        elif method == "Network.responseReceived":
            status = params["response"].get("status", 200)
            if status >= 400:
                check(False, f"{page}: {params['response'].get('url')} answered {status}")


CRAWL = """
var done = arguments[arguments.length - 1];
var seen = {}, queue = ["/index.html"], problems = [];
var frame = document.createElement("iframe");
frame.style.width = "1280px";
document.body.appendChild(frame);
function next() {
  while (queue.length && seen[queue[queue.length - 1]]) queue.pop();
  if (!queue.length) { done([Object.keys(seen), problems]); return; }
  var path = queue.pop();
  seen[path] = true;
  frame.onload = function () {
    var doc = frame.contentDocument, images = Array.from(doc.images);
    images.forEach(function (i) {
      if (!i.complete || i.naturalWidth === 0) problems.push(path + ": a picture that does not decode: " + i.getAttribute("src"));
      if (!i.alt) problems.push(path + ": a picture without alt: " + i.getAttribute("src"));
    });
    if (!doc.documentElement.lang || !doc.title) problems.push(path + ": no lang or no title");
    Array.from(doc.links).forEach(function (a) {
      var url = new URL(a.href);
      if (url.origin !== location.origin) problems.push(path + ": a link off the site: " + a.href);
      else if (url.pathname.endsWith(".html") && !seen[url.pathname]) queue.push(url.pathname);
    });
    setTimeout(next, 0);
  };
  frame.src = path;
}
next();
"""


def crawl(d, origin):
    """Every page reached from the home page, each loaded in a frame of the
    browser: each link's target is a page of the site, each picture decoded."""
    d.get(origin + "/index.html")
    wait_loaded(d)
    d.set_script_timeout(600)
    seen, problems = d.execute_async_script(CRAWL)
    for p in problems:
        check(False, p)
    drain(d, origin, "the crawl")
    return set(seen)


def column(d, table, index):
    return d.execute_script(
        "return Array.from(arguments[0].tBodies[0].rows).map(r => r.cells[arguments[1]]"
        ".getAttribute('data-v'))", table, index)


def sorting(d, origin, page):
    d.get(origin + page)
    wait_loaded(d)
    table = d.find_element(By.CSS_SELECTOR, "table.sortable")
    heads = [th.text.strip() for th in table.find_elements(By.CSS_SELECTOR, "thead th")]
    col = heads.index("HR")
    before = [int(v) for v in column(d, table, col)]
    check(len(set(before)) > 2 and any(v >= 10 for v in before) and any(v < 10 for v in before),
          f"{page}: the HR column cannot show a numeric sort: {before}")
    button = table.find_elements(By.CSS_SELECTOR, "thead th button")[col]
    button.click()
    up = [int(v) for v in column(d, table, col)]
    check(up == sorted(before), f"{page}: HR after one click: {up}")
    # The second time from the keyboard: the head is a button.
    button.send_keys(Keys.ENTER)
    down = [int(v) for v in column(d, table, col)]
    check(down == sorted(before, reverse=True), f"{page}: HR after the second sort: {down}")
    check(table.find_elements(By.CSS_SELECTOR, "thead th")[col].get_attribute("aria-sort") ==
          "descending", f"{page}: aria-sort not descending")
    drain(d, origin, page + " (sorting)")


def search(d, origin, site):
    with open(os.path.join(site, "search-index.js"), encoding="utf-8") as f:
        index = json.loads(f.read().split("=", 1)[1].strip().rstrip(";"))
    player = next(e for e in index if e[1].startswith("player/") and len(e[0]) > 6)
    part = player[0][2:6].lower()
    d.get(origin + "/index.html")
    wait_loaded(d)
    box = d.find_element(By.ID, "q")
    box.send_keys(part)
    WebDriverWait(d, 10).until(lambda d: d.find_elements(By.CSS_SELECTOR, "#hits a"))
    hits = d.execute_script(
        "return Array.from(document.querySelectorAll('#hits a')).map(a => [a.textContent, a.getAttribute('href')])")
    check([player[0], player[1]] in hits, f"search for {part!r}: {player} not among {hits[:5]}")
    drain(d, origin, "search")


def narrow(d, origin, pages):
    d.set_window_size(375, 800)
    for page in pages:
        d.get(origin + page)
        wait_loaded(d)
        width = d.execute_script("return [document.documentElement.scrollWidth, window.innerWidth]")
        check(width[0] <= width[1], f"{page} at 375 px: {width[0]} wide in {width[1]}")
    d.set_window_size(1280, 1000)
    drain(d, origin, "375 px")


def shot(d, origin, page, path):
    d.get(origin + page)
    wait_loaded(d)
    height = d.execute_script("return document.documentElement.scrollHeight")
    d.set_window_size(1280, min(max(height, 600), 4000))
    d.save_screenshot(path)
    d.set_window_size(1280, 1000)


def main():
    zyrtool, zyrdata = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else ""
    work = tempfile.mkdtemp(prefix="zyrsite-")
    try:
        game, site = os.path.join(work, "game"), os.path.join(work, "site")
        subprocess.run([zyrdata, game], check=True, stdout=subprocess.DEVNULL)
        made = subprocess.run([zyrtool, "-C", game, "site", "-o", site], capture_output=True, text=True)
        check(made.returncode == 0, f"zyrtool site: status {made.returncode}: {made.stderr}")
        server = serve(site)
        origin = f"http://127.0.0.1:{server.server_address[1]}"
        # The browser's temporary profile, lock files, caches and crash
        # reports go below the test's own folder, removed with it, not into
        # the user's home or temporary folder.
        for name, sub in (("TMPDIR", "tmp"), ("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                          ("XDG_CACHE_HOME", "cache"), ("XDG_DATA_HOME", "data")):
            os.environ[name] = os.path.join(work, sub)
            os.mkdir(os.environ[name])
        d = browser()
        try:
            reached = crawl(d, origin)
            pages = set()
            for root, _, files in os.walk(site):
                for f in files:
                    if f.endswith(".html"):
                        pages.add("/" + os.path.relpath(os.path.join(root, f), site))
            check(reached == pages, f"the crawl missed {sorted(pages - reached)[:5]}")
            team = "/team/major-3.html"
            sorting(d, origin, team)
            search(d, origin, site)
            leaders = sorted(p for p in pages if p.startswith("/leaders/"))[0]
            # For the picture: a player with a photo and the most seasons charted.
            def seasons(p):
                with open(site + p, encoding="utf-8") as f:
                    text = f.read()
                return ('class="photo"' in text, text.count("<rect"), len(text))
            player = max((p for p in pages if p.startswith("/player/")), key=seasons)
            narrow(d, origin, ["/index.html", team, player, leaders, "/changes.html"])
            if shots:
                shot(d, origin, team, os.path.join(shots, "site-team.png"))
                shot(d, origin, player, os.path.join(shots, "site-player.png"))
            print(f"{len(reached)} pages crawled")
        finally:
            d.quit()
            server.shutdown()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        sys.exit(1)


main()

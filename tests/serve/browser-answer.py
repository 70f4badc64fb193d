#!/usr/bin/python3
# People answer the primary questionnaire through their links in a real
# browser (headless Chromium), as tavolin invite printed them and tavolin
# serve answers them:
# - at a phone's size, one item a page: the answer buttons tapped, Previous
#   once to change an answer, the review, Finish;
# - at a desktop's size, every item on one page, a radio button each;
# each with scripts on (the digit keys answer) and off (they do nothing, the
# buttons do it all). Every sheet reaches the thank-you page, its answers are
# kept as given, and a second open of the link is refused. The sheets
# received, scored by tavolin import --received, make the same History,
# byte for byte, as the same answers keyed and imported from CSV.
#   browser-answer.py TAVOLIN
# With TAV_BROWSER_SHOTS=DIR, screenshots of the pages are left in DIR.
import hashlib
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.actions import interaction
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    from selenium.webdriver.common.actions.pointer_input import PointerInput
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    print("python3-selenium is not installed: the browser test was not run")
    sys.exit(77)

CHROMIUM = shutil.which("chromium")
CHROMEDRIVER = shutil.which("chromedriver")
if not CHROMIUM or not CHROMEDRIVER:
    print("chromium and chromium-driver are not installed: the browser test was not run")
    sys.exit(77)

TODAY = "03-15-2026"
NOT_VALID = "This link is no longer valid. Please ask for a new one."
THANKS = "Thank you. Please tell the person who gave you this questionnaire that you have finished."
# The worked example's answers, turned for each person so that no sheet is
# refused as tampered (as tools/make-sheets.sh turns them).
WORKED = "3313252341433224444215115233433122242132"

failures = []


def fail(what):
    print("FAILED: " + what)
    failures.append(what)


class Stop(Exception):
    """A step the rest cannot go on without failed."""


def require(condition, what):
    if not condition:
        raise Stop(what)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def tavolin(*args, cwd):
    return subprocess.run([TAVOLIN, *args], cwd=cwd, env=ENV, capture_output=True, text=True, timeout=120)


def browser(profile, width, height, phone, scripts):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    options.add_argument("--headless=new")
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_argument("--user-data-dir=" + profile)
    options.add_argument("--disable-dev-shm-usage")
    options.add_argument("--no-first-run")
    options.add_argument("--lang=en-US")
    if phone:
        options.add_experimental_option(
            "mobileEmulation", {"deviceMetrics": {"width": width, "height": height, "pixelRatio": 2.0, "touch": True}}
        )
    else:
        options.add_argument("--window-size=%d,%d" % (width, height))
    if not scripts:
        options.add_experimental_option("prefs", {"profile.managed_default_content_settings.javascript": 2})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.set_page_load_timeout(30)
    driver.implicitly_wait(5)
    return driver


class Person:
    """One invited person, the answers they mean to give, and their browser."""

    def __init__(self, number, identifier, name, greeting, job, size, phone, scripts):
        self.identifier = identifier
        self.name = name
        self.greeting = greeting
        self.job = job
        self.size = size
        self.phone = phone
        self.scripts = scripts
        turn = number * 7 % 40
        self.answers = [int(c) for c in WORKED[turn:] + WORKED[:turn]]
        self.what = "%s, scripts %s" % ("phone" if phone else "desktop", "on" if scripts else "off")
        self.link = None
        self.driver = None

    def shot(self, name):
        if SHOTS:
            self.driver.save_screenshot(os.path.join(SHOTS, name + ".png"))

    def text(self):
        return self.driver.find_element(By.TAG_NAME, "body").text

    def open(self, url):
        self.driver.get(url)

    # A press of a button or a radio button that sends a form: a finger's
    # tap on a phone, a click elsewhere; returns once the next page is in.
    def press(self, element, navigates=True):
        page = self.driver.find_element(By.TAG_NAME, "html")
        if self.phone:
            # Into view first, as a finger scrolls: a tap lands where it is
            # seen. (The wheel, Selenium's own way, is refused on a phone.)
            self.driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", element)
            finger = PointerInput(interaction.POINTER_TOUCH, "finger")
            tap = ActionBuilder(self.driver, mouse=finger)
            tap.pointer_action.move_to(element).pointer_down().pause(0.05).pointer_up()
            tap.perform()
        else:
            element.click()
        if navigates:
            WebDriverWait(self.driver, 15, poll_frequency=0.05).until(lambda driver: self.loaded_after(page))

    # Whether another page than `before` is in, whole. (Selenium's
    # staleness_of stumbles on a page half gone.)
    def loaded_after(self, before):
        try:
            page = self.driver.find_element(By.TAG_NAME, "html")
            return page.id != before.id and self.driver.execute_script("return document.readyState") == "complete"
        except WebDriverException:
            return False

    def button(self, name, value):
        return self.driver.find_element(By.CSS_SELECTOR, 'button[name="%s"][value="%s"]' % (name, value))

    def on_item(self, item):
        return "Item %d of 40" % item in self.text()

    def answer_one_a_page(self):
        """Begin, every item a page, Previous once, the review."""
        self.press(self.button("go", "begin"))
        require(self.on_item(1), self.what + ": Begin did not show item 1")
        item = 1
        changed = 19
        went_back = False
        while item <= 40:
            require(self.on_item(item), "%s: item %d expected, not: %s" % (self.what, item, self.text()[:80]))
            answer = self.answers[item - 1]
            if item == changed and not went_back:
                # A first answer taken back: Previous from the next item,
                # the answer shown as given, then changed.
                self.press(self.button("answer", answer % 5 + 1))
                require(self.on_item(item + 1), self.what + ": an answer did not move on")
                self.press(self.button("go", "previous"))
                require(self.on_item(item), self.what + ": Previous did not go back")
                chosen = self.driver.find_elements(By.CSS_SELECTOR, "button.chosen")
                if len(chosen) != 1 or chosen[0].get_attribute("value") != str(answer % 5 + 1):
                    fail(self.what + ": the answer given is not shown going back")
                self.shot("phone-item-previous" if not self.scripts else "phone-item-previous-scripts")
                went_back = True
            if item == 5:
                # A digit key answers where scripts run, and only there.
                page = self.driver.find_element(By.TAG_NAME, "html")
                ActionChains(self.driver).send_keys(str(answer)).perform()
                if self.scripts:
                    WebDriverWait(self.driver, 10, poll_frequency=0.05).until(lambda driver: self.loaded_after(page))
                    item += 1
                    continue
                time.sleep(0.5)
                if not self.on_item(5):
                    fail(self.what + ": a digit key answered with scripts off")
                    raise Stop(self.what + ": lost on item 5")
            self.press(self.button("answer", answer))
            item += 1
        require("Review" in self.text(), self.what + ": no review after the last item")
        if "You have answered every item." not in self.text():
            fail(self.what + ": the review says items are unanswered")
        self.shot("phone-review")

    def answer_all_on_one_page(self):
        """Every item on one page, then Finish."""
        self.press(self.button("go", "all"))
        require("All items" in self.text(), self.what + ": no page of all items")
        fieldsets = self.driver.find_elements(By.TAG_NAME, "fieldset")
        require(len(fieldsets) == 40, "%s: %d items on the page, not 40" % (self.what, len(fieldsets)))
        for item, answer in enumerate(self.answers, 1):
            radio = self.driver.find_element(By.CSS_SELECTOR, 'input[name="i%d"][value="%d"]' % (item, answer))
            self.press(radio, navigates=False)
            if not radio.is_selected():
                fail("%s: item %d's answer was not taken" % (self.what, item))
        self.shot("desktop-all" + ("-scripts" if self.scripts else ""))

    def answer(self):
        self.open(self.link)
        require(self.greeting in self.text(), "%s: no greeting on the first page: %s" % (self.what, self.text()[:80]))
        wide = self.button("go", "all").is_displayed()
        if wide == self.phone:
            fail("%s: all items on one page %s offered" % (self.what, "is" if wide else "is not"))
        if self.phone:
            self.shot("phone-start")
            self.answer_one_a_page()
        else:
            self.answer_all_on_one_page()
        self.press(self.button("go", "finish"))
        text = self.text()
        require("Finished" in text and THANKS in text, "%s: no thank-you after Finish: %s" % (self.what, text[:120]))
        if self.phone:
            self.shot("phone-thanks")
        self.open(self.link)
        if NOT_VALID not in self.text():
            fail(self.what + ": the link answered a second time")
        try:
            urllib.request.urlopen(self.link, timeout=10)
            fail(self.what + ": the used link answers")
        except urllib.error.HTTPError as error:
            if error.code != 404:
                fail("%s: the used link gives status %d, not 404" % (self.what, error.code))


def sheets_csv(people):
    lines = ["id,name,job," + ",".join(str(item) for item in range(1, 41))]
    for person in people:
        lines.append('%s,%s,"%s",%s' % (person.identifier, person.name, person.job, ",".join(map(str, person.answers))))
    return "\r\n".join(lines) + "\r\n"


def main():
    global SHOTS
    SHOTS = os.environ.get("TAV_BROWSER_SHOTS")
    work = tempfile.mkdtemp(prefix="tav-browser-")
    server = None
    try:
        # The program as installed beside its data, a Windows directory of
        # the test's own, and two offices: one serves, one keys.
        share = os.path.join(os.path.dirname(os.path.abspath(sys.argv[1])), "share", "tavolin")
        windows = os.path.join(work, "windows")
        os.mkdir(windows)
        for name in os.listdir(share):
            if name != "Win.ini":
                os.symlink(os.path.join(share, name), os.path.join(windows, name))
        port = free_port()
        base = "http://127.0.0.1:%d" % port
        with open(os.path.join(windows, "Win.ini"), "w", newline="") as ini:
            ini.write("[Tavolin]\r\nPrinter=pdf\r\nServeAddress=%s\r\n" % base)
        ENV["windir"] = windows
        office = os.path.join(work, "office")
        keyed = os.path.join(work, "keyed")
        os.mkdir(office)
        os.mkdir(keyed)

        people = [
            Person(0, "123456781", "JOHN DOE", "Hello, John.", "CLERK, GRADE 2", (360, 740), True, True),
            Person(1, "123456782", "MARY-ANN O'NEIL", "Hello, Mary-Ann.", "NURSE", (360, 740), True, False),
            Person(2, "123456783", "PAT SMITH", "Hello, Pat.", "WELDER", (1280, 900), False, True),
            Person(3, "123456784", "LEE WONG", "Hello, Lee.", "DRIVER", (1280, 900), False, False),
        ]
        for person in people:
            made = tavolin("invite", person.identifier, "--form", "primary", "--name", person.name,
                           "--job", person.job, cwd=office)
            require(made.returncode == 0, "invite %s: %s" % (person.identifier, made.stderr))
            person.link = made.stdout.strip()
            require(person.link.startswith(base + "/answer/"), "invite gave the link " + person.link)

        log = open(os.path.join(work, "serve.log"), "w")
        errors = open(os.path.join(work, "serve.err"), "w")
        server = subprocess.Popen([TAVOLIN, "serve", "--listen", "127.0.0.1:%d" % port], cwd=office, env=ENV,
                                  stdout=log, stderr=errors)
        for _ in range(100):
            with open(log.name) as said:
                if "listening on " + base in said.read():
                    break
            require(server.poll() is None, "the server did not start: " + open(errors.name).read())
            time.sleep(0.1)
        else:
            raise Stop("the server did not say it listens")

        for number, person in enumerate(people):
            profile = os.path.join(work, "profile-%d" % number)
            person.driver = browser(profile, *person.size, person.phone, person.scripts)
            try:
                person.answer()
            except Stop as stopped:
                fail(str(stopped))
            except WebDriverException as trouble:
                fail("%s: the browser: %s" % (person.what, trouble.msg))
            finally:
                person.driver.quit()
            # Received one by one, a second apart at least, so that the
            # oldest first is the order they were answered in.
            time.sleep(1.1)

        # What was kept: each person's answers, under their link's key.
        for person in people:
            token = person.link.rsplit("/", 1)[1]
            key = hashlib.sha256(token.encode()).hexdigest()
            path = os.path.join(office, "Invitations", key + ".answers")
            if not os.path.exists(path):
                fail(person.what + ": no answers kept")
                continue
            with open(path) as kept:
                lines = kept.read().splitlines()
            if "answers=" + ",".join(map(str, person.answers)) not in lines:
                fail("%s: the answers kept are not those given: %s" % (person.what, lines))

        server.send_signal(signal.SIGTERM)
        if server.wait(timeout=30) != 0:
            fail("SIGTERM: the server ended with status %d" % server.returncode)
        server = None
        complaints = open(errors.name).read()
        if complaints:
            fail("the server complained: " + complaints)
        if any(person.link.rsplit("/", 1)[1] in open(log.name).read() for person in people):
            fail("a token in the server's log")

        # The received sheets scored, and the same answers keyed.
        received = tavolin("import", "--received", "--today", TODAY, cwd=office)
        if received.returncode != 0:
            fail("import --received: status %d: %s%s" % (received.returncode, received.stdout, received.stderr))
        with open(os.path.join(keyed, "keyed.csv"), "w", newline="") as csv:
            csv.write(sheets_csv(people))
        imported = tavolin("import", "keyed.csv", "--today", TODAY, cwd=keyed)
        require(imported.returncode == 0, "import keyed.csv: %s%s" % (imported.stdout, imported.stderr))
        with open(os.path.join(keyed, "History"), "rb") as history:
            expected = history.read()
        require(expected.count(b"\r\n") == 4, "the keyed import stored %d records" % expected.count(b"\r\n"))
        try:
            with open(os.path.join(office, "History"), "rb") as history:
                got = history.read()
        except FileNotFoundError:
            got = b""
        if got != expected:
            fail("the received sheets' History differs from the keyed sheets'\nreceived:\n%s\nkeyed:\n%s"
                 % (got.decode("cp1252"), expected.decode("cp1252")))
        left = sorted(os.listdir(os.path.join(office, "Invitations")))
        if received.returncode == 0 and left:
            fail("invitations left after import --received: %s" % left)
    except Stop as stopped:
        fail(str(stopped))
    finally:
        if server is not None:
            server.kill()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: browser-answer.py TAVOLIN")
    # Stopped by ctest's timeout: the server and the browsers go too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    TAVOLIN = os.path.abspath(sys.argv[1])
    ENV = dict(os.environ)
    ENV.pop("windir", None)
    sys.exit(main())

#!/usr/bin/env python3
"""People answering the primary questionnaire at once against tavolin serve.

    serve-load.py BASE LINKS FOLDER

BASE is the server's address (http://127.0.0.1:PORT), LINKS a file of one
link a line (as tavolin invite prints them), FOLDER where the invitations
are kept (its Invitations/). One thread a person, each on a kept-alive
connection of its own and from an address of its own (X-Forwarded-For, as
behind the office's proxy, so that the refused second Finish counts against
that person alone): the link, Begin, each of the 40 items a request, answered
as the page asks (the hidden fields read back from each page, as a browser
sends them), then Finish, then Finish again. No pause between requests.

Prints the requests a second, the latency of each request (median, 95th
percentile, the longest) and the outcome; then checks that every person's
answers were kept once, as sent, and that every second Finish was refused.
Exit status 1 on any lost, doubled or wrong submission.
"""
import hashlib
import http.client
import os
import random
import re
import sys
import threading
import time
import urllib.parse

ITEMS = 40
FIELD = re.compile(r'name="(check|answers|at)" value="([^"]*)"')


class Person(threading.Thread):
    def __init__(self, number, host, port, link, start):
        super().__init__(daemon=True)
        self.number = number
        self.host = host
        self.port = port
        self.path = urllib.parse.urlsplit(link).path
        self.token = self.path.rsplit("/", 1)[1]
        self.start_together = start
        chance = random.Random(number)
        self.answers = [chance.randint(1, 5) for _ in range(ITEMS)]
        self.address = "10.%d.%d.%d" % (number >> 16 & 255, number >> 8 & 255, number & 255)
        self.latencies = []
        self.reconnects = 0
        self.trouble = None
        self.thanked = False
        self.again = None
        self.connection = None

    def ask(self, method, fields=None, record=True):
        body = urllib.parse.urlencode(fields) if fields is not None else None
        headers = {"X-Forwarded-For": self.address}
        if body is not None:
            headers["Content-Type"] = "application/x-www-form-urlencoded"
        # A connection the server closed (idle, or at its limit) is opened
        # again once; anything else is trouble.
        for attempt in range(2):
            if self.connection is None:
                self.connection = http.client.HTTPConnection(self.host, self.port, timeout=60)
            began = time.perf_counter()
            try:
                self.connection.request(method, self.path, body=body, headers=headers)
                response = self.connection.getresponse()
                page = response.read().decode("utf-8")
            except (ConnectionError, http.client.HTTPException) as error:
                self.connection.close()
                self.connection = None
                if attempt == 1 or method == "POST" and fields.get("go") == "finish":
                    raise
                self.reconnects += 1
                continue
            if record:
                self.latencies.append(time.perf_counter() - began)
            if response.getheader("Connection", "").lower() == "close":
                self.connection.close()
                self.connection = None
            return response.status, page
        raise AssertionError("unreachable")

    @staticmethod
    def fields_of(page):
        return dict(FIELD.findall(page))

    def run(self):
        self.start_together.wait()
        try:
            status, page = self.ask("GET")
            if status != 200:
                raise RuntimeError("the link: status %d" % status)
            form = self.fields_of(page)
            status, page = self.ask("POST", dict(form, go="begin"))
            for item in range(1, ITEMS + 1):
                form = self.fields_of(page)
                if status != 200 or form.get("at") != str(item):
                    raise RuntimeError("item %d expected, status %d, at %s" % (item, status, form.get("at")))
                status, page = self.ask("POST", dict(form, answer=str(self.answers[item - 1])))
            form = self.fields_of(page)
            if status != 200 or form.get("at") != "review":
                raise RuntimeError("no review after the last item: status %d" % status)
            if form.get("answers") != "".join(map(str, self.answers)):
                raise RuntimeError("the review carries other answers")
            finish = dict(form, go="finish")
            status, page = self.ask("POST", finish)
            self.thanked = status == 200 and "Thank you." in page
            if not self.thanked:
                raise RuntimeError("Finish: status %d" % status)
            # Finish again, as a double tap or a reload would send it.
            self.again, _ = self.ask("POST", finish, record=False)
        except Exception as error:  # noqa: BLE001 - every failure is counted and shown
            self.trouble = str(error) or type(error).__name__
        finally:
            if self.connection is not None:
                self.connection.close()


def percentile(sorted_values, fraction):
    if not sorted_values:
        return 0.0
    return sorted_values[min(len(sorted_values) - 1, int(fraction * len(sorted_values)))]


def main():
    base, links_file, folder = sys.argv[1:4]
    where = urllib.parse.urlsplit(base)
    with open(links_file) as links:
        people_links = [line.strip() for line in links if line.strip()]
    start = threading.Barrier(len(people_links) + 1)
    people = [Person(n, where.hostname, where.port, link, start) for n, link in enumerate(people_links)]
    for person in people:
        person.start()
    start.wait()
    began = time.perf_counter()
    for person in people:
        person.join(600)
    elapsed = time.perf_counter() - began

    latencies = sorted(t for person in people for t in person.latencies)
    print("%d people, %d requests in %.2f s: %.0f requests a second" % (
        len(people), len(latencies), elapsed, len(latencies) / elapsed))
    # The first request waits for its connection too: beyond the server's
    # 64 at once, for a place.
    for what, values in (("every request", latencies),
                         ("the first, connecting", sorted(person.latencies[0] for person in people if person.latencies))):
        print("latency of %s: median %.1f ms, 95th percentile %.1f ms, longest %.1f ms" % (
            what, 1000 * percentile(values, 0.5), 1000 * percentile(values, 0.95), 1000 * values[-1] if values else 0))
    print("connections opened again: %d" % sum(person.reconnects for person in people))

    failed = 0
    for person in people:
        if person.is_alive():
            print("person %d: still answering after 10 minutes" % person.number)
            failed += 1
        elif person.trouble:
            print("person %d: %s" % (person.number, person.trouble))
            failed += 1
        elif person.again != 404:
            print("person %d: a second Finish got status %s, not 404" % (person.number, person.again))
            failed += 1

    # What the store holds: each person's answers once, as sent.
    invitations = os.path.join(folder, "Invitations")
    kept = sorted(name for name in os.listdir(invitations) if name.endswith(".answers"))
    wanted = {hashlib.sha256(person.token.encode()).hexdigest() + ".answers": person for person in people}
    for name in kept:
        person = wanted.get(name)
        if person is None:
            print("answers kept for no one of this run: %s" % name)
            failed += 1
            continue
        with open(os.path.join(invitations, name)) as answers:
            lines = answers.read().splitlines()
        if lines.count("answers=" + ",".join(map(str, person.answers))) != 1 or len(
                [line for line in lines if line.startswith("answers=")]) != 1:
            print("person %d: the answers kept are not those sent: %s" % (person.number, lines))
            failed += 1
    lost = sorted(set(wanted) - set(kept))
    for name in lost:
        print("person %d: no answers kept" % wanted[name].number)
    failed += len(lost)
    print("answers kept: %d of %d; second Finish refused: %d of %d" % (
        len(kept), len(people), sum(person.again == 404 for person in people), len(people)))
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: serve-load.py BASE LINKS FOLDER")
    sys.exit(main())

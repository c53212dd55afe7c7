"""The balancing sweep (scripts/sweep.py): the sweep file's errors, the runs it expands to, a real small
sweep run by GNU parallel here and through ssh to this machine (results equal to the same runs made one by
one), resuming, a failing run retried once and reported, and the pages it and the game write opened in a
headless browser. The game is KG_APP (the build under test)."""

import importlib.util
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
APP = os.environ.get("KG_APP", os.path.join(ROOT, "build", "release", "kindergarten"))
spec = importlib.util.spec_from_file_location("sweep", os.path.join(ROOT, "scripts", "sweep.py"))
sweep = importlib.util.module_from_spec(spec)
spec.loader.exec_module(sweep)

CONFIG = "config/GameProcessConfig.json"
SPEED = "/MovingSettings/PlayerMoving/_speed"
PRICE = "/GameProcessConfig/_slotPriceSettings/_minSlotPrice"


def small_sweep(**changes):
    s = {"axes": [{"name": "speed", "asset": CONFIG, "pointer": SPEED, "values": [4.5, 6.0]},
                  {"name": "price", "asset": CONFIG, "pointer": PRICE, "values": [3, 6]}],
         "seeds": [1, 2], "levels": ["Level1"], "minutes": 0.25, "timeoutSeconds": 300}
    s.update(changes)
    return s


def chromium_body(page):
    """The body's data attributes after the page's scripts ran, in headless Chromium (a browser that did
    not start, which a loaded machine sometimes sees, is started once more)."""
    for _ in range(2):
        done = subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--virtual-time-budget=10000",
                               "--user-data-dir=" + tempfile.mkdtemp(prefix="chromium-"), "--dump-dom",
                               "file://" + page], capture_output=True, text=True, timeout=300)
        out = done.stdout
        if "<body" in out:
            break
    assert "<body" in out, "chromium printed no page: " + done.stderr[-2000:]
    start = out.find("<body")
    tag = out[start:out.find(">", start)]
    attrs = {}
    for part in tag.split(" ")[1:]:
        if "=" in part:
            k, v = part.split("=", 1)
            attrs[k] = v.strip('"')
    return attrs


class SweepTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="sweep-test-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def write(self, name, content):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(content if isinstance(content, str) else json.dumps(content))
        return path

    def run_sweep(self, file, out, *extra, binary=APP):
        return subprocess.run(["python3", os.path.join(ROOT, "scripts", "sweep.py"), "run", file, out,
                               "--binary", binary, "--jobs", "4", *extra], capture_output=True, text=True)

    def test_a_broken_sweep_file_names_the_file_and_the_pointer(self):
        axis = {"name": "speed", "asset": CONFIG, "pointer": SPEED, "values": [4.5, 6.0]}
        cases = [
            ({"axes": [dict(axis, pointer="/MovingSettings/Nope")]},
             "/axes/0/pointer: /MovingSettings/Nope names nothing in config/GameProcessConfig.json"),
            ({"axes": [dict(axis, values=[])]}, "/axes/0/values: the axis has no values"),
            ({"axes": [dict(axis, values=[4.5, "fast"])]},
             "/axes/0/values/1: expected a number as config/GameProcessConfig.json has, got text"),
            ({"axes": [dict(axis, pointer=PRICE, values=[3, 4.5])]},
             "/axes/0/values/1: expected a whole number as config/GameProcessConfig.json has, got a number"),
            ({"axes": [axis, axis]}, "/axes/1/name: a second axis named 'speed'"),
            ({"axes": [dict(axis, asset="config/None.json")]}, "/axes/0/asset: cannot read the asset config/None.json"),
            ({"seeds": []}, "/seeds: expected a list of whole numbers from 0, at least one"),
            ({"seeds": [1, -2]}, "/seeds/1: expected whole numbers from 0, got a whole number -2"),
            ({"minutes": "ten"}, "/minutes: expected game minutes above 0"),
            ({"speeds": [1]}, "/speeds: unknown key"),
            ({"set": [{"asset": CONFIG, "pointer": SPEED, "value": True}]},
             "/set/0/value: expected a number as config/GameProcessConfig.json has, got true or false"),
        ]
        for content, message in cases:
            with self.subTest(message=message):
                path = self.write("s.json", content)
                with self.assertRaises(sweep.SweepError) as caught:
                    sweep.load_sweep(path)
                self.assertIn(path + " " + message, str(caught.exception))
        path = self.write("s.json", "{ not json")
        with self.assertRaises(sweep.SweepError) as caught:
            sweep.load_sweep(path)
        self.assertIn(path + ": not JSON", str(caught.exception))

    def test_the_sweep_is_every_level_times_the_axes_times_the_seeds(self):
        s = sweep.load_sweep(self.write("s.json", small_sweep(levels=["Level1", "Level2"], seeds=[5, 6, 7])))
        runs = sweep.expand(s)
        self.assertEqual(len(runs), 2 * 2 * 2 * 3)
        self.assertEqual(len({r["id"] for r in runs}), len(runs))
        first = runs[0]
        self.assertEqual((first["id"], first["level"], first["seed"]), ("v001-s5", "Level1", 5))
        self.assertEqual(first["set"], [f"{CONFIG}#{SPEED}=4.5", f"{CONFIG}#{PRICE}=3"])
        self.assertEqual([r["values"]["price"] for r in runs[:6:3]], [3, 6], "the last axis changes fastest")
        self.assertEqual(runs[-1]["values"], {"level": "Level2", "speed": 6.0, "price": 6})

    def test_a_real_sweep_equals_its_runs_made_one_by_one_and_resumes_what_is_missing(self):
        file = self.write("s.json", small_sweep())
        out = os.path.join(self.dir, "out")
        done = self.run_sweep(file, out)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("8 of 8 runs complete", done.stdout)
        plan = sweep.expand(sweep.load_sweep(file))
        for run in (plan[0], plan[-1]):
            alone = os.path.join(self.dir, "alone-" + run["id"])
            args = [APP, "--headless", "--quiet", "--autoplay", "--scene", run["level"], "--seed", str(run["seed"]),
                    "--seconds", "15", "--data", os.path.join(alone, "data"), "--report", alone + ".json"]
            for flag in run["set"]:
                args += ["--set", flag]
            self.assertEqual(subprocess.run(args, capture_output=True).returncode, 0)
            with open(alone + ".json") as a, open(os.path.join(out, "runs", run["id"], "report.json")) as b:
                self.assertEqual(a.read(), b.read(), run["id"])
        results = json.load(open(os.path.join(out, "results.json")))
        self.assertEqual(len(results["variants"]), 4)
        self.assertEqual([v["runs"] for v in results["variants"]], [2, 2, 2, 2])
        self.assertEqual(results["failed"], [])

        os.remove(os.path.join(out, "runs", plan[3]["id"], "report.json"))
        with open(os.path.join(out, "runs", plan[5]["id"], "report.json"), "w") as f:
            f.write('{"gameSeconds": 15')  # cut off while it was written
        again = self.run_sweep(file, out)
        self.assertEqual(again.returncode, 0, again.stdout + again.stderr)
        self.assertIn("8 runs, 6 already complete, 2 to run", again.stdout)

    def test_a_failing_run_is_tried_twice_and_reported_as_failed(self):
        fake = self.write("fake-game.sh", "#!/bin/sh\necho 'the scene did not load' >&2\nexit 3\n")
        os.chmod(fake, 0o755)
        file = self.write("s.json", small_sweep(axes=[], seeds=[1]))
        out = os.path.join(self.dir, "out")
        done = self.run_sweep(file, out, binary=fake)
        self.assertEqual(done.returncode, 1)
        failed = json.load(open(os.path.join(out, "results.json")))["failed"]
        self.assertEqual(len(failed), 1)
        self.assertEqual((failed[0]["id"], failed[0]["tries"], failed[0]["exit"]), ("v001-s1", 2, 3))
        self.assertIn("the scene did not load", failed[0]["log"][-1])

    @unittest.skipUnless(os.geteuid() == 0 and os.path.exists("/usr/sbin/sshd"),
                         "needs root and an ssh server (scripts/install-deps.sh installs it)")
    def test_runs_through_ssh_to_this_machine_give_the_same_results(self):
        keys = os.path.join(self.dir, "ssh")
        os.makedirs(keys)
        for name in ("host", "client"):
            subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", os.path.join(keys, name)], check=True)
        shutil.copy(os.path.join(keys, "client.pub"), os.path.join(keys, "authorized_keys"))
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        config = self.write("sshd_config", "\n".join([
            f"Port {port}", "ListenAddress 127.0.0.1", f"HostKey {keys}/host",
            f"AuthorizedKeysFile {keys}/authorized_keys", "StrictModes no", "UsePAM no",
            "PermitRootLogin prohibit-password", "PasswordAuthentication no", ""]))
        os.makedirs("/run/sshd", exist_ok=True)
        server = subprocess.Popen(["/usr/sbin/sshd", "-D", "-e", "-f", config], stderr=subprocess.DEVNULL)
        try:
            for _ in range(100):  # until it listens
                with socket.socket() as s:
                    if s.connect_ex(("127.0.0.1", port)) == 0:
                        break
                time.sleep(0.05)
            hosts = self.write("hosts", f"ssh -p {port} -i {keys}/client -o StrictHostKeyChecking=no "
                                        "-o UserKnownHostsFile=/dev/null -o BatchMode=yes -o LogLevel=ERROR "
                                        "root@127.0.0.1\n")
            file = self.write("s.json", small_sweep(seeds=[1]))
            local, remote = os.path.join(self.dir, "local"), os.path.join(self.dir, "remote")
            self.assertEqual(self.run_sweep(file, local).returncode, 0)
            done = self.run_sweep(file, remote, "--hosts", hosts)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            with open(os.path.join(remote, "joblog.txt")) as log:
                self.assertIn("root@127.0.0.1", log.read(), "the runs went through ssh")
            for run in sweep.expand(sweep.load_sweep(file)):
                with open(os.path.join(local, "runs", run["id"], "report.json")) as a, \
                        open(os.path.join(remote, "runs", run["id"], "report.json")) as b:
                    self.assertEqual(a.read(), b.read(), run["id"])
        finally:
            server.terminate()
            server.wait(timeout=10)

    @unittest.skipUnless(shutil.which("chromium"), "needs chromium (scripts/install-deps.sh installs it)")
    def test_the_results_page_and_the_report_draw_their_charts_without_a_script_error(self):
        file = self.write("s.json", small_sweep(seeds=[1]))
        out = os.path.join(self.dir, "out")
        self.assertEqual(self.run_sweep(file, out).returncode, 0)
        body = chromium_body(os.path.join(out, "index.html"))
        self.assertNotIn("data-errors", body)
        self.assertEqual(body.get("data-charts"), "6", "coins, purchases and the stall against both axes")
        self.assertGreaterEqual(int(body["data-min-ticks"]), 3)
        self.assertEqual(body.get("data-legends"), "6")

        report = os.path.join(out, "runs", "v001-s1", "report.html")
        body = chromium_body(report)
        self.assertNotIn("data-errors", body)
        self.assertEqual(body.get("data-charts"), "8", "four of the run, one a room of the level")
        self.assertGreaterEqual(int(body["data-min-ticks"]), 3)
        self.assertGreaterEqual(int(body["data-legends"]), 3)


if __name__ == "__main__":
    unittest.main()

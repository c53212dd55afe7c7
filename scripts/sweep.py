#!/usr/bin/env python3
"""Balancing sweeps: many headless autopilot games over variants of the configuration.

A sweep file (docs/sweeps.md) names the assets to start from, the changes every run makes, the axes
(a value of an asset document, by JSON pointer, and the values to try), the seeds, the levels to start
at and the game minutes per run. The sweep is every level x every combination of axis values x every
seed; each run is one `kindergarten --headless --autoplay` game with its changes passed as `--set`, its
own data folder and its own economy report, under OUT_DIR/runs/<id>/.

GNU parallel spreads the runs over this machine's cores, or over the machines of a --hosts file (ssh
logins, one a line, as parallel's --sshloginfile reads them; the game's binary, its assets and this
script must stand at the same paths there). A run that fails or outlives its time is tried once more,
then reported as failed. A sweep that stopped is resumed by running the same command again: runs whose
report is complete are kept.

At the end OUT_DIR/results.json holds every variant's figures and OUT_DIR/index.html shows them: a
sortable table and a chart of each measure against each axis, the pick marked.

  sweep.py run SWEEP_FILE OUT_DIR [--hosts FILE] [--jobs N] [--binary PATH]
  sweep.py check SWEEP_FILE          errors of the sweep file, or the runs it expands to
  sweep.py results OUT_DIR           (re)writes the results from the reports there
"""

import argparse
import html
import itertools
import json
import os
import shlex
import signal
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_BINARY = os.path.join(ROOT, "build", "release", "kindergarten")
CHART_JS = os.environ.get("KG_CHARTJS", "/usr/share/javascript/chart.js/chart.min.js")
ALLOWED = {"comment", "assets", "set", "axes", "seeds", "levels", "minutes", "timeoutSeconds", "target"}


class SweepError(Exception):
    """Problems of a sweep file, each naming the file and the JSON pointer."""

    def __init__(self, problems):
        super().__init__("\n".join(problems))
        self.problems = problems


def pointer_tokens(pointer):
    if pointer == "":
        return []
    return [t.replace("~1", "/").replace("~0", "~") for t in pointer[1:].split("/")]


def resolve(document, pointer):
    """The value the JSON pointer names, or raises KeyError."""
    node = document
    for token in pointer_tokens(pointer):
        if isinstance(node, dict):
            node = node[token]
        elif isinstance(node, list):
            if not token.isdigit() or int(token) >= len(node):
                raise KeyError(token)
            node = node[int(token)]
        else:
            raise KeyError(token)
    return node


def kind(value):
    if isinstance(value, bool):
        return "true or false"
    if isinstance(value, int):
        return "a whole number"
    if isinstance(value, float):
        return "a number"
    if isinstance(value, str):
        return "text"
    if isinstance(value, list):
        return "a list"
    if isinstance(value, dict):
        return "an object"
    return "null"


def same_kind(was, now):
    """As the game's --set checks it: a whole number may stand for a decimal one, nothing else changes."""
    if isinstance(was, bool) or isinstance(now, bool):
        return isinstance(was, bool) and isinstance(now, bool)
    if isinstance(was, float):
        return isinstance(now, (int, float))
    if isinstance(was, int):
        return isinstance(now, int)
    return type(was) is type(now)


def load_sweep(path):
    """The sweep, checked against itself and against the assets it changes."""
    problems = []

    def problem(pointer, message):
        problems.append(f"{path} {pointer}: {message}")

    try:
        with open(path, encoding="utf-8") as f:
            sweep = json.load(f)
    except OSError as e:
        raise SweepError([f"{path}: cannot read the sweep file: {e.strerror}"])
    except json.JSONDecodeError as e:
        raise SweepError([f"{path}: not JSON: {e.msg} at line {e.lineno}, column {e.colno}"])
    if not isinstance(sweep, dict):
        raise SweepError([f"{path}: expected an object"])
    for key in sweep:
        if key not in ALLOWED:
            problem("/" + key, "unknown key (known: " + ", ".join(sorted(ALLOWED)) + ")")
    base = os.path.dirname(os.path.abspath(path))
    assets = sweep.get("assets", os.path.join(ROOT, "assets"))
    if not isinstance(assets, str):
        problem("/assets", f"expected text (a folder), got {kind(assets)}")
        assets = os.path.join(ROOT, "assets")
    assets = os.path.normpath(os.path.join(base, assets))
    if not os.path.isdir(assets):
        problem("/assets", f"the folder {assets} does not exist")
    documents = {}

    def document(asset, pointer):
        if asset not in documents:
            try:
                with open(os.path.join(assets, asset), encoding="utf-8") as f:
                    documents[asset] = json.load(f)
            except (OSError, json.JSONDecodeError) as e:
                problem(pointer, f"cannot read the asset {asset}: {e}")
                documents[asset] = None
        return documents[asset]

    def check_change(asset, target, value, where):
        if not isinstance(asset, str) or not asset or os.path.isabs(asset) or asset.startswith(".."):
            problem(where + "/asset", "expected a path inside the assets folder")
            return
        if not isinstance(target, str) or not target.startswith("/"):
            problem(where + "/pointer", "expected a JSON pointer starting with '/'")
            return
        doc = document(asset, where + "/asset")
        if doc is None:
            return
        try:
            was = resolve(doc, target)
        except KeyError:
            problem(where + "/pointer", f"{target} names nothing in {asset}")
            return
        return was

    changes = sweep.get("set", [])
    if not isinstance(changes, list):
        problem("/set", f"expected a list, got {kind(changes)}")
        changes = []
    for i, c in enumerate(changes):
        where = f"/set/{i}"
        if not isinstance(c, dict) or set(c) - {"asset", "pointer", "value"} or "value" not in c:
            problem(where, "expected {\"asset\": ..., \"pointer\": ..., \"value\": ...}")
            continue
        was = check_change(c.get("asset"), c.get("pointer"), c["value"], where)
        if was is not None and not same_kind(was, c["value"]):
            problem(where + "/value", f"expected {kind(was)} as {c['asset']} has, got {kind(c['value'])}")

    axes = sweep.get("axes", [])
    if not isinstance(axes, list):
        problem("/axes", f"expected a list, got {kind(axes)}")
        axes = []
    names = set()
    for i, a in enumerate(axes):
        where = f"/axes/{i}"
        if not isinstance(a, dict) or set(a) - {"name", "asset", "pointer", "values"}:
            problem(where, "expected {\"name\": ..., \"asset\": ..., \"pointer\": ..., \"values\": [...]}")
            continue
        name = a.get("name", a.get("pointer"))
        if not isinstance(name, str) or not name:
            problem(where + "/name", "expected text")
        elif name in names:
            problem(where + "/name", f"a second axis named {name!r}")
        names.add(name)
        values = a.get("values")
        if not isinstance(values, list):
            problem(where + "/values", f"expected a list, got {kind(values)}")
            continue
        if not values:
            problem(where + "/values", "the axis has no values")
            continue
        was = check_change(a.get("asset"), a.get("pointer"), None, where)
        if was is None:
            continue
        for j, v in enumerate(values):
            if not same_kind(was, v):
                problem(f"{where}/values/{j}", f"expected {kind(was)} as {a['asset']} has, got {kind(v)}")
        if len(set(json.dumps(v) for v in values)) != len(values):
            problem(where + "/values", "a value is given twice")

    def positive_list(key, default, item_kind, check):
        value = sweep.get(key, default)
        if not isinstance(value, list) or not value:
            problem("/" + key, f"expected a list of {item_kind}, at least one")
            return default
        for j, v in enumerate(value):
            if not check(v):
                problem(f"/{key}/{j}", f"expected {item_kind}, got {kind(v)} {json.dumps(v)}")
        return value

    seeds = positive_list("seeds", [1], "whole numbers from 0",
                          lambda v: isinstance(v, int) and not isinstance(v, bool) and v >= 0)
    levels = positive_list("levels", ["Level1"], "scene names", lambda v: isinstance(v, str) and v != "")
    minutes = sweep.get("minutes", 10)
    if isinstance(minutes, bool) or not isinstance(minutes, (int, float)) or not 0 < minutes <= 24 * 60:
        problem("/minutes", f"expected game minutes above 0, at most 1440, got {json.dumps(minutes)}")
        minutes = 10
    timeout = sweep.get("timeoutSeconds", 600)
    if isinstance(timeout, bool) or not isinstance(timeout, (int, float)) or timeout <= 0:
        problem("/timeoutSeconds", f"expected wall seconds above 0, got {json.dumps(timeout)}")
        timeout = 600
    target = sweep.get("target", {"minMinutes": 15, "maxMinutes": 25})
    if (not isinstance(target, dict) or set(target) != {"minMinutes", "maxMinutes"}
            or not all(isinstance(target[k], (int, float)) and not isinstance(target[k], bool) for k in target)
            or target["minMinutes"] > target["maxMinutes"]):
        problem("/target", "expected {\"minMinutes\": A, \"maxMinutes\": B} with A <= B")
        target = {"minMinutes": 15, "maxMinutes": 25}
    if problems:
        raise SweepError(problems)
    return {
        "file": os.path.abspath(path),
        "assets": assets,
        "set": changes,
        "axes": [dict(a, name=a.get("name", a["pointer"])) for a in axes],
        "seeds": seeds,
        "levels": levels,
        "minutes": minutes,
        "timeoutSeconds": timeout,
        "target": target,
    }


def set_flag(asset, pointer, value):
    return f"{asset}#{pointer}={json.dumps(value)}"


def expand(sweep):
    """Every run of the sweep, in a stable order: level, then axis values (first axis slowest), then seed."""
    runs = []
    grids = [[(a, v) for v in a["values"]] for a in sweep["axes"]]
    index = 0
    for level in sweep["levels"]:
        for combo in itertools.product(*grids) if grids else [()]:
            variant = {"level": level}
            variant.update({a["name"]: v for a, v in combo})
            index += 1
            vid = f"v{index:03d}"
            flags = [set_flag(c["asset"], c["pointer"], c["value"]) for c in sweep["set"]]
            flags += [set_flag(a["asset"], a["pointer"], v) for a, v in combo]
            for seed in sweep["seeds"]:
                runs.append({"id": f"{vid}-s{seed}", "variant": vid, "values": variant, "seed": seed,
                             "level": level, "set": flags})
    return runs


def command(run, sweep, out, binary):
    d = os.path.join(out, "runs", run["id"])
    args = [binary, "--headless", "--quiet", "--autoplay", "--scene", run["level"], "--seed", str(run["seed"]),
            "--seconds", str(sweep["minutes"] * 60), "--assets", sweep["assets"],
            "--data", os.path.join(d, "data"), "--report", os.path.join(d, "report.json")]
    for flag in run["set"]:
        args += ["--set", flag]
    # A try starts from a fresh saved game: a retry never resumes what the failed try left.
    # Each try leaves a line in tries.txt (parallel's job log keeps only the last try of a job).
    return (f"mkdir -p {shlex.quote(d)} && echo try >> {shlex.quote(os.path.join(d, 'tries.txt'))} && rm -rf {shlex.quote(os.path.join(d, 'data'))} "
            f"{shlex.quote(os.path.join(d, 'report.json'))} && "
            + " ".join(shlex.quote(a) for a in args) + f" > {shlex.quote(os.path.join(d, 'log.txt'))} 2>&1")


def complete_report(path, minutes):
    """The report, when the run wrote all of it; else None."""
    try:
        with open(path, encoding="utf-8") as f:
            report = json.load(f)
        if report.get("gameSeconds", 0) + 0.5 >= minutes * 60:
            return report
    except (OSError, ValueError, AttributeError):
        pass
    return None


def run_sweep(args):
    sweep = load_sweep(args.sweep)
    out = os.path.abspath(args.out)
    os.makedirs(os.path.join(out, "runs"), exist_ok=True)
    binary = os.path.abspath(args.binary)
    if not os.access(binary, os.X_OK):
        sys.exit(f"sweep: the game {binary} is not built (scripts/sweep.sh builds it)")
    runs = expand(sweep)
    plan = {"sweep": sweep, "runs": runs}
    plan_path = os.path.join(out, "plan.json")
    if os.path.exists(plan_path):
        with open(plan_path, encoding="utf-8") as f:
            old = json.load(f)
        if old.get("runs") != runs:
            sys.exit(f"sweep: {out} holds another sweep's runs; give another OUT_DIR or empty it")
    with open(plan_path, "w", encoding="utf-8") as f:
        json.dump(plan, f, indent=1)
    pending = [r for r in runs if not complete_report(os.path.join(out, "runs", r["id"], "report.json"),
                                                       sweep["minutes"])]
    print(f"sweep: {len(runs)} runs, {len(runs) - len(pending)} already complete, {len(pending)} to run",
          flush=True)
    if pending:
        jobs = os.path.join(out, "jobs.txt")
        with open(jobs, "w", encoding="utf-8") as f:
            for r in pending:
                f.write(command(r, sweep, out, binary) + "\n")
        cmd = ["parallel", "--will-cite", "--retries", "2", "--timeout", str(sweep["timeoutSeconds"]),
               "--joblog", os.path.join(out, "joblog.txt"), "--jobs", str(args.jobs)]
        if args.hosts:
            # The same paths on every machine; the reports come back to this one.
            cmd += ["--sshloginfile", os.path.abspath(args.hosts)]
            for name in ("report.json", "report.html", "log.txt", "tries.txt"):
                cmd += ["--return", os.path.join(out, "runs", "{= s:^.*/runs/([^/ ]+)/.*$:$1: =}", name)]
        cmd += ["--arg-file", jobs]
        # parallel keeps its state in a folder of the sweep's own, so sweeps side by side never share one.
        env = dict(os.environ, PARALLEL_HOME=os.path.join(out, ".parallel"))
        os.makedirs(env["PARALLEL_HOME"], exist_ok=True)
        subprocess.run(cmd, check=False, env=env)
    write_results(out)
    failed = [r for r in runs if not complete_report(os.path.join(out, "runs", r["id"], "report.json"),
                                                     sweep["minutes"])]
    print(f"sweep: {len(runs) - len(failed)} of {len(runs)} runs complete; results in "
          f"{os.path.join(out, 'index.html')}")
    return 1 if failed else 0


# ------------------------------------------------------------------ figures


def run_figures(report):
    """What one run's report says, in the measures the results page compares."""
    minutes = report["gameSeconds"] / 60.0
    durations = {}
    for c in report.get("levelsCompleted", []):
        durations.setdefault(c["level"], round((c["time"] - c["started"]) / 60.0, 3))
    rooms = {}
    for r in report.get("rooms", []):
        # Busy: over the slots bought (a slot never bought is not idle, it is not there).
        bought = r.get("slotBoughtShare", [1.0] * len(r.get("slotBusyShare", [])))
        share = [b for b, w in zip(r.get("slotBusyShare", []), bought) if w > 0]
        queue = [v for _, v in r.get("queue", [])]
        entry = rooms.setdefault(r["room"], {"busy": [], "queued": []})
        entry["busy"].append(statistics.fmean(share) if share else 0.0)
        entry["queued"].append(sum(1 for v in queue if v > 0) / len(queue) if queue else 0.0)
    return {
        "durations": durations,
        "coinsPerMinute": round(report.get("coinsEarned", 0) / minutes, 3) if minutes > 0 else 0.0,
        "purchases": len(report.get("purchases", [])),
        "stallMinutes": round(report.get("longestGapBetweenPurchases", 0.0) / 60.0, 3),
        "busy": {k: round(statistics.fmean(v["busy"]), 3) for k, v in rooms.items()},
        "queued": {k: round(statistics.fmean(v["queued"]), 3) for k, v in rooms.items()},
    }


def spread(values):
    values = [v for v in values if v is not None]
    if not values:
        return None
    return {"median": round(statistics.median(values), 3), "min": min(values), "max": max(values),
            "n": len(values)}


def last_lines(path, count=3):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return [l.rstrip("\n") for l in f.readlines()[-count:]]
    except OSError:
        return ["(no log)"]


def last_try_status(out):
    """Run id -> the last try's exit status and signal, from parallel's job log."""
    status = {}
    try:
        with open(os.path.join(out, "joblog.txt"), encoding="utf-8") as f:
            next(f, None)
            for line in f:
                cols = line.rstrip("\n").split("\t")
                if len(cols) < 9:
                    continue
                for token in shlex.split(cols[8]):
                    if token.endswith("report.json") and "/runs/" in token:
                        rid = token.split("/runs/")[1].split("/")[0]
                        status[rid] = {"exit": int(cols[6]), "signal": int(cols[7])}
                        break
    except OSError:
        pass
    return status


def pick(variants, target):
    """The variant a designer would take: every level it completes inside the target band (median over the
    seeds, at least one level completed by every seed), and of those the least spread (max - min)."""
    best = None
    for v in variants:
        d = v["durations"]
        if not d or any(s["n"] < v["runs"] for s in d.values()):
            continue
        if not all(target["minMinutes"] <= s["median"] <= target["maxMinutes"] for s in d.values()):
            continue
        width = max(s["max"] - s["min"] for s in d.values())
        if best is None or width < best[0]:
            best = (width, v["id"])
    return best[1] if best else None


def write_results(out):
    with open(os.path.join(out, "plan.json"), encoding="utf-8") as f:
        plan = json.load(f)
    sweep, runs = plan["sweep"], plan["runs"]
    last_status = last_try_status(out)
    by_variant = {}
    failed = []
    for r in runs:
        d = os.path.join(out, "runs", r["id"])
        report = complete_report(os.path.join(d, "report.json"), sweep["minutes"])
        v = by_variant.setdefault(r["variant"], {"id": r["variant"], "values": r["values"], "figures": []})
        if report is None:
            t = last_status.get(r["id"], {})
            try:
                with open(os.path.join(d, "tries.txt"), encoding="utf-8") as f:
                    count = sum(1 for _ in f)
            except OSError:
                count = 0
            failed.append({"id": r["id"], "values": r["values"], "seed": r["seed"], "tries": count,
                           "exit": t.get("exit"), "signal": t.get("signal"),
                           "log": last_lines(os.path.join(d, "log.txt"))})
            continue
        v["figures"].append(dict(run_figures(report), seed=r["seed"]))
    variants = []
    for v in by_variant.values():
        f = v["figures"]
        levels = sorted({lv for x in f for lv in x["durations"]})
        rooms = sorted({rm for x in f for rm in x["busy"]})
        variants.append({
            "id": v["id"], "values": v["values"], "runs": len(f),
            "durations": {lv: spread([x["durations"].get(lv) for x in f]) for lv in levels},
            "coinsPerMinute": spread([x["coinsPerMinute"] for x in f]),
            "purchases": spread([x["purchases"] for x in f]),
            "stallMinutes": spread([x["stallMinutes"] for x in f]),
            "busy": {rm: spread([x["busy"].get(rm) for x in f]) for rm in rooms},
            "queued": {rm: spread([x["queued"].get(rm) for x in f]) for rm in rooms},
            "perSeed": f,
        })
    chosen = pick(variants, sweep["target"])
    results = {"axes": [{"name": a["name"], "asset": a["asset"], "pointer": a["pointer"], "values": a["values"]}
                        for a in sweep["axes"]],
               "levels": sweep["levels"], "seeds": sweep["seeds"], "minutes": sweep["minutes"],
               "target": sweep["target"], "pick": chosen,
               "pickRule": "every completed level's median duration inside the target band, in every seed; "
                           "of those, the least spread (max - min) over the seeds",
               "variants": variants, "failed": failed}
    with open(os.path.join(out, "results.json"), "w", encoding="utf-8") as f:
        json.dump(results, f, indent=1)
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(results_page(results))


def chart_library():
    try:
        with open(CHART_JS, encoding="utf-8") as f:
            return f.read()
    except OSError:
        return None


def results_page(results):
    library = chart_library()
    data = json.dumps(results).replace("</", "<\\/")
    parts = ["<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Sweep results</title>",
             "<style>body{font-family:sans-serif;margin:20px;color:#222}table{border-collapse:collapse}"
             "td,th{padding:3px 8px;border-bottom:1px solid #ddd;text-align:right}th{cursor:pointer;"
             "background:#f3f0ea}tr.pick td{background:#fff3c4;font-weight:bold}.charts{display:flex;"
             "flex-wrap:wrap;gap:16px}.chart{width:420px;height:260px}.failed td{color:#a00}</style>",
             "</head><body><h1>Sweep results</h1>"]
    parts.append(f"<p>{len(results['variants'])} variants x {len(results['seeds'])} seeds, "
                 f"{results['minutes']} game minutes a run, starting at {html.escape(', '.join(results['levels']))}."
                 f" Target band for a level: {results['target']['minMinutes']}-{results['target']['maxMinutes']} "
                 f"game minutes.</p>")
    pick_id = results["pick"]
    parts.append("<p><b>Pick:</b> " + (html.escape(pick_id) if pick_id else "none of the variants")
                 + " &mdash; " + html.escape(results["pickRule"]) + ".</p>")
    if library is None:
        parts.append(f"<p class=\"failed\">The charts need Chart.js at {html.escape(CHART_JS)} "
                     "(scripts/install-deps.sh installs it); the table is complete without it.</p>")
    parts.append("<h2>Variants</h2><p>Click a column to sort. Durations: median (min-max) game minutes over "
                 "the seeds; busy: share of the bought slots' time in use; queued: share of the time a "
                 "child waited in the room's queue.</p><table id=\"variants\"><thead></thead><tbody></tbody>"
                 "</table>")
    if results["failed"]:
        parts.append("<h2>Failed runs</h2><table class=\"failed\"><tr><th>run</th><th>seed</th><th>tries</th>"
                     "<th>exit</th><th>signal</th><th>last lines of its log</th></tr>")
        for r in results["failed"]:
            parts.append(f"<tr><td>{html.escape(r['id'])}</td><td>{r['seed']}</td><td>{r['tries']}</td>"
                         f"<td>{r['exit']}</td><td>{r['signal']}</td><td style=\"text-align:left\">"
                         + "<br>".join(html.escape(l) for l in r["log"]) + "</td></tr>")
        parts.append("</table>")
    parts.append("<h2>Each measure against each axis</h2><div class=\"charts\" id=\"charts\"></div>")
    parts.append("<script>window.__errors=[];window.addEventListener('error',function(e){"
                 "window.__errors.push(String(e.message));document.body.dataset.errors=window.__errors.join('|');"
                 "});</script>")
    if library is not None:
        parts.append("<script>" + library + "</script>")
    parts.append("<script>const RESULTS=" + data + ";</script>")
    parts.append("<script>" + RESULTS_SCRIPT + "</script></body></html>\n")
    return "".join(parts)


# The page's own script: the table (sortable), the charts, and a line for checkers in the body's data
# attributes (charts drawn, their smallest tick count, legends, script errors).
RESULTS_SCRIPT = r"""
(function () {
  const R = RESULTS, axes = R.axes.map(a => a.name);
  const levels = [...new Set(R.variants.flatMap(v => Object.keys(v.durations)))].sort();
  const rooms = [...new Set(R.variants.flatMap(v => Object.keys(v.busy)))].sort();
  const fmt = s => s ? (s.median + ' (' + s.min + '-' + s.max + ')') : '-';
  const cols = [{name: 'variant', get: v => v.id, show: v => v.id}];
  cols.push({name: 'start', get: v => v.values.level, show: v => v.values.level});
  axes.forEach(a => cols.push({name: a, get: v => v.values[a], show: v => JSON.stringify(v.values[a])}));
  cols.push({name: 'runs', get: v => v.runs, show: v => v.runs});
  levels.forEach(l => cols.push({name: l + ' min', get: v => v.durations[l] ? v.durations[l].median : Infinity,
                                 show: v => fmt(v.durations[l])}));
  [['coins/min', 'coinsPerMinute'], ['purchases', 'purchases'], ['longest stall min', 'stallMinutes']]
    .forEach(([n, k]) => cols.push({name: n, get: v => v[k] ? v[k].median : 0, show: v => fmt(v[k])}));
  rooms.forEach(r => {
    cols.push({name: r + ' busy', get: v => v.busy[r] ? v.busy[r].median : 0,
               show: v => v.busy[r] ? Math.round(100 * v.busy[r].median) + '%' : '-'});
    cols.push({name: r + ' queued', get: v => v.queued[r] ? v.queued[r].median : 0,
               show: v => v.queued[r] ? Math.round(100 * v.queued[r].median) + '%' : '-'});
  });
  const table = document.getElementById('variants');
  let order = {col: 0, up: true};
  function draw() {
    const rows = R.variants.slice().sort((a, b) => {
      const x = cols[order.col].get(a), y = cols[order.col].get(b);
      return (x < y ? -1 : x > y ? 1 : 0) * (order.up ? 1 : -1);
    });
    table.tHead.innerHTML = '<tr>' + cols.map((c, i) => '<th data-col="' + i + '">' + c.name +
      (i === order.col ? (order.up ? ' &#9650;' : ' &#9660;') : '') + '</th>').join('') + '</tr>';
    table.tBodies[0].innerHTML = rows.map(v => '<tr' + (v.id === R.pick ? ' class="pick"' : '') + '>' +
      cols.map(c => '<td>' + String(c.show(v)).replace(/</g, '&lt;') + '</td>').join('') + '</tr>').join('');
  }
  table.addEventListener('click', e => {
    const th = e.target.closest('th');
    if (!th) return;
    const c = Number(th.dataset.col);
    order = {col: c, up: order.col === c ? !order.up : true};
    draw();
  });
  draw();

  const measures = levels.map(l => ({name: l + ' duration (game min)', get: s => s.durations[l]}))
    .concat([{name: 'coins per minute', get: v => v.coinsPerMinute},
             {name: 'purchases', get: v => v.purchases},
             {name: 'longest stall (game min)', get: v => v.stallMinutes}]);
  const box = document.getElementById('charts');
  let drawn = 0, minTicks = Infinity, legends = 0;
  if (typeof Chart === 'undefined') { document.body.dataset.charts = 'none'; return; }
  Chart.defaults.animation = false;
  axes.forEach(axis => measures.forEach(m => {
    const values = R.axes.find(a => a.name === axis).values;
    const numeric = values.every(x => typeof x === 'number');
    const xOf = x => numeric ? x : values.findIndex(y => JSON.stringify(y) === JSON.stringify(x));
    const med = [], range = [];
    R.variants.forEach(v => {
      const s = m.get(v);
      if (!s) return;
      const x = xOf(v.values[axis]);
      med.push({x: x, y: s.median, pick: v.id === R.pick});
      range.push({x: x, y: s.min}, {x: x, y: s.max}, {x: NaN, y: NaN});
    });
    med.sort((a, b) => a.x - b.x);
    const div = document.createElement('div');
    div.className = 'chart';
    const canvas = document.createElement('canvas');
    div.appendChild(canvas);
    box.appendChild(div);
    const chart = new Chart(canvas, {
      data: {datasets: [
        {type: 'line', label: 'seeds: min to max', data: range, borderColor: '#9bb7d4', borderWidth: 3,
         pointRadius: 0, spanGaps: false, showLine: true},
        {type: 'scatter', label: 'median over seeds', data: med, backgroundColor: med.map(p => p.pick ? '#e08a00' : '#1f5fa8'),
         pointRadius: med.map(p => p.pick ? 7 : 4), pointStyle: med.map(p => p.pick ? 'star' : 'circle')}]},
      options: {maintainAspectRatio: false, plugins: {title: {display: true, text: m.name + ' by ' + axis},
                legend: {position: 'bottom'}},
                scales: {x: {type: 'linear', title: {display: true, text: axis},
                             ticks: numeric ? {} : {stepSize: 1, callback: i => values[i] === undefined ? '' : JSON.stringify(values[i])}},
                         y: {title: {display: true, text: m.name}, beginAtZero: true}}}
    });
    drawn++;
    minTicks = Math.min(minTicks, chart.scales.x.ticks.length, chart.scales.y.ticks.length);
    legends += chart.legend.legendItems.length > 0 ? 1 : 0;
  }));
  document.body.dataset.charts = String(drawn);
  document.body.dataset.minTicks = String(drawn ? minTicks : 0);
  document.body.dataset.legends = String(legends);
})();
"""


def main():
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # `sweep.py check FILE | head` ends quietly
    parser = argparse.ArgumentParser(description="Balancing sweeps of headless autopilot games.")
    sub = parser.add_subparsers(dest="what", required=True)
    run = sub.add_parser("run", help="run a sweep (resumes one that stopped)")
    run.add_argument("sweep")
    run.add_argument("out")
    run.add_argument("--hosts", help="machines, one ssh login a line (GNU parallel's --sshloginfile)")
    run.add_argument("--jobs", default="100%", help="runs at once on each machine (default: one a core)")
    run.add_argument("--binary", default=DEFAULT_BINARY, help="the game (default: the release build)")
    check = sub.add_parser("check", help="check a sweep file and list its runs")
    check.add_argument("sweep")
    res = sub.add_parser("results", help="write the results of the reports in OUT_DIR")
    res.add_argument("out")
    args = parser.parse_args()
    try:
        if args.what == "check":
            sweep = load_sweep(args.sweep)
            for r in expand(sweep):
                print(r["id"], json.dumps(r["values"], sort_keys=True), "seed", r["seed"])
            return 0
        if args.what == "results":
            write_results(os.path.abspath(args.out))
            return 0
        return run_sweep(args)
    except SweepError as e:
        print(str(e), file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
